/*
 * Shows a notice with an OK button: either a video reward, with its amount and a coin or life
 * picture, or the panel for no video. Its content is chosen beforehand through static settings,
 * which init copies into the instance, so a later change affects only notices created afterwards.
 * The panel enters with PopIn, while the gray layer behind it fades in, and OK closes the notice
 * through layerDisappear.
 */
#include "game/shops/UIGiftLayer.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/shops/PopIn.h"

using namespace quill;

namespace {

const char* const kPanel = "Panel_1";
const char* const kNoVideoPanel = "Panel_2";
const char* const kRewardPanel = "Panel_3";
const char* const kCoinImage = "Image_4";
const char* const kLifeImage = "Image_5";
const char* const kAmountLabel = "AtlasLabel_1";
const char* const kOkButton = "OKButton";

// Shows or hides a widget of the layout; a missing one is logged and the
// notice goes on without it.
void setShown(Node* root, const char* name, bool shown) {
    if (Node* n = ui::Helper::seekNodeByName(root, name))
        n->setVisible(shown);
    else
        log("UIGiftLayer: %s has no %s", UIGiftLayer::kLayoutFile, name);
}

}  // namespace

// These settings keep their last values from one notice to the next, so each opener sets the show
// type anew; the reward values matter only for a reward.
GIFT_TYPE UIGiftLayer::s_showType = GIFT_TYPE_NO_VIDEO;
int UIGiftLayer::adRewardCoins = 0;
bool UIGiftLayer::isRewardLife = false;
UIGiftLayer* UIGiftLayer::pUIGiftLayer = nullptr;

void UIGiftLayer::setAdRewards(int amount, bool isLife) {
    adRewardCoins = amount;
    isRewardLife = isLife;
}

Ref<UIGiftLayer> UIGiftLayer::create() {
    Ref<UIGiftLayer> gift = makeRef<UIGiftLayer>();
    return gift->init() ? gift : nullptr;
}

UIGiftLayer::UIGiftLayer() : DialogAnimation(this) {
    pUIGiftLayer = this;
}

UIGiftLayer::~UIGiftLayer() {
    // Clears the pointer only if no newer notice has taken it over.
    if (pUIGiftLayer == this) pUIGiftLayer = nullptr;
}

bool UIGiftLayer::init() {
    type_ = s_showType;
    amount_ = adRewardCoins;
    isLife_ = isRewardLife;

    Ref<Node> root = ui::LayoutReader::createNodeWithFile(kLayoutFile);
    if (!root) {
        log("UIGiftLayer: cannot load %s", kLayoutFile);
        return false;
    }
    auto* panel = ui::Helper::seekWidgetByName(root, kPanel);
    auto* ok = ui::Helper::seekByName<ui::Button>(root, kOkButton);
    // Only these two parts are required: the panel is what pops in, and OK is the button that
    // closes the notice. If both are missing, the log names the panel.
    if (!panel || !ok) {
        log("UIGiftLayer: %s has no %s", kLayoutFile, panel ? kOkButton : kPanel);
        return false;
    }
    root->setPosition(0.f, 0.f);
    root->setTag(kRootTag);
    addChild(root, 0);

    // Touches on the panel's empty parts must reach the notice's own
    // listener, which keeps them from the screen beneath.
    panel->setTouchEnabled(false);
    // Has to come before layerAppear, whose pop changes the panel's scale.
    PopIn::anchorAtCentre(panel);
    setPanel(panel);

    // Any type other than the reward shows the no-video panel.
    if (type_ == GIFT_TYPE_AD_REWARD)
        showReward(root);
    else
        showNoVideo(root);

    ok->setTag(kTagOk);
    ok->addTouchEventListener([this](Node* sender, ui::TouchEventType t) { buttonTouchEvent(sender, t); });

    createGrayLayer();
    scheduleUpdate();
    takeAllTouches(this);
    layerAppear(kDuration);
    return true;
}

void UIGiftLayer::showNoVideo(Node* root) {
    // Both panels are set each time, so the result does not depend on the visibility stored in the
    // layout.
    setShown(root, kRewardPanel, false);
    setShown(root, kNoVideoPanel, true);
}

void UIGiftLayer::showReward(Node* root) {
    setShown(root, kNoVideoPanel, false);
    setShown(root, kRewardPanel, true);
    // The two pictures exclude each other: isLife_ shows the life and hides the coin, and the
    // reverse.
    setShown(root, kCoinImage, !isLife_);
    setShown(root, kLifeImage, isLife_);
    if (auto* amount = ui::Helper::seekByName<ui::TextAtlas>(root, kAmountLabel))
        amount->setString(std::to_string(amount_));
    else
        log("UIGiftLayer: %s has no number label %s", kLayoutFile, kAmountLabel);
}

// The duration applies to the gray layer only; the pop keeps its own timing of 0.01 + 3 * 0.2 =
// 0.61 seconds.
void UIGiftLayer::layerAppear(float duration) {
    PopIn::run(getPanel());
    if (LayerColor* gray = getGrayLayer()) gray->runAction(FadeTo::create(duration, kGrayShownOpacity));
}

void UIGiftLayer::buttonTouchEvent(Node* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED || !sender) return;
    if (sender->getTag() == kTagOk) layerDisappear(kDuration);
}

void UIGiftLayer::update(float) {}

void UIGiftLayer::writeDialogState(nlohmann::json& out) const {
    out["class"] = "UIGiftLayer";
    out["showType"] = static_cast<int>(type_);
    // The amount and kind are written only for a reward; otherwise they could be left over from an
    // earlier setAdRewards.
    if (type_ == GIFT_TYPE_AD_REWARD) {
        out["amount"] = amount_;
        out["isLife"] = isLife_;
    }
}
