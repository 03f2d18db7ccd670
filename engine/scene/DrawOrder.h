#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace quill {

// The nodes a draw of root shows, in the order they are drawn, bottom first:
// a node's children at negative z-order, the node, then its other children.
// A hidden node and everything under it are not drawn and not listed, so a
// node listed here is visible together with all its ancestors up to root.
//
// A snapshot: the pointers are valid while nothing is removed from the tree.
std::vector<Node*> nodesInDrawOrder(Node* root);

}  // namespace quill
