#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace quill {

// A parent for many sprites of one texture. It behaves as a plain node: its
// children draw themselves in the usual order, and the render targets merge
// consecutive draws of one texture into one call, which is what batching
// bought in the first place. Sprites of other textures still draw correctly.
class SpriteBatchNode : public Node {
public:
    // The image through the texture cache; null with one log line when missing.
    // capacity is a hint for how many children to expect.
    [[nodiscard]] static Ref<SpriteBatchNode> create(const std::string& imageFile, int capacity = 29);
    [[nodiscard]] static Ref<SpriteBatchNode> createWithTexture(Texture* texture, int capacity = 29);

    explicit SpriteBatchNode(Texture* texture);

    Texture* getTexture() const { return texture_.get(); }

private:
    Ref<Texture> texture_;
};

}  // namespace quill
