#include "game/playui/TransparentLayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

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

// Segments of each quarter circle round a corner of the hole.
constexpr int kArcSegments = 8;
constexpr float kPi = std::numbers::pi_v<float>;

void triangle(DrawNode& node, Vec2 a, Vec2 b, Vec2 c, Color4B colour) {
    const float twiceArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::abs(twiceArea) > 1e-4f) node.drawSolidPolygon({a, b, c}, colour);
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
    shade_ = DrawNode::create();
    shade_->setContentSize(visible);
    // The hole's edge is soft and round: the shade grows with the distance
    // from the clear rectangle, ring by ring, so the rings bend round its
    // corners and the spotlight reads as light, not as a cut-out. The rings
    // lie outside the rectangle, which stays as clear as it was.
    for (int ring = 1; ring <= kSoftSteps; ++ring) {
        const float in = kSoftEdge * static_cast<float>(ring - 1) / kSoftSteps;
        const float out = kSoftEdge * static_cast<float>(ring) / kSoftSteps;
        const float share = static_cast<float>(ring) / kSoftSteps;
        const Color4B shade{0, 0, 0, static_cast<std::uint8_t>(std::lround(kShadeOpacity * share * 255))};
        if (ring < kSoftSteps)
            shadeRing(in, out, shade);
        else
            shadeBeyond(in, visible, shade);
    }
    addChild(shade_);

    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Not taking a touch is what lets it through to the control beneath.
    touches->onTouchBegan = [this](Touch* touch, Event*) { return !isInClearRect(touch->getLocation()); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

std::vector<Vec2> TransparentLayer::outlineAt(float distance) const {
    // The corners counter-clockwise from the bottom left, each with the
    // quarter circle of points at that distance from it.
    const Vec2 corners[4] = {{x_, y_}, {x_ + width_, y_}, {x_ + width_, y_ + height_}, {x_, y_ + height_}};
    std::vector<Vec2> points;
    points.reserve(4 * (kArcSegments + 1));
    for (int c = 0; c < 4; ++c) {
        const float from = kPi * (1.f + 0.5f * static_cast<float>(c));
        for (int i = 0; i <= kArcSegments; ++i) {
            const float a = from + kPi * 0.5f * static_cast<float>(i) / kArcSegments;
            points.push_back({corners[c].x + distance * std::cos(a), corners[c].y + distance * std::sin(a)});
        }
    }
    return points;
}

void TransparentLayer::shadeRing(float in, float out, Color4B shade) {
    const std::vector<Vec2> inner = outlineAt(in), outer = outlineAt(out);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const std::size_t j = (i + 1) % inner.size();
        triangle(*shade_, inner[i], inner[j], outer[j], shade);
        triangle(*shade_, inner[i], outer[j], outer[i], shade);
    }
}

void TransparentLayer::shadeBeyond(float in, Size visible, Color4B shade) {
    // Four bands reach from the hole's box to past the screen's edges, and
    // a fan fills each corner of the box outside its quarter circle.
    const float l0 = x_ - in, b0 = y_ - in, r0 = x_ + width_ + in, t0 = y_ + height_ + in;
    const float l1 = -1.f, b1 = -1.f, r1 = visible.width + 1.f, t1 = visible.height + 1.f;
    shade_->drawSolidRect({l1, b1}, {r1, b0}, shade);  // below
    shade_->drawSolidRect({l1, b0}, {l0, t0}, shade);  // left
    shade_->drawSolidRect({r0, b0}, {r1, t0}, shade);  // right
    shade_->drawSolidRect({l1, t0}, {r1, t1}, shade);  // above
    const Vec2 boxCorners[4] = {{l0, b0}, {r0, b0}, {r0, t0}, {l0, t0}};
    const std::vector<Vec2> arc = outlineAt(in);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < kArcSegments; ++i) {
            const std::size_t k = static_cast<std::size_t>(c * (kArcSegments + 1) + i);
            triangle(*shade_, boxCorners[c], arc[k], arc[k + 1], shade);
        }
}

bool TransparentLayer::isInClearRect(Vec2 p) const {
    // Truncated like an integer cast, without its overflow on wild values.
    const float tx = std::trunc(p.x);
    const float ty = std::trunc(p.y);
    return x_ <= tx && tx <= x_ + width_ && y_ <= ty && ty <= y_ + height_;
}
