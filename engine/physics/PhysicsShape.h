#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Types.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpShape;

namespace quill {

class PhysicsBody;

// One piece of a body's outline: a circle, a segment or an edge box (a
// rectangle of four segments). Geometry is in points relative to the body's
// origin, which sits on its node's position.
//
// Contacts: a shape with a contact-test value takes part in the world's
// contact handler, which reads the values to tell what touched what. A shape
// without one (the default) reports nothing and simply collides. Category and
// collision masks decide whether two shapes meet at all: they collide when
// each one's category is in the other's collision mask.
class PhysicsShape : public RefCounted {
public:
    enum class Type : std::uint8_t { Circle, Segment, EdgeBox };

    [[nodiscard]] static Ref<PhysicsShape> createCircle(float radius, const PhysicsMaterial& material = {},
                                                        Vec2 offset = {});
    // Thickness is the full width of the segment; 0 is a line.
    [[nodiscard]] static Ref<PhysicsShape> createSegment(Vec2 a, Vec2 b, const PhysicsMaterial& material = {},
                                                         float thickness = 1.f);
    // A hollow rectangle of the given outer size, centred on offset.
    [[nodiscard]] static Ref<PhysicsShape> createEdgeBox(Size size, const PhysicsMaterial& material = {},
                                                         float thickness = 1.f, Vec2 offset = {});

    explicit PhysicsShape(Type type);
    ~PhysicsShape() override;

    Type getType() const { return type_; }
    // The body this shape belongs to, or null before it is added to one.
    PhysicsBody* getBody() const { return body_; }

    // --- geometry (fixed at creation) -------------------------------------------
    float getRadius() const { return radius_; }  // circles
    Vec2 getOffset() const { return offset_; }   // circles and edge boxes
    Vec2 getPointA() const { return a_; }        // segments
    Vec2 getPointB() const { return b_; }
    float getThickness() const { return thickness_; }  // segments and edge boxes
    Size getSize() const { return size_; }             // edge boxes
    float getArea() const;

    // --- material -----------------------------------------------------------------
    void setMaterial(const PhysicsMaterial& material);
    const PhysicsMaterial& getMaterial() const { return material_; }
    void setDensity(float density);
    void setRestitution(float restitution);
    void setFriction(float friction);
    float getMass() const { return material_.density * getArea(); }

    // --- contacts and filtering -----------------------------------------------------
    void setContactTestValue(std::int32_t value);
    // The shape goes back to reporting no contacts; it still collides.
    void clearContactTestValue() { reportsContacts_ = false; }
    bool reportsContacts() const { return reportsContacts_; }
    // Meaningful only while reportsContacts() is true.
    std::int32_t getContactTestValue() const { return contactTestValue_; }

    void setCategoryMask(std::uint32_t mask);
    std::uint32_t getCategoryMask() const { return categoryMask_; }
    void setCollisionMask(std::uint32_t mask);
    std::uint32_t getCollisionMask() const { return collisionMask_; }

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;

    // The simulation pieces exist only while the shape belongs to a body:
    // a circle or segment is one, an edge box four.
    void buildPieces(PhysicsBody* body);
    void destroyPieces();
    void applyMaterial();
    void applyFilter();
    const std::vector<cpShape*>& pieces() const { return pieces_; }

    Type type_;
    PhysicsBody* body_ = nullptr;
    float radius_ = 0.f;
    Vec2 offset_;
    Vec2 a_, b_;
    float thickness_ = 0.f;
    Size size_;
    PhysicsMaterial material_;
    bool reportsContacts_ = false;
    std::int32_t contactTestValue_ = 0;
    std::uint32_t categoryMask_ = 0xFFFFFFFFu;
    std::uint32_t collisionMask_ = 0xFFFFFFFFu;
    std::vector<cpShape*> pieces_;
};

}  // namespace quill
