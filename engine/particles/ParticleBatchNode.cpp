/*
 * Creates the plain grouping node as a counted reference.
 */
#include "engine/particles/ParticleBatchNode.h"

namespace quill {

Ref<ParticleBatchNode> ParticleBatchNode::create() {
    return makeRef<ParticleBatchNode>();
}

}  // namespace quill
