#pragma once

#include "engine/scene/Node.h"

namespace quill {

// Groups particle systems under one node, so a layer can move, hide or clear
// a family of effects at once. It draws nothing itself and adds no batching:
// each system already draws all its particles in one call.
class ParticleBatchNode : public Node {
public:
    [[nodiscard]] static Ref<ParticleBatchNode> create();
};

}  // namespace quill
