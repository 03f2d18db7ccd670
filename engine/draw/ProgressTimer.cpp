/*
 * Builds a triangle list from a sprite's quad and a percentage at draw time, then submits it with
 * the sprite's texture and blend mode. The setters store clamped values, so draw() can do its
 * geometry without checking ranges again. A bar or a full sweep becomes one rectangle; a partial
 * sweep becomes a fan around the midpoint that takes in the picture corners it has passed.
 */
#include "engine/draw/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace quill {

namespace {
constexpr float kTwoPi = 6.2831853071795864f;

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Multiplies two channels as fractions of 255, rounded to nearest: 255 leaves the other unchanged,
// and 128 by 128 gives (16384 + 127) / 255 = 64.
std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}
}  // namespace

Ref<ProgressTimer> ProgressTimer::create(Ref<Sprite> sprite) {
    if (!sprite) {
        log("progress timer: created with a null sprite");
        return nullptr;
    }
    return makeRef<ProgressTimer>(sprite);
}

ProgressTimer::ProgressTimer(Sprite* sprite) {
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
}

// The size is copied here, so a later change to the sprite's content size does not reach this node
// until setSprite() runs again.
void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(float percent) {
    // NaN would pass through std::clamp unchanged, so non-finite input becomes 0 first; that makes
    // infinity 0 as well, not 100.
    percentage_ = std::isfinite(percent) ? std::clamp(percent, 0.f, 100.f) : 0.f;
}

void ProgressTimer::setMidpoint(Vec2 m) {
    midpoint_ = {clamp01(m.x), clamp01(m.y)};
}

void ProgressTimer::setBarChangeRate(Vec2 r) {
    barChangeRate_ = {clamp01(r.x), clamp01(r.y)};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_ || percentage_ <= 0.f) return;
    Vertex q[4];
    if (!sprite_->getQuad(q)) return;
    Color3B own = getDisplayedColor(), sc = sprite_->getColor();
    Color4B colour{mul(own.r, sc.r), mul(own.g, sc.g), mul(own.b, sc.b),
                   mul(getDisplayedOpacity(), sprite_->getOpacity())};
    if (colour.a == 0) return;

    // The picture is a rectangle mapped affinely onto the texture, flips and
    // atlas rotation included, so any point inside it has its coordinates.
    float minX = q[0].position.x, minY = q[0].position.y;
    float w = q[2].position.x - minX, h = q[2].position.y - minY;
    // Keeps vertexAt() from dividing by zero.
    if (w <= 0.f || h <= 0.f) return;
    // Interpolates the texture coordinates along edges 0-1 and 0-3, so a partial shape crops the
    // picture instead of squeezing it.
    auto vertexAt = [&](Vec2 p) {
        float fx = (p.x - minX) / w, fy = (p.y - minY) / h;
        Vec2 uv = q[0].uv + (q[1].uv - q[0].uv) * fx + (q[3].uv - q[0].uv) * fy;
        return Vertex{nodeToWorld.apply(p), colour, uv};
    };
    vertices_.clear();
    indices_.clear();
    float alpha = percentage_ / 100.f;

    if (type_ == Type::Bar || alpha >= 1.f) {
        // The covered fraction of each axis: at 25 percent a rate of 1 gives 0.25, a rate of 0.5
        // gives 0.625 and a rate of 0 gives 1.
        float fx = type_ == Type::Bar ? 1.f - barChangeRate_.x * (1.f - alpha) : 1.f;
        float fy = type_ == Type::Bar ? 1.f - barChangeRate_.y * (1.f - alpha) : 1.f;
        // The midpoint splits the uncovered part between the two sides: with w = 100, fx = 0.25
        // and midpoint 0.5, the bar runs from 37.5 to 62.5.
        float x0 = minX + w * midpoint_.x * (1.f - fx), y0 = minY + h * midpoint_.y * (1.f - fy);
        float x1 = x0 + w * fx, y1 = y0 + h * fy;
        if (x1 <= x0 || y1 <= y0) return;
        for (Vec2 p : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}})
            vertices_.push_back(vertexAt(p));
        indices_ = {0, 1, 2, 0, 2, 3};
    } else {
        Vec2 c{minX + w * midpoint_.x, minY + h * midpoint_.y};
        float side = reverse_ ? -1.f : 1.f;
        // Angle from twelve o'clock in the sweep's direction, in [0, 2pi).
        auto angleOf = [&](Vec2 p) {
            // Passing x before y measures from the upward axis, and side mirrors x for the reverse
            // sweep.
            float a = std::atan2(side * (p.x - c.x), p.y - c.y);
            return a < 0.f ? a + kTwoPi : a;
        };
        // Where a ray from the centre at that angle leaves the picture.
        auto edgeAt = [&](float a) {
            Vec2 d{side * std::sin(a), std::cos(a)};
            // The nearest edge ahead wins; the 1e-6 limits skip edges the ray runs almost parallel
            // to, where the division would blow up.
            float t = 1e30f;
            if (d.x > 1e-6f) t = std::min(t, (minX + w - c.x) / d.x);
            if (d.x < -1e-6f) t = std::min(t, (minX - c.x) / d.x);
            if (d.y > 1e-6f) t = std::min(t, (minY + h - c.y) / d.y);
            if (d.y < -1e-6f) t = std::min(t, (minY - c.y) / d.y);
            Vec2 p = c + d * t;
            return Vec2{std::clamp(p.x, minX, minX + w), std::clamp(p.y, minY, minY + h)};
        };
        float sweep = alpha * kTwoPi;
        std::vector<std::pair<float, Vec2>> corners;
        for (Vec2 p :
             {Vec2{minX, minY}, Vec2{minX + w, minY}, Vec2{minX + w, minY + h}, Vec2{minX, minY + h}}) {
            float a = angleOf(p);
            // Corners exactly on either end of the sweep are left out, as edgeAt() already
            // supplies those points. A centred square at 25 percent keeps just the corner at 45
            // degrees.
            if (a > 0.f && a < sweep) corners.emplace_back(a, p);
        }
        // The fan joins neighbouring points, so corners out of angular order would make triangles
        // overlap.
        std::sort(corners.begin(), corners.end(),
                  [](const auto& l, const auto& r) { return l.first < r.first; });
        vertices_.push_back(vertexAt(c));
        vertices_.push_back(vertexAt(edgeAt(0.f)));
        for (const auto& k : corners) vertices_.push_back(vertexAt(k.second));
        vertices_.push_back(vertexAt(edgeAt(sweep)));
        for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) {
            indices_.push_back(0);
            indices_.push_back(i);
            indices_.push_back(i + 1);
        }
    }
    renderer.drawTriangles(sprite_->getTexture(), vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()), sprite_->getBlendMode());
}

}  // namespace quill
