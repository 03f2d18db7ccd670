#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/scene/Node.h"

namespace quill {

namespace {

// A body with gravity off still integrates its velocity (damping and
// contacts), just without the world's pull.
void velocityWithoutGravity(cpBody* body, cpVect, cpFloat damping, cpFloat dt) {
    cpBodyUpdateVelocity(body, cpvzero, damping, dt);
}

// The node's position point in world space.
Vec2 worldPositionOf(const Node* node) {
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

Ref<PhysicsBody> PhysicsBody::create(PhysicsWorld* world) {
    if (!world) log("physics: body created without a world; it will never be simulated");
    return makeRef<PhysicsBody>(world);
}

Ref<PhysicsBody> PhysicsBody::createCircle(PhysicsWorld* world, float radius, const PhysicsMaterial& material,
                                           Vec2 offset) {
    Ref<PhysicsBody> b = create(world);
    b->addShape(PhysicsShape::createCircle(radius, material, offset));
    return b;
}

Ref<PhysicsBody> PhysicsBody::createEdgeSegment(PhysicsWorld* world, Vec2 a, Vec2 b,
                                                const PhysicsMaterial& material, float thickness) {
    Ref<PhysicsBody> body = create(world);
    body->setDynamic(false);
    body->addShape(PhysicsShape::createSegment(a, b, material, thickness));
    return body;
}

Ref<PhysicsBody> PhysicsBody::createEdgeBox(PhysicsWorld* world, Size size, const PhysicsMaterial& material,
                                            float thickness, Vec2 offset) {
    Ref<PhysicsBody> body = create(world);
    body->setDynamic(false);
    body->addShape(PhysicsShape::createEdgeBox(size, material, thickness, offset));
    return body;
}

PhysicsBody::PhysicsBody(PhysicsWorld* world) : world_(world) {
    // Mass and moment are placeholders until shapes arrive; the infinite
    // moment is what keeps bodies from turning.
    body_ = cpBodyNew(1.0, INFINITY);
    cpBodySetUserData(body_, this);
    if (world_) world_->registerBody(this);
}

PhysicsBody::~PhysicsBody() {
    dying_ = true;
    if (world_) {
        if (simulated_) {
            if (world_->isSpaceLocked()) {
                // Cannot happen through the node hooks (the node's handle keeps
                // the body alive until it has left); removing now would corrupt
                // the step in progress.
                log("physics: a body was destroyed during a step while still simulated");
            }
            leaveSimulation();
        }
        world_->unregisterBody(this);
    }
    for (auto& s : shapes_) s->destroyPieces();
    cpBodyFree(body_);
}

PhysicsShape* PhysicsBody::addShape(Ref<PhysicsShape> shape) {
    if (!shape) {
        log("physics: cannot add a null shape to a body");
        return nullptr;
    }
    if (shape->getBody()) {
        log("physics: a shape already belongs to a body; not adding it to another");
        return nullptr;
    }
    shape->buildPieces(this);
    shapes_.push_back(shape);
    applyMass();
    if (simulated_) syncState();  // the new pieces join the simulation
    return shape.get();
}

// --- motion --------------------------------------------------------------------------

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic == dynamic_) return;
    dynamic_ = dynamic;
    syncState();
}

void PhysicsBody::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    syncState();
}

void PhysicsBody::setGravityEnabled(bool enabled) {
    gravityEnabled_ = enabled;
    cpBodySetVelocityUpdateFunc(body_, enabled ? cpBodyUpdateVelocity : velocityWithoutGravity);
}

void PhysicsBody::setVelocity(Vec2 velocity) {
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
        log("physics: velocity (%g, %g) is not finite; ignored", static_cast<double>(velocity.x),
            static_cast<double>(velocity.y));
        return;
    }
    if (!dynamic_) {
        // A static body with a velocity would not move but would push what
        // touches it, like a conveyor: not what anyone setting it means.
        log("physics: velocity set on a static body; ignored");
        return;
    }
    cpBodySetVelocity(body_, cpv(velocity.x, velocity.y));
}

