/*
 * Creates a plain node that holds a reference to one texture, refusing a null one in its
 * factories.
 */
#include "engine/sprites/SpriteBatchNode.h"

#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"

namespace quill {

Ref<SpriteBatchNode> SpriteBatchNode::create(const std::string& imageFile, int capacity) {
    Texture* tex = TextureCache::getInstance()->addImage(imageFile);
    if (!tex) return nullptr;  // the cache logged why
    return createWithTexture(tex, capacity);
}

// The capacity is accepted but has no effect: children are neither preallocated nor limited by it.
Ref<SpriteBatchNode> SpriteBatchNode::createWithTexture(Texture* texture, int /*capacity*/) {
    if (!texture) {
        log("sprite batch: created with a null texture");
        return nullptr;
    }
    return makeRef<SpriteBatchNode>(texture);
}

SpriteBatchNode::SpriteBatchNode(Texture* texture) : texture_(texture) {}

}  // namespace quill
