#pragma once

#include "engine/base/RefCounted.h"

namespace quill {

class Node;

// A rigid body attached to a node. The node owns its body; the body keeps a
// plain pointer back, cleared when the node lets it go.
class PhysicsBody : public RefCounted {
public:
    Node* getNode() const { return node_; }

    // Hooks the node calls; game code never does.
    virtual void attachToNode(Node* node) { node_ = node; }
    virtual void detachFromNode() { node_ = nullptr; }
    // The node joined or left the running scene.
    virtual void onNodeEnter() {}
    virtual void onNodeExit() {}

protected:
    Node* node_ = nullptr;
};

}  // namespace quill
