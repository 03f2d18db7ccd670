/*
 * Runs a shop dialog that sells six props and offers coins for a video. init() loads the layout,
 * ties its item widgets to the price table and starts the pop. A released item opens a purchase
 * popup on top of the shop, fed from the same table row as its card. The free-coins button sends a
 * host event; the answer comes back through adPayCallback(), is kept in flags, and update() turns
 * it into a notice. Once closing_ is set, items and buttons no longer respond and the shop leaves
 * upwards.
 */
#include "game/shops/UIPropsLayer.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "game/app/HostEvent.h"
#include "game/shops/DaoJuPopLayer.h"
#include "game/shops/ModalInput.h"
#include "game/shops/PopIn.h"
#include "game/shops/Props.h"
#include "game/shops/UIGiftLayer.h"

using namespace quill;

namespace {

const char* const kRootPanel = "Panel_5";
const char* const kPage = "Panel_2";
const char* const kFreePanel = "PanelFree";
const char* const kFreeButton = "Button_5";
const char* const kCloseButton = "CloseButton";
const char* const kTitle = "Title";
const char* const kItemFormat = "Item_%d";
constexpr int kCurrencyCoins = 0;

// The title bobs once when the shop opens: down, up and back, 0.2 s each.
constexpr float kTitleDelay = 0.01f;
constexpr float kTitleStep = 0.2f;
constexpr float kTitleBob = 10.f;

constexpr float kPressedScale = 1.1f;

// The prices are those of the props exchange table.
const std::array<UIPropsLayer::Item, UIPropsLayer::kItemCount> kItems = {{
    {PROPS_QICAI, 280, false},
    {PROPS_ZHUNXIN, 220, true},
    {PROPS_ZHADAN, 320, false},
    {PROPS_CHUANCHI, 380, true},
    {PROPS_BUSHU5, 280, false},
    {PROPS_SHIJIAN10, 280, false},
}};

}  // namespace

const std::array<UIPropsLayer::Item, UIPropsLayer::kItemCount>& UIPropsLayer::items() {
    return kItems;
}

Ref<UIPropsLayer> UIPropsLayer::create() {
    Ref<UIPropsLayer> shop = makeRef<UIPropsLayer>();
    return shop->init() ? shop : nullptr;
}

// A new shop is built on each call and parent owns it, so the returned pointer holds good while
// the shop stays on parent.
UIPropsLayer* UIPropsLayer::showOn(Node* parent) {
    if (!parent) return nullptr;
    Ref<UIPropsLayer> shop = create();
    if (shop) parent->addChild(shop, kShopZOrder);
    return shop.get();
}

void UIPropsLayer::registerAsPropsShop() {
    DaoJuPopLayer::setPropsShopFactory([]() -> Ref<Node> { return create(); });
}

// The layer is its own black backdrop, which is why layerDisappear() fades the shop itself.
UIPropsLayer::UIPropsLayer() : LayerColor(Color4B{0, 0, 0, kOpacity}) {}

bool UIPropsLayer::init() {
    if (!loadLayout()) return false;
    wireItems();
    runTitleAction();
    // Anchored first, then recorded: rootPosition_ has to match the new anchor, since
    // layerDisappear() reckons the rise from it.
    PopIn::anchorAtCentre(root_);
    rootPosition_ = root_->getPosition();
    PopIn::run(root_);
    // Back is the shop's own while it is open: the map beneath would
    // otherwise leave for the cover on the same press.
    ModalInput::takeTouchesAndBack(this, [this] { menuExitCallback(nullptr); });
    scheduleUpdate();
    return true;
}

