#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace quill {

namespace {

Vec2 toVec2(cpVect v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

// Marks an arbiter whose begin notice reached the handler, so its end
// notice does too (and only then).
void* const kNotified = reinterpret_cast<void*>(1);

// World transforms of the parent most recently asked about. Bodies of one
// layer usually come one after another, so one entry saves most of the
// walks up the tree.
class ParentTransformCache {
public:
    Vec2 toWorld(const Node* node) {
        const Node* parent = node->getParent();
        if (!parent) return node->getPosition();
        load(parent);
        return toWorld_.apply(node->getPosition());
    }
    Vec2 toParent(const Node* node, Vec2 world) {
        const Node* parent = node->getParent();
        if (!parent) return world;
        load(parent);
        return toParent_.apply(world);
    }
    void invalidate() { parent_ = nullptr; }

private:
    void load(const Node* parent) {
        if (parent == parent_) return;
        parent_ = parent;
        toWorld_ = parent->getNodeToWorldTransform();
        toParent_ = toWorld_.inverse();
    }
    const Node* parent_ = nullptr;
    AffineTransform toWorld_, toParent_;
};

}  // namespace

struct PhysicsWorld::Callbacks {
    static cpBool begin(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        return static_cast<PhysicsWorld*>(data)->dispatchBegin(arbiter) ? cpTrue : cpFalse;
    }
    static void separate(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        static_cast<PhysicsWorld*>(data)->dispatchEnd(arbiter);
    }
    static void postStep(cpSpace*, void*, void* data) { static_cast<PhysicsWorld*>(data)->flushDeferred(); }
};

Ref<PhysicsWorld> PhysicsWorld::create(Vec2 gravity) {
    Ref<PhysicsWorld> w = makeRef<PhysicsWorld>();
    w->setGravity(gravity);
    return w;
}

PhysicsWorld::PhysicsWorld() {
    space_ = cpSpaceNew();
    cpCollisionHandler* h = cpSpaceAddDefaultCollisionHandler(space_);
    h->beginFunc = &Callbacks::begin;
    h->separateFunc = &Callbacks::separate;
    h->userData = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (stepping_) log("physics: a world was destroyed inside its own step");
    // No notices while tearing down: the handlers' owners may be half gone.
    destroying_ = true;
    beginHandler_ = nullptr;
    endHandler_ = nullptr;
    while (!bodies_.empty()) {
        PhysicsBody* b = bodies_.back();
        bodies_.pop_back();
        b->onWorldDestroyed();
    }
    active_.clear();
    for (auto& b : deferred_) b->queued_ = false;
    deferred_.clear();
    cpSpaceFree(space_);
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        log("physics: gravity (%g, %g) is not finite; keeping the old one", static_cast<double>(gravity.x),
            static_cast<double>(gravity.y));
        return;
    }
    cpSpaceSetGravity(space_, cpv(gravity.x, gravity.y));
}

Vec2 PhysicsWorld::getGravity() const {
    return toVec2(cpSpaceGetGravity(space_));
}

bool PhysicsWorld::isSpaceLocked() const {
    return cpSpaceIsLocked(space_);
}

// --- stepping ----------------------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    if (stepping_) {
        log("physics: step called from inside a step (a contact handler?); ignored");
        return;
    }
    if (!std::isfinite(dt) || dt <= 0.f) {
        log("physics: step of %g s is not a positive time; ignored", static_cast<double>(dt));
        return;
    }
    stepping_ = true;
    flushDeferred();
    syncBodiesFromNodes();
    cpSpaceStep(space_, dt);
    // Changes requested by handlers ran as the step unlocked; anything queued
    // since (an end notice sent while a body left) goes now.
    flushDeferred();
    syncNodesFromBodies();
    stepping_ = false;
}

