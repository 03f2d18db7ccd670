/*
 * Describes a picture's place in a texture and answers where its quad goes and which texels it
 * shows. Both geometry methods return values for the same upright corners, so a caller must give
 * them the same flips. The create overloads return null without a texture.
 */
#include "engine/sprites/SpriteFrame.h"

namespace quill {

Ref<SpriteFrame> SpriteFrame::create(Ref<Texture> texture) {
    if (!texture) return nullptr;
    Size s = texture->getContentSize();
    return makeRef<SpriteFrame>(texture, Rect{0.f, 0.f, s.width, s.height}, false, Vec2{}, s);
}

Ref<SpriteFrame> SpriteFrame::create(Ref<Texture> texture, Rect rect) {
    if (!texture) return nullptr;
    return makeRef<SpriteFrame>(texture, rect, false, Vec2{}, rect.size);
}

Ref<SpriteFrame> SpriteFrame::create(Ref<Texture> texture, Rect rect, bool rotated, Vec2 offset,
                                     Size originalSize) {
    if (!texture) return nullptr;
    return makeRef<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame::SpriteFrame(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize)
    : texture_(texture), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize) {}

Rect SpriteFrame::getTrimmedRectInOriginal(bool flipX, bool flipY) const {
    float w = rect_.size.width, h = rect_.size.height;
    float ox = flipX ? -offset_.x : offset_.x;
    float oy = flipY ? -offset_.y : offset_.y;
    // Centres the trimmed box, then shifts it. A 60x40 picture from a 100x80 original with offset
    // (10, -5) starts at (20 + 10, 20 - 5) = (30, 15); flipped in x it starts at (10, 15).
    return {(originalSize_.width - w) * 0.5f + ox, (originalSize_.height - h) * 0.5f + oy, w, h};
}

void SpriteFrame::getCornerUVs(Vec2 out[4], bool flipX, bool flipY) const {
    float tw = texture_ ? static_cast<float>(texture_->getPixelsWide()) : 1.f;
    float th = texture_ ? static_cast<float>(texture_->getPixelsHigh()) : 1.f;
    // Avoids dividing by zero for a texture without pixels.
    if (tw <= 0.f) tw = 1.f;
    if (th <= 0.f) th = 1.f;
    float w = rect_.size.width, h = rect_.size.height;
    // Corners of the upright picture in its own pixels (u right, v down):
    // bottom-left, bottom-right, top-right, top-left.
    Vec2 corner[4] = {{0.f, h}, {w, h}, {w, 0.f}, {0.f, 0.f}};
    for (int i = 0; i < 4; ++i) {
        // Flipping comes before the turn, so it follows the upright picture's axes even in a
        // rotated frame. For a rotated rect at (10, 20), 30 wide and 50 high, the unflipped
        // top-left corner maps to (60, 20) and the bottom-left to (10, 20).
        float u = flipX ? w - corner[i].x : corner[i].x;
        float v = flipY ? h - corner[i].y : corner[i].y;
        // Turned clockwise in the texture: the picture's top edge runs down
        // the region's right side, its left edge along the region's top.
        Vec2 px = rotated_ ? Vec2{rect_.origin.x + h - v, rect_.origin.y + u}
                           : Vec2{rect_.origin.x + u, rect_.origin.y + v};
        out[i] = {px.x / tw, px.y / th};
    }
}

}  // namespace quill
