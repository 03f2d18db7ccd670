#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Types.h"
#include "engine/render/Texture.h"

namespace quill {

// A picture inside a texture: what one sprite shows.
//
// rect is the trimmed picture in texture pixels, origin at the texture's top
// left, with the picture's upright width and height. A rotated frame is
// stored turned a quarter turn clockwise, so in the texture it covers
// rect.size.height pixels across and rect.size.width down from rect.origin.
// originalSize is the picture before trimming, and offset is how far the
// trimmed picture's centre sits from the original's centre, in points with
// y up. See docs/atlas.md.
class SpriteFrame : public RefCounted {
public:
    // The whole texture.
    [[nodiscard]] static Ref<SpriteFrame> create(Ref<Texture> texture);
    // An untrimmed, upright part of the texture.
    [[nodiscard]] static Ref<SpriteFrame> create(Ref<Texture> texture, Rect rect);
    [[nodiscard]] static Ref<SpriteFrame> create(Ref<Texture> texture, Rect rect, bool rotated, Vec2 offset,
                                                 Size originalSize);

    SpriteFrame(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);

    Texture* getTexture() const { return texture_.get(); }
    Rect getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

    // Where the trimmed picture sits inside the original, in points from the
    // bottom left (y up); flipping mirrors the offset with the picture.
    Rect getTrimmedRectInOriginal(bool flipX = false, bool flipY = false) const;
    // Texture coordinates (0..1, from the texture's top left) of the upright
    // picture's corners, bottom-left, bottom-right, top-right, top-left.
    void getCornerUVs(Vec2 out[4], bool flipX = false, bool flipY = false) const;

private:
    Ref<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace quill
