/*
 * Answers questions about a touching pair by asking the two shapes each time, so bodies, nodes and
 * contact-test values are current ones, not copies taken when the contact began. Point and normal
 * are stored at construction. Nodes are reached through shape and body, giving null where a shape
 * has no body.
 */
#include "engine/physics/PhysicsContact.h"

#include <utility>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"

namespace quill {

PhysicsContact::PhysicsContact(PhysicsShape* a, PhysicsShape* b, Vec2 point, Vec2 normal)
    : shapeA_(a), shapeB_(b), point_(point), normal_(normal) {}

PhysicsBody* PhysicsContact::getBodyA() const {
    return shapeA_->getBody();
}
PhysicsBody* PhysicsContact::getBodyB() const {
    return shapeB_->getBody();
}

Node* PhysicsContact::getNodeA() const {
    PhysicsBody* b = getBodyA();
    return b ? b->getNode() : nullptr;
}

Node* PhysicsContact::getNodeB() const {
    PhysicsBody* b = getBodyB();
    return b ? b->getNode() : nullptr;
}

std::int32_t PhysicsContact::getContactTestValueA() const {
    return shapeA_->getContactTestValue();
}
std::int32_t PhysicsContact::getContactTestValueB() const {
    return shapeB_->getContactTestValue();
}

bool PhysicsContact::isBetween(std::int32_t a, std::int32_t b) const {
    std::int32_t va = getContactTestValueA(), vb = getContactTestValueB();
    return (va == a && vb == b) || (va == b && vb == a);
}

bool PhysicsContact::involves(std::int32_t value) const {
    return getContactTestValueA() == value || getContactTestValueB() == value;
}

// Values are tested in A, B order, so two equal values cause no swap. Swapping the shapes must
// also negate the normal, or it would stop pointing from A to B.
bool PhysicsContact::putFirst(std::int32_t value) {
    if (getContactTestValueA() == value) return true;
    if (getContactTestValueB() != value) return false;
    std::swap(shapeA_, shapeB_);
    normal_ = -normal_;
    return true;
}

}  // namespace quill
