/*
 * Streams reward icons across the screen from a queue of waiting entries. addGetProps() appends to
 * the queue and update() drains it from the front: it hands an entry to flyIcon() once 80 ms have
 * passed since the last release, and starts the delayed removal when nothing waits. The removal is
 * an action found by its tag, so a later entry can still call it off. The class pointer does not
 * own the layer; whoever holds a reference does.
 */
#include "game/shops/UIPackageLayer.h"

#include <nlohmann/json.hpp>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/data/Tools.h"

using namespace quill;

namespace {

constexpr float kPulseScale = 1.2f;
constexpr float kPulseHalf = 0.2f;
constexpr int kIconZOrder = 1;

}  // namespace

UIPackageLayer* UIPackageLayer::pUIPackageLayer = nullptr;

void UIPackageLayer::loadRewardSheet() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (!frames->isSpriteFramesWithFileLoaded(kRewardSheet) && !frames->addSpriteFramesWithFile(kRewardSheet))
        log("UIPackageLayer: cannot load %s", kRewardSheet);
}

// The reference returned may be the sole owner of a new layer. Dropped before the layer has a
// parent, it destroys the layer, and the destructor clears the class pointer.
Ref<UIPackageLayer> UIPackageLayer::shared() {
    if (pUIPackageLayer) return Ref<UIPackageLayer>(pUIPackageLayer);
    Ref<UIPackageLayer> layer = makeRef<UIPackageLayer>();
    layer->init();
    return layer;
}

UIPackageLayer::UIPackageLayer() {
    if (!pUIPackageLayer) pUIPackageLayer = this;
}

UIPackageLayer::~UIPackageLayer() {
    if (pUIPackageLayer == this) pUIPackageLayer = nullptr;
}

bool UIPackageLayer::init() {
    loadRewardSheet();
    const Size visible = Director::getInstance()->getVisibleSize();
    Ref<Sprite> package = Sprite::createWithSpriteFrameName(kPackageFrame);
    if (!package) {
        // Icons still fly to the corner; only the package is not drawn.
        log("UIPackageLayer: no picture %s", kPackageFrame);
        package = Sprite::create();
    }
    package->setPosition(visible.width - kPackageInset, kPackageInset);
    package->setScale(1.f);
    package->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(kPulseHalf, kPulseScale), ScaleTo::create(kPulseHalf, 1.f))));
    // Not null from here on, even without its picture, so targetOf() and flyIcon() use it
    // unchecked.
    packageIcon_ = package.get();
    addChild(package);
    lastReleaseMs_ = Tools::getNowTimeMill();
    scheduleUpdate();
    return true;
}

void UIPackageLayer::addGetProps(const GetPropsStruct& entry) {
    queue_.push_back(entry);
}

void UIPackageLayer::layerDisappear(float duration) {
    Ref<Action> removal = Sequence::create(DelayTime::create(duration), RemoveSelf::create());
    removal->setTag(kRemoveActionTag);
    runAction(removal);
}

Vec2 UIPackageLayer::targetOf(int kind) const {
    const float top = Director::getInstance()->getVisibleSize().height - kCounterDrop;
    switch (kind) {
        case PACKAGE_POS_JINBI:
            return {kJinbiX, top};
        case PACKAGE_POS_ZUANSHI:
            return {kZuanshiX, top};
        case PACKAGE_POS_PACKAGE:
            return packageIcon_->getPosition();
        default:
            return {0.f, 0.f};
    }
}

void UIPackageLayer::update(float) {
    if (queue_.empty()) {
        // The tag check keeps idle frames from starting the one-second wait anew. That second
        // outlasts the 0.4 s flight, so the last icon lands before the layer goes.
        if (!getActionByTag(kRemoveActionTag)) layerDisappear(kLingerSeconds);
        return;
    }
    // Called off before the 80 ms test, or the layer could vanish with an icon still waiting its
    // turn.
    stopActionByTag(kRemoveActionTag);
    const long long now = Tools::getNowTimeMill();
    if (now - lastReleaseMs_ < kReleaseMs) return;
    lastReleaseMs_ = now;
    // Copied, because pop_front() destroys the element.
    const GetPropsStruct entry = queue_.front();
    queue_.pop_front();
    flyIcon(entry);
}

void UIPackageLayer::flyIcon(const GetPropsStruct& entry) {
    Ref<Sprite> icon = Sprite::createWithSpriteFrameName(entry.frameName);
    if (!icon) {
        // The entry has already left the queue, so a missing picture costs that one icon and does
        // not hold up the rest.
        log("UIPackageLayer: no picture %s", entry.frameName.c_str());
        return;
    }
    icon->setPosition(entry.start);
    icon->setScale(entry.scale);
    // One arc whose height follows the drop to the package, so icons from
    // high up the screen rise less than they fall.
    const float height = (packageIcon_->getPositionY() - entry.start.y) / 3.f;
    // From y 650, with the package at y 50, the height is (50 - 650) / 3 = -200. It is measured to
    // the package for coins and diamonds too.
    icon->runAction(Sequence::create(JumpTo::create(kFlightSeconds, targetOf(entry.targetKind), height, 1),
                                     RemoveSelf::create()));
    addChild(icon, kIconZOrder);
}

void UIPackageLayer::writeQueue(nlohmann::json& out) const {
    out = nlohmann::json::array();
    for (const GetPropsStruct& e : queue_) out.push_back(e.frameName);
}
