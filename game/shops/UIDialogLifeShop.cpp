/*
 * Runs the life shop window: it wires the layout's buttons, sells packs for coins and asks the
 * host for a free-life video. The buttons all report to buttonTouchEvent, which tells them apart
 * by the tags set in createLifeShopLayout. A purchase is settled at once in buyPack on the shared
 * game data. The free life takes two steps: adPayCallback only sets flags, and update later opens
 * the notice and closes the shop. Showing and closing go through DialogAnimation, which is given
 * the root panel to work on.
 */
#include "game/shops/UIDialogLifeShop.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "game/app/HostEvent.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/data/UserExchangeData.h"
#include "game/data/XmlDataMgr.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/shops/UIGiftLayer.h"

using namespace quill;

namespace {

const char* const kRootPanel = "Panel_5";
const char* const kInnerPanel = "Panel_1";
const char* const kList = "ListView_1";
const char* const kItemPanel = "Panel_4";
const char* const kBuyButton = "Button_2";
const char* const kCloseButton = "CloseButton";
const char* const kFreeButton = "FreeButton";

// Texts of the buy-info table.
constexpr int kTextBuySuccess = 1;
constexpr int kTextNoCoin = 4;

}  // namespace

// Does not own the shop: the constructor sets it and the destructor clears it.
UIDialogLifeShop* UIDialogLifeShop::dialogLifeShop = nullptr;

Ref<UIDialogLifeShop> UIDialogLifeShop::create() {
    Ref<UIDialogLifeShop> shop = makeRef<UIDialogLifeShop>();
    return shop->init() ? shop : nullptr;
}

UIDialogLifeShop::UIDialogLifeShop() : DialogAnimation(this) {
    dialogLifeShop = this;
}

UIDialogLifeShop::~UIDialogLifeShop() {
    // A newer shop may have taken the pointer while this one was still alive, and its entry must
    // stay.
    if (dialogLifeShop == this) dialogLifeShop = nullptr;
}

bool UIDialogLifeShop::init() {
    // The layout comes first because it hands the panel to DialogAnimation, and because a failure
    // here leaves nothing else to undo.
    if (!createLifeShopLayout()) return false;
    createGrayLayer();
    // Without this, update would not run and the host's answer would never be acted on.
    scheduleUpdate();

    takeAllTouches(this);
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();

    // Back is the shop's own while it is open: the map or the play dialog
    // beneath would otherwise act on the same press.
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](KeyCode code, Event* event) {
        if (code == KeyCode::Back) event->stopPropagation();
    };
    keys->onKeyReleased = [this](KeyCode code, Event* event) {
        if (code != KeyCode::Back) return;
        event->stopPropagation();
        layerDisappear(kDuration);
    };
    events->addEventListenerWithSceneGraphPriority(keys, this);

    layerAppear(kDuration);
    return true;
}

bool UIDialogLifeShop::createLifeShopLayout() {
    Ref<Node> layout = ui::LayoutReader::createNodeWithFile(kLayoutFile);
    if (!layout) {
        log("UIDialogLifeShop: cannot load %s", kLayoutFile);
        return false;
    }
    root_ = dynamic_cast<ui::Layout*>(ui::Helper::seekWidgetByName(layout, kRootPanel));
    if (!root_) {
        log("UIDialogLifeShop: %s has no panel %s", kLayoutFile, kRootPanel);
        return false;
    }
    layout->setPosition(0.f, 0.f);
    addChild(layout, 0);
    // The panels take no touches, so a touch beside the buttons reaches the
    // shop's own listener, which keeps it from the screen beneath.
    root_->setTouchEnabled(false);
    if (auto* inner = ui::Helper::seekWidgetByName(root_, kInnerPanel)) inner->setTouchEnabled(false);
    setPanel(root_);

    // The tag set here is what buttonTouchEvent reads later. A missing button is logged and the
    // shop opens without it.
    auto wire = [this](ui::Button* button, int tag, const char* name) {
        if (!button) {
            log("UIDialogLifeShop: %s has no button %s (tag %d)", kLayoutFile, name, tag);
            return;
        }
        button->setTag(tag);
        button->addTouchEventListener(
            [this](Node* sender, ui::TouchEventType t) { buttonTouchEvent(sender, t); });
    };
    wire(ui::Helper::seekByName<ui::Button>(root_, kCloseButton), kTagClose, kCloseButton);
    wire(ui::Helper::seekByName<ui::Button>(root_, kFreeButton), kTagFree, kFreeButton);

    auto* list = ui::Helper::seekByName<ui::ListView>(root_, kList);
    std::vector<ui::Widget*> items;
    if (list) items = list->getItems();
    // A list of another length is only logged, and the loop stops at the shorter count. Packs 0 to
    // 3 get tags 2 to 5, so they cannot run into kTagFree, which is 6.
    if (items.size() != kPackCount)
        log("UIDialogLifeShop: %s lists %zu packs, not %d", kLayoutFile, items.size(), kPackCount);
    for (std::size_t i = 0; i < items.size() && i < kPackCount; ++i) {
        // The buy button has the same name in each pack, so it is searched for inside its own
        // item; the item itself serves when the inner panel is missing.
        Node* item = ui::Helper::seekNodeByName(items[i], kItemPanel);
        wire(ui::Helper::seekByName<ui::Button>(item ? item : items[i], kBuyButton),
             kTagFirstPack + static_cast<int>(i), kBuyButton);
    }
    return true;
}

