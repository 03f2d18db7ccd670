/*
 * Turns frames, textures and image files into a textured quad. The factories and texture setters
 * wrap what they are given in a SpriteFrame and pass it to setSpriteFrame, which sets the content
 * size and has updateQuad cache the local corners and texture coordinates. Drawing reads that
 * cache but takes colour and opacity afresh, so changing those needs no rebuild.
 */
#include "engine/sprites/Sprite.h"

#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace quill {

namespace {
Ref<Sprite> withFrame(Ref<SpriteFrame> frame) {
    Ref<Sprite> s = makeRef<Sprite>();
    s->setSpriteFrame(frame);
    return s;
}
}  // namespace

Ref<Sprite> Sprite::create() {
    return makeRef<Sprite>();
}

Ref<Sprite> Sprite::create(const std::string& file) {
    Texture* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return nullptr;  // the cache logged why
    return createWithTexture(tex);
}

Ref<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("sprite: no sprite frame named %s", frameName.c_str());
        return nullptr;
    }
    return withFrame(frame);
}

Ref<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("sprite: created with a null sprite frame");
        return nullptr;
    }
    return withFrame(frame);
}

Ref<Sprite> Sprite::createWithTexture(Ref<Texture> texture) {
    if (!texture) {
        log("sprite: created with a null texture");
        return nullptr;
    }
    return withFrame(SpriteFrame::create(texture));
}

Ref<Sprite> Sprite::createWithTexture(Ref<Texture> texture, Rect rect, bool rotated) {
    if (!texture) {
        log("sprite: created with a null texture");
        return nullptr;
    }
    return withFrame(SpriteFrame::create(texture, rect, rotated, Vec2{}, rect.size));
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == frame_.get()) return;
    // The sprite takes its own reference here, which lets callers pass the raw pointer of a
    // temporary Ref.
    frame_ = frame;
    // Null gives a zero size. updateQuad then returns early and leaves the old corners in place,
    // but draw and getQuad test frame_ before reading them.
    setContentSize(frame ? frame->getOriginalSize() : Size{});
    updateQuad();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("sprite: no sprite frame named %s", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
        return;
    }
    // Keeps a frame that already spans the texture upright. A 64x64 part of a 256x256 texture
    // fails the size test and is replaced by a whole-texture frame.
    if (frame_ && frame_->getTexture() == texture && frame_->getRect().size == texture->getContentSize() &&
        !frame_->isRotated())
        return;
    setSpriteFrame(SpriteFrame::create(texture).get());
}

void Sprite::setTexture(const std::string& file) {
    Texture* tex = TextureCache::getInstance()->addImage(file);
    if (tex) setTexture(tex);
}

void Sprite::setTextureRect(Rect rect, bool rotated) {
    Texture* tex = getTexture();
    if (!tex) {
        log("sprite: setTextureRect on a sprite without a texture");
        return;
    }
    // The new frame references the texture before the old frame is released, so tex survives even
    // if the old frame was its last holder. Passing rect.size as the original size with no offset
    // makes the picture fill the content box.
    setSpriteFrame(SpriteFrame::create(tex, rect, rotated, Vec2{}, rect.size).get());
}

void Sprite::setFlippedX(bool flipped) {
    if (flipX_ == flipped) return;
    flipX_ = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
    if (flipY_ == flipped) return;
    flipY_ = flipped;
    updateQuad();
}

void Sprite::updateQuad() {
    if (!frame_) return;
    // Both arrays must use the same corner order. A flip moves the trimmed box and swaps texture
    // coordinates, while the corners keep their order, so the triangles keep their winding.
    Rect r = frame_->getTrimmedRectInOriginal(flipX_, flipY_);
    pos_[0] = {r.getMinX(), r.getMinY()};
    pos_[1] = {r.getMaxX(), r.getMinY()};
    pos_[2] = {r.getMaxX(), r.getMaxY()};
    pos_[3] = {r.getMinX(), r.getMaxY()};
    frame_->getCornerUVs(uv_, flipX_, flipY_);
}

bool Sprite::getQuad(Vertex out[4]) const {
    if (!frame_) return false;
    Color4B c{getDisplayedColor(), getDisplayedOpacity()};
    // Corners stay in local space here, unlike in draw, so the caller applies the transform.
    for (int i = 0; i < 4; ++i) out[i] = Vertex{pos_[i], c, uv_[i]};
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!frame_ || getDisplayedOpacity() == 0) return;
    Color4B c{getDisplayedColor(), getDisplayedOpacity()};
    Vertex v[4];
    // The node transform is applied per vertex, so the renderer receives no matrix with the
    // triangles.
    for (int i = 0; i < 4; ++i) v[i] = Vertex{nodeToWorld.apply(pos_[i]), c, uv_[i]};
    // Two triangles share the diagonal from bottom-left to top-right.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(frame_->getTexture(), v, 4, kIndices, 6, blend_);
}

}  // namespace quill
