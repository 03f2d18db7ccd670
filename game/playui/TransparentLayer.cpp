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
    shade_ = DrawNode::create();
    shade_->setContentSize(visible);
    // The hole's edge is soft: rings around it darken step by step to the
    // full shade, so the spotlight reads as light, not as a cut-out. The
    // rings lie outside the hole, which stays as clear as it was.
    for (int ring = 1; ring <= kSoftSteps; ++ring) {
        const bool last = ring == kSoftSteps;
        const float in = kSoftEdge * static_cast<float>(ring - 1) / kSoftSteps;
        const float out = kSoftEdge * static_cast<float>(ring) / kSoftSteps;
        const float share = static_cast<float>(ring) / kSoftSteps;
        const Color4B shade{0, 0, 0, static_cast<std::uint8_t>(std::lround(kShadeOpacity * share * 255))};
        // Between the hole grown by `in` and grown by `out`; the last, full
        // shade reaches past the screen's edges.
        const float l0 = x_ - in, b0 = y_ - in, r0 = x_ + width_ + in, t0 = y_ + height_ + in;
        const float l1 = last ? -1.f : x_ - out, b1 = last ? -1.f : y_ - out;
        const float r1 = last ? w + 1.f : x_ + width_ + out, t1 = last ? h + 1.f : y_ + height_ + out;
        shade_->drawSolidRect({l1, b1}, {r1, b0}, shade);  // below
        shade_->drawSolidRect({l1, b0}, {l0, t0}, shade);  // left
        shade_->drawSolidRect({r0, b0}, {r1, t0}, shade);  // right
        shade_->drawSolidRect({l1, t0}, {r1, t1}, shade);  // above
    }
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
