// A Ref that the expression is about to free must not hand out its raw
// pointer, while one that outlives the expression still may.
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

using quill::Node;
using quill::Ref;

// `Node* n = Node::create();` would keep a pointer to a node the temporary
// frees at the semicolon: it must not compile.
static_assert(!std::is_convertible_v<Ref<Node>&&, Node*>);
static_assert(!std::is_convertible_v<const Ref<Node>&&, Node*>);
static_assert(std::is_convertible_v<Ref<Node>&, Node*>);
static_assert(std::is_convertible_v<const Ref<Node>&, Node*>);

TEST(Ref, aTemporaryPassedToAKeepingCallStaysAliveInItsNewOwner) {
    Ref<Node> parent = Node::create();
    parent->addChild(Node::create(), 0, 7);
    Node* child = parent->getChildByTag(7);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getParent(), parent.get());
    // The parent's hold is the only one left.
    EXPECT_EQ(child->getReferenceCount(), 1);
}
