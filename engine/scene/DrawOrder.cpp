/*
 * Lists a tree's visible nodes by walking it the way Node::visit does, without drawing.
 */
#include "engine/scene/DrawOrder.h"

namespace quill {

namespace {
void collect(Node* n, std::vector<Node*>& out) {
    if (!n->isVisible()) return;
    n->sortAllChildren();  // as the draw itself does
    const auto& kids = n->getChildren();
    // One index splits the sorted children: with z -1, 0, 2 the first precedes n and the others
    // follow.
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collect(kids[i].get(), out);
    out.push_back(n);
    for (; i < kids.size(); ++i) collect(kids[i].get(), out);
}
}  // namespace

std::vector<Node*> nodesInDrawOrder(Node* root) {
    std::vector<Node*> out;
    if (root) collect(root, out);
    return out;
}

}  // namespace quill
