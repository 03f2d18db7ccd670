#include "game/shops/DaoJuPopLayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/Log.h"
#include "engine/ui/Menu.h"
#include "game/app/LotuseedCallJava.h"
#include "game/app/SceneManage.h"
#include "game/data/XmlDataMgr.h"
#include "game/play/PhysicsScene.h"
#include "game/playui/DialogAnimation.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/shops/ModalInput.h"

using namespace quill;

namespace {

const std::string kUiFrames = "img/ui/";
const char* const kTotalDigits = "img/num/shuzi11.png";
const char* const kQuantityDigits = "img/num/shuzi2.png";

// Texts of the buy-info table.
constexpr int kTextBuySuccess = 1;
constexpr int kTextBuyFailed = 2;
constexpr int kTextNotEnoughCoin = 3;
constexpr int kTextNoCoin = 4;

// Places on the board, in its own points.
const Vec2 kCardAt{120.f, 130.f};
const Vec2 kQuantityPanelAt{120.f, 40.f};
const Vec2 kConfirmAt{345.f, 115.f};
constexpr float kStepButtonDx = 50.f;  // minus and plus either side of the quantity
constexpr float kStepButtonDy = -2.f;
// The dark board of the question box art lies this far inside its picture;
// texts keep a little more clear of its rim.
constexpr float kBoardInset = 18.f;
constexpr float kTextPadding = 8.f;
constexpr float kTitleFontSize = 24.f;
// The description is drawn at its own size, not scaled, so it stays sharp;
// only a text too long for the room at that size is set smaller.
constexpr float kDescFontSize = 15.f;
constexpr float kSmallestDescFontSize = 10.f;

std::string text(int index, int table) {
    const char* t = XmlDataMgr::getInstance()->getPropValue(index, table);
    return t ? t : "";
}

Ref<Sprite> uiSprite(const char* name) {
    return Sprite::createWithSpriteFrameName(kUiFrames + name);
}

// A button whose pressed look is the same picture grown to 1.1 and moved by
// the offset, so it seems to swell under the finger.
Ref<MenuItemSprite> imageButton(const char* picture, Vec2 at, Vec2 pressedOffset,
                                MenuItem::Callback callback) {
    Ref<Sprite> normal = uiSprite(picture);
    Ref<Sprite> pressed = uiSprite(picture);
    if (!normal || !pressed) return nullptr;  // logged by the cache
    pressed->setScale(1.1f);
    pressed->setPosition(pressedOffset);
    Ref<MenuItemSprite> item = MenuItemSprite::create(normal, pressed, std::move(callback));
    if (item) item->setPosition(at);
    return item;
}

Ref<Label> digits(const char* strip, int w, int h) {
    return Label::createWithCharMap(strip, w, h, '.');
}

// Wraps the text to the room's width; only when its lines then stand taller
// than the room does the font step down, to the smallest size at the most.
void fitInto(Label& label, Size room, float size, float smallest) {
    label.setDimensions(room.width, 0.f);
    label.setFontSize(size);
    while (label.getContentSize().height > room.height && size > smallest) {
        size = std::max(smallest, size - 1.f);
        label.setFontSize(size);
    }
}

}  // namespace

DaoJuPopLayer::ShopFactory DaoJuPopLayer::s_shopFactory;

Ref<DaoJuPopLayer> DaoJuPopLayer::create(PROPS_TYPE type, int currency, int price, bool badge) {
    Ref<DaoJuPopLayer> popup = makeRef<DaoJuPopLayer>();
    return popup->init(type, currency, price, badge) ? popup : nullptr;
}

void DaoJuPopLayer::setPropsShopFactory(ShopFactory factory) {
    s_shopFactory = std::move(factory);
}