// Just the layout and its root panel are required. The page, title and buttons may be missing:
// they are tested before use, and without a close button Back still closes the shop.
bool UIPropsLayer::loadLayout() {
    Ref<Node> layout = ui::LayoutReader::createNodeWithFile(kLayoutFile);
    if (!layout) {
        log("UIPropsLayer: cannot load %s", kLayoutFile);
        return false;
    }
    root_ = ui::Helper::seekByName<ui::Layout>(layout, kRootPanel);
    if (!root_) {
        log("UIPropsLayer: %s has no panel %s", kLayoutFile, kRootPanel);
        return false;
    }
    addChild(layout, 0);
    // The panels take no touches, so a touch beside the items reaches the
    // shop's own listener, which keeps it from the screen beneath.
    root_->setTouchEnabled(false);
    page_ = ui::Helper::seekByName<ui::Layout>(root_, kPage);
    if (page_) page_->setTouchEnabled(false);
    if (auto* free = ui::Helper::seekWidgetByName(root_, kFreePanel)) free->setTouchEnabled(false);
    title_ = ui::Helper::seekNodeByName(root_, kTitle);

    freeButton_ = ui::Helper::seekWidgetByName(root_, kFreeButton);
    if (freeButton_) {
        freeButton_->setTag(kTagFree);
        freeButton_->addTouchEventListener(
            [this](Node* sender, ui::TouchEventType t) { freeButtonTouchEvent(sender, t); });
    } else {
        log("UIPropsLayer: %s has no free-coins button %s", kLayoutFile, kFreeButton);
    }
    if (auto* close = ui::Helper::seekWidgetByName(root_, kCloseButton)) {
        close->addTouchEventListener([this](Node* sender, ui::TouchEventType t) {
            if (t == ui::TouchEventType::ENDED) menuExitCallback(sender);
        });
    } else {
        log("UIPropsLayer: %s has no close button %s", kLayoutFile, kCloseButton);
    }
    return true;
}

// Widget names and tags count from 1, kItems and itemWidgets_ from 0: Item_4 gets tag 4 and sells
// kItems[3], PROPS_CHUANCHI at 380. An item missing from the layout leaves its slot null, and the
// others are still wired.
void UIPropsLayer::wireItems() {
    char name[16];
    for (int n = 1; n <= kItemCount; ++n) {
        std::snprintf(name, sizeof name, kItemFormat, n);
        ui::Widget* item = page_ ? ui::Helper::seekWidgetByName(page_, name) : nullptr;
        if (!item) {
            log("UIPropsLayer: %s has no item %s", kLayoutFile, name);
            continue;
        }
        item->setTag(n);
        item->setTouchEnabled(true);
        item->addTouchEventListener(
            [this](Node* sender, ui::TouchEventType t) { propItemsTouchCallback(sender, t); });
        const Item& sold = kItems[static_cast<std::size_t>(n - 1)];
        // The card shows the prop and its price; the item is what the finger touches.
        if (Ref<Props> card = Props::create(sold.type, kCurrencyCoins, sold.price, sold.badge)) {
            Size s = item->getContentSize();
            card->setPosition(s.width / 2, s.height / 2);
            item->addChild(card, 1);
        }
        itemWidgets_[static_cast<std::size_t>(n - 1)] = item;
    }
}

// Targets are measured from the title's laid-out place p, and the last is p itself, so no drift
// remains. The middle move goes from 10 below to 10 above, 20 points in 0.2 s, twice the pace of
// the other two.
void UIPropsLayer::runTitleAction() {
    if (!title_) return;
    const Vec2 p = title_->getPosition();
    title_->runAction(Sequence::create(
        DelayTime::create(kTitleDelay), MoveTo::create(kTitleStep, Vec2{p.x, p.y - kTitleBob}),
        MoveTo::create(kTitleStep, Vec2{p.x, p.y + kTitleBob}), MoveTo::create(kTitleStep, p)));
}

// Drops an answer noted earlier, so that update() does not greet a new showing with an old notice.
void UIPropsLayer::onEnter() {
    LayerColor::onEnter();
    if (page_) page_->setVisible(true);
    adReceived_ = false;
    adSucceeded_ = false;
    adEvent_ = 0;
}

ui::Widget* UIPropsLayer::getItemWidget(int n) const {
    return n >= 1 && n <= kItemCount ? itemWidgets_[static_cast<std::size_t>(n - 1)] : nullptr;
}

