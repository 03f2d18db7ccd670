#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrame.h"

namespace quill {

class Texture;

// A node that shows one sprite frame: a picture from an atlas, a whole image
// file or a part of a texture. Its content size is the frame's original
// (untrimmed) size and its anchor starts at the centre. The displayed colour
// multiplies the picture and the displayed opacity scales its alpha.
//
// Factories that cannot find what they are asked for log one line and return
// null: a failed set-up yields no object, so a typo in a frame name shows up
// at the call that made it. Sprite::create() is the one empty sprite: it has
// no frame, a zero size and draws nothing until it is given one.
class Sprite : public Node {
public:
    [[nodiscard]] static Ref<Sprite> create();
    // An image file through the texture cache ("img/map/1.jpg").
    [[nodiscard]] static Ref<Sprite> create(const std::string& file);
    [[nodiscard]] static Ref<Sprite> createWithSpriteFrameName(const std::string& frameName);
    [[nodiscard]] static Ref<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    [[nodiscard]] static Ref<Sprite> createWithTexture(Ref<Texture> texture);
    [[nodiscard]] static Ref<Sprite> createWithTexture(Ref<Texture> texture, Rect rect, bool rotated = false);

    Sprite();

    // --- what it shows ----------------------------------------------------------
    // Null clears the sprite (it then draws nothing).
    void setSpriteFrame(SpriteFrame* frame);
    // A missing name logs one line and keeps the current frame.
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }
    // The whole texture; null clears the sprite.
    void setTexture(Texture* texture);
    // An image file through the texture cache; a missing file logs and keeps
    // the current picture.
    void setTexture(const std::string& file);
    Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    // A part of the current texture, upright and untrimmed; the content size
    // becomes the rect's size.
    void setTextureRect(Rect rect, bool rotated = false);
    Rect getTextureRect() const { return frame_ ? frame_->getRect() : Rect{}; }

    // Mirrors the picture inside the content box (the trim offset mirrors too).
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    // The four corners (bottom-left, bottom-right, top-right, top-left) in the
    // sprite's own space with their texture coordinates and the displayed
    // colour. False for an empty sprite. Progress bars build on it.
    bool getQuad(Vertex out[4]) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void updateQuad();

    Ref<SpriteFrame> frame_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Normal;
    // Local corners and texture coordinates, rebuilt when the frame or flips change.
    Vec2 pos_[4];
    Vec2 uv_[4];
};

}  // namespace quill
