#pragma once

#include <cstdint>

#include "engine/base/Types.h"

namespace quill {

class Node;
class PhysicsBody;
class PhysicsShape;

// What the world's contact handlers are told about two shapes that began or
// stopped touching. Both shapes report contacts (they carry contact-test
// values). Which one is A is arbitrary: use putFirst or isBetween to read
// the pair. Nodes are set whenever a body is still attached to one; an end
// notice sent as a node leaves the scene names it, no longer running.
class PhysicsContact {
public:
    PhysicsContact(PhysicsShape* a, PhysicsShape* b, Vec2 point, Vec2 normal);

    PhysicsShape* getShapeA() const { return shapeA_; }
    PhysicsShape* getShapeB() const { return shapeB_; }
    PhysicsBody* getBodyA() const;
    PhysicsBody* getBodyB() const;
    Node* getNodeA() const;
    Node* getNodeB() const;
    std::int32_t getContactTestValueA() const;
    std::int32_t getContactTestValueB() const;

    // Where the shapes first touched, in world space, and the direction from
    // A towards B. Zero in end notices.
    Vec2 getPoint() const { return point_; }
    Vec2 getNormal() const { return normal_; }

    // True when the two values are a and b, in either order.
    bool isBetween(std::int32_t a, std::int32_t b) const;
    bool involves(std::int32_t value) const;
    // Makes A the shape carrying value when one does (A first if both do);
    // false when neither does.
    bool putFirst(std::int32_t value);

private:
    PhysicsShape* shapeA_;
    PhysicsShape* shapeB_;
    Vec2 point_;
    Vec2 normal_;
};

}  // namespace quill