void PhysicsWorld::syncBodiesFromNodes() {
    // Past this many moved static bodies (a whole scrolled board) one rebuild
    // of the static index beats reindexing them one by one.
    constexpr std::size_t kBatchReindex = 16;
    ParentTransformCache cache;
    movedStatics_.clear();
    for (PhysicsBody* b : active_) {
        if (!b->node_) continue;
        Vec2 p = cache.toWorld(b->node_);
        if (p == b->lastSynced_) continue;
        if (b->dynamic_) {
            b->moveTo(p);
        } else {
            b->moveTo(p, false);
            movedStatics_.push_back(b);
        }
    }
    if (movedStatics_.size() > kBatchReindex) {
        cpSpaceReindexStatic(space_);
    } else {
        for (PhysicsBody* b : movedStatics_) cpSpaceReindexShapesForBody(space_, b->body_);
    }
}

void PhysicsWorld::syncNodesFromBodies() {
    ParentTransformCache cache;
    for (PhysicsBody* b : active_) {
        Node* n = b->node_;
        if (!b->dynamic_ || !n) continue;
        Vec2 now = cache.toWorld(n);
        if (now != b->lastSynced_) {
            // A handler placed the node during the step: its word is final.
            b->moveTo(now);
            continue;
        }
        Vec2 local = cache.toParent(n, toVec2(cpBodyGetPosition(b->body_)));
        n->setPosition(local);
        // Remember the position as the node reports it, so float rounding of
        // the round trip is not mistaken for a move next step.
        if (n->getChildrenCount() > 0) cache.invalidate();  // it may be the parent of the next one
        b->lastSynced_ = cache.toWorld(n);
    }
}

// --- body bookkeeping ----------------------------------------------------------------------

void PhysicsWorld::registerBody(PhysicsBody* body) {
    body->registryIndex_ = bodies_.size();
    bodies_.push_back(body);
}

void PhysicsWorld::unregisterBody(PhysicsBody* body) {
    std::size_t i = body->registryIndex_;
    if (i >= bodies_.size() || bodies_[i] != body) return;
    bodies_[i] = bodies_.back();
    bodies_[i]->registryIndex_ = i;
    bodies_.pop_back();
}

void PhysicsWorld::addActive(PhysicsBody* body) {
    body->activeIndex_ = active_.size();
    active_.push_back(body);
}

void PhysicsWorld::removeActive(PhysicsBody* body) {
    std::size_t i = body->activeIndex_;
    if (i >= active_.size() || active_[i] != body) return;
    active_[i] = active_.back();
    active_[i]->activeIndex_ = i;
    active_.pop_back();
}

void PhysicsWorld::deferSync(PhysicsBody* body) {
    if (destroying_) return;
    if (!body->queued_) {
        body->queued_ = true;
        deferred_.push_back(Ref<PhysicsBody>(body));
    }
    // One callback serves the whole list; the simulation runs it as soon as
    // it accepts changes again, and refuses a second one under the same key.
    if (isSpaceLocked()) cpSpaceAddPostStepCallback(space_, &Callbacks::postStep, this, this);
}

void PhysicsWorld::flushDeferred() {
    if (flushing_ || isSpaceLocked()) return;
    flushing_ = true;
    // Applying one body's change can queue others (end notices): index loop.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        Ref<PhysicsBody> b = deferred_[i];
        b->queued_ = false;
        b->syncState();
    }
    deferred_.clear();
    flushing_ = false;
}

// --- contacts ------------------------------------------------------------------------------

bool PhysicsWorld::dispatchBegin(cpArbiter* arbiter) {
    cpArbiterSetUserData(arbiter, nullptr);
    if (destroying_) return false;
    CP_ARBITER_GET_SHAPES(arbiter, a, b);
    auto* sa = static_cast<PhysicsShape*>(cpShapeGetUserData(a));
    auto* sb = static_cast<PhysicsShape*>(cpShapeGetUserData(b));
    if (!sa || !sb || !sa->getBody() || !sb->getBody()) return true;
    // A body on its way out (its node removed or it switched off earlier in
    // this step) touches nothing more.
    if (!sa->getBody()->wantsSimulation() || !sb->getBody()->wantsSimulation()) return false;
    if (!sa->reportsContacts() || !sb->reportsContacts() || !beginHandler_) return true;

    cpContactPointSet set = cpArbiterGetContactPointSet(arbiter);
    Vec2 point = set.count > 0 ? toVec2(cpvlerp(set.points[0].pointA, set.points[0].pointB, 0.5)) : Vec2{};
    PhysicsContact contact(sa, sb, point, toVec2(set.normal));
    cpArbiterSetUserData(arbiter, kNotified);
    // The simulation is C: nothing may unwind through it.
    bool collide = true;
    try {
        collide = beginHandler_(contact);
    } catch (const std::exception& e) {
        log("physics: contact begin handler threw: %s", e.what());
    } catch (...) {
        log("physics: contact begin handler threw");
    }
    // A body the handler took out (removed its node, switched it off) is not
    // bounced by this contact either: it keeps the velocity it came with.
    // Both bodies are still alive: a leaving body waits in the deferred list.
    if (!sa->getBody()->wantsSimulation() || !sb->getBody()->wantsSimulation()) return false;
    return collide;
}

