/*
 * Draws one sprite frame as textured quads: whole, nine-sliced or partly filled. setFrame() stores
 * the frame with its corner texture coordinates, and fitTo() then places it, so the frame and the
 * sliced flag need to be set before fitTo(). Unsliced, the content size is the frame's original
 * size and fitting works by scale; sliced, the content size is the box to fill. draw() rebuilds
 * the vertex and index buffers through addPatch() and sends them in one call.
 */
#include "engine/ui/WidgetImage.h"

#include <algorithm>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace quill::ui {

Ref<WidgetImage> WidgetImage::create() {
    return makeRef<WidgetImage>();
}

WidgetImage::WidgetImage() {
    setAnchorPoint({0.5f, 0.5f});
}

Ref<SpriteFrame> WidgetImage::findFrame(const std::string& name, TextureResType type,
                                        const std::string& who) {
    if (name.empty()) return nullptr;
    if (type == TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) log("%s: no sprite frame named %s", who.c_str(), name.c_str());
        return frame;
    }
    // Probe first so a missing file is reported once, by us, with who asked.
    if (FileUtils::getInstance()->fullPathForFilename(name).empty()) {
        log("%s: image %s not found", who.c_str(), name.c_str());
        return nullptr;
    }
    Texture* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) return nullptr;  // the cache said why
    return SpriteFrame::create(texture);
}

void WidgetImage::setFrame(SpriteFrame* frame) {
    frame_ = frame;
    if (frame_) {
        frame_->getCornerUVs(cornerUV_);
        // A sliced node keeps its box when the picture is swapped; it takes the frame's size only
        // while its own is still zero.
        if (!sliced_ || getContentSize() == Size{}) setContentSize(frame_->getOriginalSize());
    } else if (!sliced_) {
        setContentSize({});
    }
}

Size WidgetImage::getFrameSize() const {
    return frame_ ? frame_->getOriginalSize() : Size{};
}

// Switching off returns the content size to the frame's; switching on leaves it alone. The scale
// is not touched either way, so a fitted picture needs fitTo() again.
void WidgetImage::setSliced(bool sliced) {
    if (sliced == sliced_) return;
    sliced_ = sliced;
    if (!sliced_ && frame_) setContentSize(frame_->getOriginalSize());
}

void WidgetImage::setFill(float fraction, bool fromRight) {
    // draw() relies on this range: a fraction above 1 would reach past the picture.
    fill_ = std::clamp(fraction, 0.f, 1.f);
    fillFromRight_ = fromRight;
}

void WidgetImage::fitTo(Size box, float zoom) {
    setPosition(box.width * 0.5f, box.height * 0.5f);
    if (sliced_) {
        setContentSize(box);
        setScale(zoom);
        return;
    }
    // A 50 x 20 frame in a 100 x 60 box with zoom 1.1 gets scales 2.2 and 3.3. A side of zero
    // length keeps a ratio of 1 to avoid dividing by zero.
    Size f = getFrameSize();
    float sx = f.width > 0.f ? box.width / f.width : 1.f;
    float sy = f.height > 0.f ? box.height / f.height : 1.f;
    setScale(sx * zoom, sy * zoom);
}

