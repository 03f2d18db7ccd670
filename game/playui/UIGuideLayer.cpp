/*
 * Loads a guide card from a layout file, shows at most one of its inner panels and closes on a
 * touch. init() must have succeeded before setGuideIndex(), which uses card_ without a null check.
 * The first touch starts the exit animation; removeCallBack() then runs the stored callback and
 * hands over to DialogAnimation. The constructor and destructor keep s_current pointing at the
 * newest card.
 */
#include "game/playui/UIGuideLayer.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"

using namespace quill;

namespace {

const std::string kGuideFrames = "img/guide/";
const std::string kUiFrames = "img/ui/";
const char* const kCardBackground = "newhand001.png";
const char* const kPropsBackground = "frame003.png";
// Order matters: setGuideIndex() uses the GuideType value itself as the index here, so value 2
// shows "Panel_4".
const char* const kInnerNames[UIGuideLayer::kInnerPanels] = {"Panel_2", "Panel_3", "Panel_4",
                                                             "Panel_5", "Panel_6", "Panel_7"};

}  // namespace

UIGuideLayer* UIGuideLayer::s_current = nullptr;

Ref<UIGuideLayer> UIGuideLayer::create() {
    Ref<UIGuideLayer> card = makeRef<UIGuideLayer>();
    return card->init() ? card : nullptr;
}

UIGuideLayer::UIGuideLayer() : DialogAnimation(this) {
    s_current = this;
}

UIGuideLayer::~UIGuideLayer() {
    // A newer card may have taken s_current over already; an older one dying later must not clear
    // it.
    if (s_current == this) s_current = nullptr;
}

bool UIGuideLayer::init() {
    Ref<Node> root = ui::LayoutReader::createNodeWithFile(kLayoutFile);
    if (!root) {
        log("UIGuideLayer: cannot load %s", kLayoutFile);
        return false;
    }
    // The cast gives null for a missing widget and for one that is not a Layout, so the check
    // below covers both.
    card_ = dynamic_cast<ui::Layout*>(ui::Helper::seekWidgetByName(root, kCardPanel));
    if (!card_) {
        log("UIGuideLayer: %s has no panel %s", kLayoutFile, kCardPanel);
        return false;
    }
    root->setPosition(0.f, 0.f);
    addChild(root, 0);

    // Touches must reach the card layer itself, which closes on any of them.
    card_->setTouchEnabled(false);
    for (int i = 0; i < kInnerPanels; ++i) {
        inner_[i] = dynamic_cast<ui::Layout*>(ui::Helper::seekWidgetByName(card_, kInnerNames[i]));
        if (inner_[i])
            inner_[i]->setTouchEnabled(false);
        else
            log("UIGuideLayer: %s has no panel %s; that guide shows the bare card", kLayoutFile,
                kInnerNames[i]);
    }
    setPanel(card_);

    createGrayLayer();
    scheduleUpdate();
    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch*, Event*) { return onTouchBegan(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    layerAppear(kDuration);
    return true;
}

void UIGuideLayer::setGuideIndex(GuideType index) {
    guideIndex_ = index;
    // A card last set to GUIDE_TYPE_PROPS still wears that guide's frame, so the plain one is
    // restored before the early return below.
    card_->setBackGroundImage(kGuideFrames + kCardBackground, ui::TextureResType::PLIST);
    for (ui::Layout* panel : inner_)
        if (panel) panel->setVisible(false);
    int i = static_cast<int>(index);
    if (i < 0 || i >= kInnerPanels) return;  // the bare card
    if (inner_[i]) inner_[i]->setVisible(true);
    if (index == GUIDE_TYPE_PROPS)
        card_->setBackGroundImage(kUiFrames + kPropsBackground, ui::TextureResType::PLIST);
}

ui::Layout* UIGuideLayer::getInnerPanel(int i) const {
    return i >= 0 && i < kInnerPanels ? inner_[i] : nullptr;
}

void UIGuideLayer::update(float) {}

bool UIGuideLayer::onTouchBegan() {
    // Every touch is taken while the card is up, also those during its exit,
    // but only the first one closes it.
    if (!isClosing()) layerDisappear(kDuration);
    return true;
}

void UIGuideLayer::removeCallBack(Node* node) {
    // Told before the card leaves its parent, which may hold its last
    // reference.
    if (closeCallback_) {
        auto told = std::move(closeCallback_);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly.
        // Clearing before the call also preserves a new callback that told() might set.
        closeCallback_ = nullptr;
        told();
    }
    DialogAnimation::removeCallBack(node);
}