void PhysicsWorld::dispatchEnd(cpArbiter* arbiter) {
    if (destroying_ || cpArbiterGetUserData(arbiter) != kNotified) return;
    cpArbiterSetUserData(arbiter, nullptr);
    CP_ARBITER_GET_SHAPES(arbiter, a, b);
    auto* sa = static_cast<PhysicsShape*>(cpShapeGetUserData(a));
    auto* sb = static_cast<PhysicsShape*>(cpShapeGetUserData(b));
    if (!sa || !sb || !endHandler_) return;
    PhysicsBody* ba = sa->getBody();
    PhysicsBody* bb = sb->getBody();
    // A body in its destructor cannot be handed out.
    if (!ba || !bb || ba->dying_ || bb->dying_) return;
    PhysicsContact contact(sa, sb, {}, {});
    try {
        endHandler_(contact);
    } catch (const std::exception& e) {
        log("physics: contact end handler threw: %s", e.what());
    } catch (...) {
        log("physics: contact end handler threw");
    }
}

// --- debug drawing -------------------------------------------------------------------------

void PhysicsWorld::debugDraw(Renderer& renderer) const {
    if (!debugDraw_ || active_.empty()) return;
    constexpr int kRimPoints = 20;
    const Color4B dynamicColour{255, 90, 90, 120}, staticColour{90, 200, 255, 120};
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    auto vertex = [&](cpVect p, Color4B c) {
        vertices.push_back(Vertex{toVec2(p), c, {}});
        return static_cast<int>(vertices.size()) - 1;
    };
    for (PhysicsBody* b : active_) {
        Color4B colour = b->dynamic_ ? dynamicColour : staticColour;
        for (auto& s : b->shapes_) {
            for (cpShape* piece : s->pieces()) {
                if (s->getType() == PhysicsShape::Type::Circle) {
                    cpVect c = cpBodyLocalToWorld(b->body_, cpCircleShapeGetOffset(piece));
                    double r = cpCircleShapeGetRadius(piece);
                    int centre = vertex(c, colour);
                    for (int i = 0; i < kRimPoints; ++i) {
                        double t = 2.0 * std::numbers::pi * i / kRimPoints;
                        vertex(cpvadd(c, cpv(r * std::cos(t), r * std::sin(t))), colour);
                    }
                    for (int i = 0; i < kRimPoints; ++i) {
                        indices.push_back(centre);
                        indices.push_back(centre + 1 + i);
                        indices.push_back(centre + 1 + (i + 1) % kRimPoints);
                    }
                } else {
                    cpVect a = cpBodyLocalToWorld(b->body_, cpSegmentShapeGetA(piece));
                    cpVect e = cpBodyLocalToWorld(b->body_, cpSegmentShapeGetB(piece));
                    // At least a point wide, so lines of thickness 0 show.
                    double half = std::max(cpSegmentShapeGetRadius(piece), 0.5);
                    cpVect n = cpvmult(cpvnormalize(cpvperp(cpvsub(e, a))), half);
                    int first = vertex(cpvadd(a, n), colour);
                    vertex(cpvsub(a, n), colour);
                    vertex(cpvsub(e, n), colour);
                    vertex(cpvadd(e, n), colour);
                    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(first + k);
                }
            }
        }
    }
    renderer.drawTriangles(nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()), BlendMode::Normal);
}

}  // namespace quill