Vec2 PhysicsBody::getVelocity() const {
    if (!dynamic_) return {};
    cpVect v = cpBodyGetVelocity(body_);
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

Vec2 PhysicsBody::getPosition() const {
    cpVect p = cpBodyGetPosition(body_);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

float PhysicsBody::getMass() const {
    return dynamic_ && cpBodyGetType(body_) == CP_BODY_TYPE_DYNAMIC ? static_cast<float>(cpBodyGetMass(body_))
                                                                    : 0.f;
}

void PhysicsBody::applyMass() {
    if (cpBodyGetType(body_) != CP_BODY_TYPE_DYNAMIC) return;
    double mass = 0.0;
    for (auto& s : shapes_) mass += s->getMass();
    if (!(mass > 0.0) || !std::isfinite(mass)) {
        // The simulation cannot move a massless body; give it a token mass.
        if (!shapes_.empty() && !warnedMass_) {
            log("physics: dynamic body has no mass (density or area is 0); using mass 1");
            warnedMass_ = true;
        }
        mass = 1.0;
    }
    cpBodySetMass(body_, mass);
    cpBodySetMoment(body_, INFINITY);
}

// --- contacts ------------------------------------------------------------------------

void PhysicsBody::setContactTestValue(std::int32_t value) {
    for (auto& s : shapes_) s->setContactTestValue(value);
}

void PhysicsBody::clearContactTestValue() {
    for (auto& s : shapes_) s->clearContactTestValue();
}

void PhysicsBody::setCategoryMask(std::uint32_t mask) {
    for (auto& s : shapes_) s->setCategoryMask(mask);
}

void PhysicsBody::setCollisionMask(std::uint32_t mask) {
    for (auto& s : shapes_) s->setCollisionMask(mask);
}

// --- node hooks ------------------------------------------------------------------------

void PhysicsBody::attachToNode(Node* node) {
    if (node_ && node_ != node)
        log("physics: a body was given to a second node while still on another; it follows the new one");
    node_ = node;
    syncState();
}

void PhysicsBody::detachFromNode() {
    // Cleared first: the node may be in its destructor, and end notices
    // sent while the body leaves must not hand it out.
    node_ = nullptr;
    syncState();
}

void PhysicsBody::onNodeEnter() {
    syncState();
}

void PhysicsBody::onNodeExit() {
    syncState();
}

// --- simulation membership ----------------------------------------------------------------

bool PhysicsBody::wantsSimulation() const {
    return world_ && !dying_ && enabled_ && node_ && node_->isRunning();
}

void PhysicsBody::syncState() {
    if (dying_) return;
    if (world_ && world_->isSpaceLocked()) {
        world_->deferSync(this);
        return;
    }
    if (syncing_) {
        // Called again from a contact notice while leaving: the outer call
        // repeats once it is done.
        resync_ = true;
        return;
    }
    // A notice sent while shapes leave may drop the node's handle on us.
    Ref<PhysicsBody> keepAlive(getReferenceCount() > 0 ? this : nullptr);
    syncing_ = true;
    do {
        resync_ = false;
        applyState();
    } while (resync_ && !dying_);
    syncing_ = false;
}

void PhysicsBody::applyState() {
    cpBodyType type = dynamic_ ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC;
    if (cpBodyGetType(body_) != type) {
        cpBodySetType(body_, type);
        applyMass();
    }
    if (!world_) return;
    cpSpace* space = world_->space_;
    if (!wantsSimulation()) {
        leaveSimulation();
        return;
    }
    if (!cpSpaceContainsBody(space, body_)) {
        Vec2 p = worldPositionOf(node_);
        cpBodySetPosition(body_, cpv(p.x, p.y));
        lastSynced_ = p;
        cpSpaceAddBody(space, body_);
        simulated_ = true;
        world_->addActive(this);
    }
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        Ref<PhysicsShape> s = shapes_[i];
        for (cpShape* p : s->pieces())
            if (!cpSpaceContainsShape(space, p)) cpSpaceAddShape(space, p);
    }
}

void PhysicsBody::leaveSimulation() {
    if (!world_) return;
    cpSpace* space = world_->space_;
    // Removing a piece may send end notices whose handlers change this body;
    // index loops and a fresh check of each piece stay valid through that.
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        Ref<PhysicsShape> s = shapes_[i];
        for (std::size_t k = 0; k < s->pieces().size(); ++k) {
            cpShape* p = s->pieces()[k];
            if (cpSpaceContainsShape(space, p)) cpSpaceRemoveShape(space, p);
        }
    }
    if (cpSpaceContainsBody(space, body_)) cpSpaceRemoveBody(space, body_);
    if (simulated_) {
        simulated_ = false;
        world_->removeActive(this);
    }
}

void PhysicsBody::moveTo(Vec2 worldPosition, bool reindex) {
    lastSynced_ = worldPosition;
    cpBodySetPosition(body_, cpv(worldPosition.x, worldPosition.y));
    // Static shapes sit in an index that only moves when told to.
    if (reindex && !dynamic_ && world_ && cpSpaceContainsBody(world_->space_, body_))
        cpSpaceReindexShapesForBody(world_->space_, body_);
}

void PhysicsBody::onWorldDestroyed() {
    leaveSimulation();
    world_ = nullptr;
}

}  // namespace quill
