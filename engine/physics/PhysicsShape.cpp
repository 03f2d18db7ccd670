/*
 * Holds the settings of a collision shape and mirrors them into Chipmunk pieces while the shape
 * has a body. The factories replace unusable numbers with logged defaults and store the result
 * without touching the simulation. buildPieces later creates the pieces on the body's cpBody and
 * pushes material and filter into them. Setters store first and then push, so a change made before
 * there are pieces is kept and reaches them when they are built.
 */
#include "engine/physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "engine/platform/Log.h"

namespace quill {

namespace {

cpVect toCp(Vec2 v) {
    return cpv(v.x, v.y);
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Material values out of range are clamped, not refused: a shape always has a
// usable material.
PhysicsMaterial checked(const PhysicsMaterial& m) {
    // Work on a copy so the log can print the rejected number. Only the lower bound and finiteness
    // are enforced: a restitution of 1.5 passes, while infinity becomes 0, not some maximum.
    PhysicsMaterial out = m;
    if (!std::isfinite(out.density) || out.density < 0.f) {
        log("physics: density %g is not a finite number >= 0; using 0", static_cast<double>(m.density));
        out.density = 0.f;
    }
    if (!std::isfinite(out.restitution) || out.restitution < 0.f) {
        log("physics: restitution %g is not a finite number >= 0; using 0",
            static_cast<double>(m.restitution));
        out.restitution = 0.f;
    }
    if (!std::isfinite(out.friction) || out.friction < 0.f) {
        log("physics: friction %g is not a finite number >= 0; using 0", static_cast<double>(m.friction));
        out.friction = 0.f;
    }
    return out;
}

float checkedThickness(float thickness) {
    if (std::isfinite(thickness) && thickness >= 0.f) return thickness;
    log("physics: segment thickness %g is not a finite number >= 0; using 0", static_cast<double>(thickness));
    return 0.f;
}

Vec2 checkedPoint(Vec2 p, const char* what) {
    if (finite(p)) return p;
    log("physics: %s (%g, %g) is not finite; using (0, 0)", what, static_cast<double>(p.x),
        static_cast<double>(p.y));
    return {};
}

}  // namespace

Ref<PhysicsShape> PhysicsShape::createCircle(float radius, const PhysicsMaterial& material, Vec2 offset) {
    Ref<PhysicsShape> s = makeRef<PhysicsShape>(Type::Circle);
    // The finiteness test is needed besides the comparison, because NaN <= 0 is false and would
    // slip through. Zero is refused here, unlike a segment's thickness.
    if (!std::isfinite(radius) || radius <= 0.f) {
        log("physics: circle radius %g is not a positive number; using 1", static_cast<double>(radius));
        radius = 1.f;
    }
    s->radius_ = radius;
    s->offset_ = checkedPoint(offset, "circle offset");
    s->material_ = checked(material);
    return s;
}

Ref<PhysicsShape> PhysicsShape::createSegment(Vec2 a, Vec2 b, const PhysicsMaterial& material,
                                              float thickness) {
    Ref<PhysicsShape> s = makeRef<PhysicsShape>(Type::Segment);
    s->a_ = checkedPoint(a, "segment end");
    s->b_ = checkedPoint(b, "segment end");
    s->thickness_ = checkedThickness(thickness);
    s->material_ = checked(material);
    return s;
}

Ref<PhysicsShape> PhysicsShape::createEdgeBox(Size size, const PhysicsMaterial& material, float thickness,
                                              Vec2 offset) {
    Ref<PhysicsShape> s = makeRef<PhysicsShape>(Type::EdgeBox);
    // One bad side replaces both: 10 x -5 becomes 1 x 1, not 10 x 1.
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width <= 0.f ||
        size.height <= 0.f) {
        log("physics: edge box size %g x %g is not positive; using 1 x 1", static_cast<double>(size.width),
            static_cast<double>(size.height));
        size = {1.f, 1.f};
    }
    s->size_ = size;
    s->offset_ = checkedPoint(offset, "edge box offset");
    s->thickness_ = checkedThickness(thickness);
    s->material_ = checked(material);
    return s;
}

PhysicsShape::PhysicsShape(Type type) : type_(type) {}

PhysicsShape::~PhysicsShape() {
    destroyPieces();
}

// Chipmunk takes a radius, so thickness is halved first. A 10 x 20 edge box of thickness 2 has r =
// 1 and an area of 120 + 4π, about 132.6. At thickness 0 segments and edge boxes have no area and
// add no mass.
float PhysicsShape::getArea() const {
    float r = thickness_ * 0.5f;
    switch (type_) {
        case Type::Circle:
            return static_cast<float>(cpAreaForCircle(0.0, radius_));
        case Type::Segment:
            return static_cast<float>(cpAreaForSegment(toCp(a_), toCp(b_), r));
        case Type::EdgeBox: {
            // Four segments; their round ends overlap at the corners, which a
            // mass estimate can ignore.
            double w = size_.width, h = size_.height;
            return static_cast<float>(2.0 * cpAreaForSegment(cpv(0, 0), cpv(w, 0), r) +
                                      2.0 * cpAreaForSegment(cpv(0, 0), cpv(0, h), r));
        }
    }
    return 0.f;
}

void PhysicsShape::setMaterial(const PhysicsMaterial& material) {
    float oldDensity = material_.density;
    material_ = checked(material);
    applyMaterial();
    // Compares with the checked density, so going from 0 to -1 recomputes nothing. The body sums
    // its mass from its shapes, so material_ must already hold the new value.
    if (body_ && oldDensity != material_.density) body_->applyMass();
}

void PhysicsShape::setDensity(float density) {
    PhysicsMaterial m = material_;
    m.density = density;
    setMaterial(m);
}

void PhysicsShape::setRestitution(float restitution) {
    PhysicsMaterial m = material_;
    m.restitution = restitution;
    setMaterial(m);
}

void PhysicsShape::setFriction(float friction) {
    PhysicsMaterial m = material_;
    m.friction = friction;
    setMaterial(m);
}

void PhysicsShape::setContactTestValue(std::int32_t value) {
    contactTestValue_ = value;
    // A separate flag marks the shape as reporting, which leaves every integer, 0 included, usable
    // as a value. Nothing is pushed to the pieces: the world reads both fields from the shape when
    // a contact begins.
    reportsContacts_ = true;
}

void PhysicsShape::setCategoryMask(std::uint32_t mask) {
    categoryMask_ = mask;
    applyFilter();
}

void PhysicsShape::setCollisionMask(std::uint32_t mask) {
    collisionMask_ = mask;
    applyFilter();
}

void PhysicsShape::buildPieces(PhysicsBody* body) {
    // Must come before body_ is set, since it also clears that pointer.
    destroyPieces();
    body_ = body;
    cpBody* cb = body->body_;
    // Pieces carry no mass of their own: the body sets its mass from the
    // shapes' density and area, so adding or removing pieces in the
    // simulation never changes it behind our back.
    switch (type_) {
        case Type::Circle:
            pieces_.push_back(cpCircleShapeNew(cb, radius_, toCp(offset_)));
            break;
        case Type::Segment:
            pieces_.push_back(cpSegmentShapeNew(cb, toCp(a_), toCp(b_), thickness_ * 0.5));
            break;
        case Type::EdgeBox: {
            double hw = size_.width * 0.5, hh = size_.height * 0.5;
            cpVect o = toCp(offset_);
            cpVect corners[4] = {cpv(o.x - hw, o.y - hh), cpv(o.x + hw, o.y - hh), cpv(o.x + hw, o.y + hh),
                                 cpv(o.x - hw, o.y + hh)};
            for (int i = 0; i < 4; ++i) {
                cpVect a = corners[i], b = corners[(i + 1) % 4];
                cpShape* seg = cpSegmentShapeNew(cb, a, b, thickness_ * 0.5);
                // Neighbours keep a ball sliding along one wall from catching on the next.
                cpSegmentShapeSetNeighbors(seg, corners[(i + 3) % 4], corners[(i + 2) % 4]);
                pieces_.push_back(seg);
            }
            break;
        }
    }
    // The world's contact callbacks receive bare cpShapes and find their way back to this object
    // through the user data.
    for (cpShape* p : pieces_) cpShapeSetUserData(p, this);
    applyMaterial();
    applyFilter();
}

void PhysicsShape::destroyPieces() {
    // cpShapeFree does not take a piece out of a space, so the pieces must have left the
    // simulation before this runs.
    for (cpShape* p : pieces_) cpShapeFree(p);
    pieces_.clear();
    body_ = nullptr;
}

void PhysicsShape::applyMaterial() {
    for (cpShape* p : pieces_) {
        cpShapeSetElasticity(p, material_.restitution);
        cpShapeSetFriction(p, material_.friction);
    }
}

void PhysicsShape::applyFilter() {
    // With no group set, the two masks alone decide which shapes meet.
    cpShapeFilter filter = cpShapeFilterNew(CP_NO_GROUP, categoryMask_, collisionMask_);
    for (cpShape* p : pieces_) cpShapeSetFilter(p, filter);
}

}  // namespace quill