void UIPropsLayer::propItemsTouchCallback(Node* sender, ui::TouchEventType type) {
    if (!sender || closing_) return;
    const int n = sender->getTag();
    if (n < 1 || n > kItemCount) return;
    switch (type) {
        case ui::TouchEventType::BEGAN:
            sender->setScale(kPressedScale);
            return;
        case ui::TouchEventType::CANCELED:
            sender->setScale(1.f);
            return;
        case ui::TouchEventType::ENDED:
            break;
        default:
            return;
    }
    // A release ends the press, so the item returns to full size even if no popup can be made.
    sender->setScale(1.f);
    const Item& sold = kItems[static_cast<std::size_t>(n - 1)];
    Ref<DaoJuPopLayer> popup = DaoJuPopLayer::create(sold.type, kCurrencyCoins, sold.price, sold.badge);
    if (!popup) return;
    popup->setOrigin(DaoJuPopLayer::kOriginPropsShop);
    addChild(popup, kPopupZOrder);
}

void UIPropsLayer::freeButtonTouchEvent(Node* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED || !sender || closing_) return;
    HostEvent::send(HostEvent::kShopFreeCoins, this, &UIPropsLayer::adPayCallback);
}

// Notes the answer and leaves the notice to the next update(). Success is whether data is null;
// what it points to is not read. A second answer before then replaces the first, and one notice is
// shown.
void UIPropsLayer::adPayCallback(Node*, void* data) {
    adSucceeded_ = data != nullptr;
    adEvent_ = HostEvent::getEvent();
    adReceived_ = true;
}

void UIPropsLayer::update(float) {
    if (!adReceived_) return;
    showVideoNotice();
    // Cleared after the notice, which still reads adSucceeded_; left set, the flag would add a
    // notice on every frame.
    adReceived_ = false;
    adSucceeded_ = false;
}

// The kind and reward must be set before create(), which works from the class-wide values. If no
// notice can be made, the answer still counts as handled.
void UIPropsLayer::showVideoNotice() {
    if (adSucceeded_) {
        // The coins themselves were granted with the answer.
        UIGiftLayer::setAdRewards(HostEvent::kVideoCoins, false);
        UIGiftLayer::setShowType(GIFT_TYPE_AD_REWARD);
    } else {
        UIGiftLayer::setShowType(GIFT_TYPE_NO_VIDEO);
    }
    if (Ref<UIGiftLayer> gift = UIGiftLayer::create()) addChild(gift, kGiftZOrder);
}

void UIPropsLayer::menuExitCallback(Node*) {
    layerDisappear(kDuration);
}

// closing_ keeps a second close from queueing another removal. Three actions of equal length run
// side by side: the panel rises, the backdrop fades, and a delay takes the shop off when both are
// done.
void UIPropsLayer::layerDisappear(float duration) {
    if (closing_) return;
    closing_ = true;
    runGetUpAction(root_, duration, Vec2{rootPosition_.x, rootPosition_.y + kLeaveRise});
    runAction(FadeTo::create(duration, 0));
    runAction(Sequence::create(DelayTime::create(duration),
                               CallBack::withNode([this](Node* node) { removeCallBack(node); })));
}

// The easing pulls back a little at first, so the panel dips before it rises.
void UIPropsLayer::runGetUpAction(Node* node, float duration, Vec2 target) {
    if (!node) return;
    node->runAction(EaseBackIn::create(MoveTo::create(duration, target)));
}

// When the parent holds the last reference this destroys the shop, so nothing of it may be used
// afterwards.
void UIPropsLayer::removeCallBack(Node* node) {
    if (node) node->removeFromParent();
}

void UIPropsLayer::writeDialogState(nlohmann::json& out) const {
    out["class"] = "UIPropsLayer";
    nlohmann::json list = nlohmann::json::array();
    // Read from the table, so items the layout lacks are listed too.
    for (const Item& item : kItems)
        list.push_back({{"prop", static_cast<int>(item.type)}, {"price", item.price}, {"badge", item.badge}});
    out["items"] = std::move(list);
    out["closing"] = closing_;
}