void UIDialogLifeShop::onEnter() {
    Layer::onEnter();
    // An answer left from before the shop entered the scene is dropped, so it cannot close the
    // shop on its first frame.
    adReceived_ = false;
    adSucceeded_ = false;
}

void UIDialogLifeShop::buttonTouchEvent(Node* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED || !sender) return;
    const int tag = sender->getTag();
    if (tag == kTagClose) {
        layerDisappear(kDuration);
    } else if (tag >= kTagFirstPack && tag < kTagFirstPack + kPackCount) {
        buyPack(tag - kTagFirstPack);
    } else if (tag == kTagFree) {
        // The shop stays open while the host works; it closes once the answer has come in through
        // adPayCallback.
        HostEvent::send(HostEvent::kLifeShopFreeLife, this, &UIDialogLifeShop::adPayCallback);
    }
}

void UIDialogLifeShop::buyPack(int pack) {
    const ExchangeInfo* price =
        UserExchangeData::getInstance()->getExchangeData(pack, UserExchangeData::kLives);
    // The pack's position in the list is also its row in the lives table; a pack without a row
    // buys nothing and shows no toast.
    if (!price) return;
    GameData* data = GameData::shared();
    // Having exactly the price is enough: with a price of 100, 100 coins buy the pack and 99 bring
    // the toast.
    if (data->pJinbiNumber < price->coins) {
        showToast(kTextNoCoin);
        return;
    }
    data->appendLife(price->count);
    // appendJinbi takes a change, not a total, hence the minus sign. The save follows both
    // changes, so lives and coins are stored together.
    data->appendJinbi(-price->coins, false);
    data->saveData();
    showToast(kTextBuySuccess);
}

void UIDialogLifeShop::showToast(int textIndex) {
    const char* text = XmlDataMgr::getInstance()->getPropValue(textIndex, XmlDataMgr::kBuyInfo);
    PopupToolsLayer::showToast(this, text ? text : "", kToastFont);
}

void UIDialogLifeShop::adPayCallback(Node*, void* data) {
    // Only whether data is null counts; it is not read. Opening the notice and closing the shop
    // are left to update.
    adSucceeded_ = data != nullptr;
    adReceived_ = true;
}

void UIDialogLifeShop::update(float) {
    if (!adReceived_) return;
    // Cleared before anything else, so one answer opens one notice even if further frames arrive
    // while the shop is leaving.
    adReceived_ = false;
    showVideoNotice();
    adSucceeded_ = false;
    // The notice comes before this, since it may need getParent while the shop is still attached.
    layerDisappear(0.f);
}

void UIDialogLifeShop::showVideoNotice() {
    if (adSucceeded_) {
        // UIGiftLayer copies these settings while it is being created, so they must be set before
        // the call to create below.
        UIGiftLayer::setAdRewards(HostEvent::kVideoLives, true);
        UIGiftLayer::setShowType(GIFT_TYPE_AD_REWARD);
    } else {
        UIGiftLayer::setShowType(GIFT_TYPE_NO_VIDEO);
    }
    // The map outlives the shop; during play there is no map, and the
    // dialog that opened the shop takes the notice.
    Node* host = SceneManage::shared()->getSceneMapLayer();
    if (!host) host = getParent();
    if (!host) {
        log("UIDialogLifeShop: no screen to show the video notice on");
        return;
    }
    // If the notice cannot be built, update closes the shop all the same.
    if (Ref<UIGiftLayer> gift = UIGiftLayer::create()) host->addChild(gift, kGiftZOrder);
}

void UIDialogLifeShop::writeDialogState(nlohmann::json& out) const {
    out["class"] = "UIDialogLifeShop";
}