bool DaoJuPopLayer::init(PROPS_TYPE type, int currency, int price, bool badge) {
    Ref<Props> card = Props::create(type, currency, price, badge);
    Ref<Sprite> background = uiSprite("djheidi.png");
    if (!card || !background) {
        log("DaoJuPopLayer: the popup for prop %d cannot be built", static_cast<int>(type));
        return false;
    }
    quantity_ = 1;
    const Size vis = Director::getInstance()->getVisibleSize();
    background->setPosition(vis.width / 2, vis.height / 2 - 40);
    addChild(background, 0);
    background_ = background.get();
    const float bw = background->getContentSize().width, bh = background->getContentSize().height;

    // The popup shows the total of the quantity chosen, not the unit price.
    card->setPriceVisible(false);
    card->setPosition(kCardAt);
    background->addChild(card);
    card_ = card.get();

    Ref<Sprite> quantityPanel = uiSprite("djheidi2.png");
    if (quantityPanel) {
        quantityPanel->setPosition(kQuantityPanelAt);
        background->addChild(quantityPanel);
        if (Ref<Label> q = digits(kQuantityDigits, 19, 17)) {
            const Size s = quantityPanel->getContentSize();
            q->setPosition(s.width / 2, s.height / 2);
            quantityPanel->addChild(q);
            quantityLabel_ = q.get();
        }
    }

    Ref<Sprite> coin = uiSprite("icon1.png");
    const Vec2 coinAt{bw / 2 + 20, bh / 2};
    if (coin) {
        coin->setPosition(coinAt);
        coin->setScale(0.7f);
        background->addChild(coin, 3);
    }
    if (Ref<Label> total = digits(kTotalDigits, 18, 16)) {
        total->setAnchorPoint({0.f, 0.5f});
        total->setPosition(coinAt.x + 10, bh / 2);
        total->setScale(1.1f);
        background->addChild(total, 3);
        totalLabel_ = total.get();
    }

    // The texts keep clear of the buttons, so those come first.
    buildButtons(quantityPanel.get(), bw, bh);
    buildTexts(type, bw, bh);
    refresh();
    ModalInput::takeTouchesAndBack(this, [this] { menuExitCallback(nullptr); });
    return true;
}

void DaoJuPopLayer::buildTexts(PROPS_TYPE type, float bw, float bh) {
    // Under the close button, which stands in the board's top right corner.
    float top = bh - kBoardInset - kTextPadding;
    if (close_) top = close_->getBoundingBox().getMinY() - 2.f;
    if (Ref<Label> title = Label::createWithTTF(text(type, XmlDataMgr::kPropsTitle), kFont, kTitleFontSize)) {
        title->setAnchorPoint({0.5f, 1.f});
        title->setPosition(bw / 2, bh - kBoardInset - 2.f);
        background_->addChild(title);
        title_ = title.get();
        top = std::min(top, title->getBoundingBox().getMinY());
    }
    // The description fills the right half between the title and the total;
    // lower down the confirm button would cover it.
    const float left = bw / 2 + 10, right = bw - kBoardInset - kTextPadding;
    float bottom = bh / 2 + kTextPadding;
    if (totalLabel_) bottom = std::max(bottom, totalLabel_->getBoundingBox().getMaxY() + kTextPadding);
    if (Ref<Label> desc = Label::createWithTTF(text(type, XmlDataMgr::kPropsDesc), kFont, kDescFontSize, {},
                                               TextHAlignment::Left, TextVAlignment::Top)) {
        fitInto(*desc, {right - left, top - bottom}, kDescFontSize, kSmallestDescFontSize);
        desc->setAnchorPoint({0.f, 1.f});
        desc->setPosition(left, top);
        background_->addChild(desc);
        description_ = desc.get();
    }
    if (Ref<Label> warning = Label::createWithTTF(text(kTextNoCoin, XmlDataMgr::kBuyInfo), kFont, 22)) {
        // A light red: pure red reads at only about 3.5:1 on the dark board.
        warning->setTextColor({255, 112, 100, 255});
        warning->setAnchorPoint({0.f, 0.5f});
        warning->setScale(0.7f);
        warning->setPosition(bw / 2 + 10, bh / 2 - 100);
        background_->addChild(warning);
        warning_ = warning.get();
    }
}

void DaoJuPopLayer::buildButtons(Sprite* quantityPanel, float bw, float bh) {
    const Vec2 panel = quantityPanel ? quantityPanel->getPosition() : kQuantityPanelAt;
    Ref<MenuItemSprite> minus = imageButton("menu10.png", {panel.x - kStepButtonDx, panel.y + kStepButtonDy},
                                            {-2, -2}, [this](Node* s) { menuJianCallback(s); });
    Ref<MenuItemSprite> plus = imageButton("menu9.png", {panel.x + kStepButtonDx, panel.y + kStepButtonDy},
                                           {-2, -2}, [this](Node* s) { menuJiaCallback(s); });
    Ref<MenuItemSprite> confirm =
        imageButton("menu17.png", kConfirmAt, {-10, -3}, [this](Node* s) { menuQueDingCallback(s); });
    Ref<MenuItemSprite> close =
        imageButton("menu12.png", {bw - 30, bh - 30}, {-1, -1}, [this](Node* s) { menuExitCallback(s); });
    minus_ = minus.get();
    plus_ = plus.get();
    confirm_ = confirm.get();
    close_ = close.get();

    Ref<Menu> menu = Menu::create();
    for (MenuItemSprite* item : {minus_, plus_, confirm_, close_})
        if (item) menu->addChild(Ref<Node>(item));
    menu->setPosition(0.f, 0.f);
    background_->addChild(menu, 2);
}