void WidgetImage::addPatch(const AffineTransform& t, Rect dest, float u0, float v0, float u1, float v1,
                           Color4B colour) {
    if (dest.size.width <= 0.f || dest.size.height <= 0.f) return;
    // The picture is a rectangle in the texture, so texture coordinates are
    // an affine function of the picture fractions; this holds for rotated
    // frames too.
    auto uv = [this](float u, float v) {
        // Three corners are enough: the top right follows from the other three, so cornerUV_[2] is
        // not read.
        Vec2 bl = cornerUV_[0], br = cornerUV_[1], tl = cornerUV_[3];
        return bl + (br - bl) * u + (tl - bl) * v;
    };
    // Indices count from the quad's first vertex, so the second quad uses 4, 5, 6 and 4, 6, 7.
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back({t.apply({dest.getMinX(), dest.getMinY()}), colour, uv(u0, v0)});
    vertices_.push_back({t.apply({dest.getMaxX(), dest.getMinY()}), colour, uv(u1, v0)});
    vertices_.push_back({t.apply({dest.getMaxX(), dest.getMaxY()}), colour, uv(u1, v1)});
    vertices_.push_back({t.apply({dest.getMinX(), dest.getMaxY()}), colour, uv(u0, v1)});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void WidgetImage::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!frame_ || getDisplayedOpacity() == 0 || fill_ <= 0.f) return;
    Color4B colour{getDisplayedColor(), getDisplayedOpacity()};
    vertices_.clear();
    indices_.clear();
    Rect trim = frame_->getTrimmedRectInOriginal();
    float tw = trim.size.width, th = trim.size.height;
    if (tw <= 0.f || th <= 0.f) return;

    if (!sliced_) {
        // Cut the original box to the filled window, then keep what of the
        // trimmed picture lies inside it.
        Size orig = frame_->getOriginalSize();
        float shown = orig.width * fill_;
        float wx0 = fillFromRight_ ? orig.width - shown : 0.f;
        float wx1 = wx0 + shown;
        // With an original width of 100, a picture trimmed to 10..90 and a fill of 0.5, the window
        // is 0..50: x runs from 10 to 50 and u from 0 to 0.5. From the right the window is
        // 50..100, giving x 50..90 and u 0.5 to 1.
        float x0 = std::max(trim.getMinX(), wx0), x1 = std::min(trim.getMaxX(), wx1);
        if (x1 > x0)
            addPatch(nodeToWorld, Rect{x0, trim.getMinY(), x1 - x0, th}, (x0 - trim.getMinX()) / tw, 0.f,
                     (x1 - trim.getMinX()) / tw, 1.f, colour);
    } else {
        Size box = getContentSize();
        float width = box.width * fill_, height = box.height;
        float left = fillFromRight_ ? box.width - width : 0.f;
        CapInsets in = insets_;
        if (in.isZero()) in = {tw / 3.f, th / 3.f, tw / 3.f, th / 3.f};
        // Left and bottom are limited first, and right and top get what remains, so the middle
        // never has a negative size. With a picture 30 wide, insets of 20 and 20 become 20 and 10.
        in.left = std::clamp(in.left, 0.f, tw);
        in.right = std::clamp(in.right, 0.f, tw - in.left);
        in.bottom = std::clamp(in.bottom, 0.f, th);
        in.top = std::clamp(in.top, 0.f, th - in.bottom);
        // A box smaller than its corners squeezes the corners alike rather
        // than letting them overlap.
        float sx =
            in.left + in.right > width && in.left + in.right > 0.f ? width / (in.left + in.right) : 1.f;
        float sy =
            in.bottom + in.top > height && in.bottom + in.top > 0.f ? height / (in.bottom + in.top) : 1.f;
        // With insets of 10 and 10 in a width of 15, sx is 0.75 and the edges are 0, 7.5, 7.5 and
        // 15. The middle column is then empty and addPatch() skips it.
        float xs[4] = {left, left + in.left * sx, left + width - in.right * sx, left + width};
        float ys[4] = {0.f, in.bottom * sy, height - in.top * sy, height};
        // Texture fractions use the insets before squeezing, so a squeezed corner still shows its
        // whole piece of the picture.
        float us[4] = {0.f, in.left / tw, 1.f - in.right / tw, 1.f};
        float vs[4] = {0.f, in.bottom / th, 1.f - in.top / th, 1.f};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                addPatch(nodeToWorld, Rect{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                         us[col], vs[row], us[col + 1], vs[row + 1], colour);
    }
    // Happens when the filled window covers only the transparent margin.
    if (indices_.empty()) return;
    renderer.drawTriangles(frame_->getTexture(), vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()), BlendMode::Normal);
}

}  // namespace quill::ui
