#include "game/playui/TransparentLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/Log.h"

using namespace quill;

namespace {

float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

Ref<TransparentLayer> TransparentLayer::create(Rect clear) {
    Ref<TransparentLayer> layer = makeRef<TransparentLayer>();
    return layer->init(clear) ? layer : nullptr;
}

bool TransparentLayer::init(Rect clear) {
    x_ = finiteOr(clear.origin.x, 0.f);
    y_ = finiteOr(clear.origin.y, 0.f);
    width_ = finiteOr(clear.size.width, -1.f);
    height_ = finiteOr(clear.size.height, -1.f);
    if (width_ < 0.f || height_ < 0.f || x_ != clear.origin.x || y_ != clear.origin.y) {
        log("TransparentLayer: bad clear rectangle (%g, %g, %g, %g), using (%g, %g, 0, 0)",
            static_cast<double>(clear.origin.x), static_cast<double>(clear.origin.y),
            static_cast<double>(clear.size.width), static_cast<double>(clear.size.height),
            static_cast<double>(x_), static_cast<double>(y_));
        width_ = std::max(width_, 0.f);
        height_ = std::max(height_, 0.f);
    }

    Size visible = Director::getInstance()->getVisibleSize();
    const float w = visible.width, h = visible.height;
    const Color4B shade{0, 0, 0, static_cast<std::uint8_t>(std::lround(kShadeOpacity * 255))};
    shade_ = DrawNode::create();
    shade_->setContentSize(visible);
    shade_->drawSolidRect({0, 0}, {w, y_}, shade);                       // below
    shade_->drawSolidRect({0, y_}, {x_, y_ + height_}, shade);           // left
    shade_->drawSolidRect({x_ + width_, y_}, {w, y_ + height_}, shade);  // right
    shade_->drawSolidRect({0, y_ + height_}, {w, h}, shade);             // above
    addChild(shade_);

    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Not taking a touch is what lets it through to the control beneath.
    touches->onTouchBegan = [this](Touch* touch, Event*) { return !isInClearRect(touch->getLocation()); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

bool TransparentLayer::isInClearRect(Vec2 p) const {
    // Truncated like an integer cast, without its overflow on wild values.
    const float tx = std::trunc(p.x);
    const float ty = std::trunc(p.y);
    return x_ <= tx && tx <= x_ + width_ && y_ <= ty && ty <= y_ + height_;
}