void DaoJuPopLayer::onEnter() {
    Layer::onEnter();
    // The HUD pauses play before it opens the popup; should it not have,
    // play must still stand still while the player shops.
    if (origin_ != kOriginGame) return;
    PhysicsScene* play = SceneManage::shared()->getPhysicsScene();
    if (play && !play->isPaused()) play->gamePause();
}

std::int64_t DaoJuPopLayer::getTotal() const {
    return static_cast<std::int64_t>(quantity_) * (card_ ? card_->getPrice() : 0);
}

void DaoJuPopLayer::refresh() {
    notEnough_ = GameData::shared()->pJinbiNumber < getTotal();
    if (quantityLabel_) quantityLabel_->setString(std::to_string(quantity_));
    if (totalLabel_) totalLabel_->setString(std::to_string(getTotal()));
    if (warning_) warning_->setVisible(notEnough_);
}

void DaoJuPopLayer::menuJianCallback(Node*) {
    if (quantity_ >= 2) --quantity_;
    refresh();
}

void DaoJuPopLayer::menuJiaCallback(Node*) {
    ++quantity_;
    refresh();
}

void DaoJuPopLayer::menuQueDingCallback(Node*) {
    Ref<DaoJuPopLayer> keep(this);  // removing itself must not end the call
    // The coins may have changed since the last press (a reward, another
    // purchase); the decision follows what the player owns now.
    refresh();
    if (!notEnough_) {
        buy();
        return;
    }
    if (origin_ == kOriginGame) {
        resumePlay();
        showToastOnParent(kTextBuyFailed);
        removeFromParent();
        return;
    }
    PopupToolsLayer::showDialogND(this, text(kTextNotEnoughCoin, XmlDataMgr::kBuyInfo), kMessageFont,
                                  [this](Node* sender, void* box) { buyCoinCallback(sender, box); });
}

void DaoJuPopLayer::buy() {
    const PROPS_TYPE type = card_->getType();
    const int price = card_->getPrice();
    GameData* data = GameData::shared();
    data->appendSkillItem(type, quantity_);
    data->appendJinbi(static_cast<int>(-getTotal()), false);
    data->saveData();
    LotuseedCallJava::onPurchaseItem(std::to_string(static_cast<int>(type)).c_str(), quantity_, price);
    if (origin_ == kOriginGame)
        resumePlay();
    else
        NotificationCenter::getInstance()->postNotification(kUpdateNotification);
    showToastOnParent(kTextBuySuccess);
    removeFromParent();
}

void DaoJuPopLayer::menuExitCallback(Node*) {
    Ref<DaoJuPopLayer> keep(this);
    resumePlay();
    removeFromParent();
}

void DaoJuPopLayer::buyCoinCallback(Node*, void* data) {
    Ref<DaoJuPopLayer> keep(this);
    if (auto* box = static_cast<PopupToolsLayer*>(data)) box->removeFromParent();
    Ref<Node> opener(getParent());
    Node* above = opener ? opener->getParent() : nullptr;
    if (!above) {
        log("DaoJuPopLayer: no screen under the opener to open the props shop on");
        return;
    }
    Ref<Node> shop = s_shopFactory ? s_shopFactory() : nullptr;
    if (!shop) {
        log("DaoJuPopLayer: no props shop could be opened; the popup stays");
        return;
    }
    above->addChild(shop, kShopZOrder);
    // The shop takes the place of the screen the popup was opened from.
    if (auto* dialog = dynamic_cast<DialogAnimation*>(opener.get()))
        dialog->removeCallBack(opener.get());
    else
        opener->removeFromParent();
    removeFromParent();
}

void DaoJuPopLayer::resumePlay() const {
    if (origin_ != kOriginGame) return;
    if (PhysicsScene* play = SceneManage::shared()->getPhysicsScene()) play->gameResume();
}

void DaoJuPopLayer::showToastOnParent(int textIndex) const {
    if (Node* parent = getParent())
        PopupToolsLayer::showToast(parent, text(textIndex, XmlDataMgr::kBuyInfo), kMessageFont);
}

void DaoJuPopLayer::writeDialogState(nlohmann::json& out) const {
    out["class"] = "DaoJuPopLayer";
    out["propType"] = card_ ? static_cast<int>(card_->getType()) : 0;
    out["quantity"] = quantity_;
    out["total"] = getTotal();
    out["notEnough"] = notEnough_;
    out["origin"] = origin_;
}
