#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Types.h"

struct cpArbiter;
struct cpSpace;

namespace quill {

class PhysicsBody;
class PhysicsContact;
class Renderer;

// The rigid-body simulation of one scene, made and owned by that scene.
// Positions are design points in the scene's space; nothing is scaled to
// metres. The world never steps by itself: the scene calls step() (play
// steps three times 1/180 s per frame, so physics advances the same amount
// whatever the frame time).
//
// Around each step the world keeps bodies and nodes together: before it,
// every body whose node moved in world space (the node itself or one of its
// ancestors, such as a scrolling layer) is put where the node now is; after
// it, every dynamic body writes its position back to its node, in the node's
// parent space. A node moved by a contact handler during the step keeps the
// position it was given.
//
// Contact handlers run inside step(). They may remove nodes, switch bodies off
// or change them; the simulation applies such changes once it can, and a body
// taken out this way takes part in no further contacts meanwhile, nor in the
// collision response of the contact being handled.
class PhysicsWorld : public RefCounted {
public:
    // Called when two shapes that both report contacts begin to touch.
    // Returning false cancels the collision: the two pass through each other
    // until they have separated.
    using BeginHandler = std::function<bool(PhysicsContact&)>;
    // Called when two shapes whose begin notice was delivered stop touching,
    // also when one of them leaves the simulation.
    using EndHandler = std::function<void(PhysicsContact&)>;

    [[nodiscard]] static Ref<PhysicsWorld> create(Vec2 gravity = {});
    PhysicsWorld();
    // Detaches every body still in the world; they do nothing from then on.
    ~PhysicsWorld() override;

    void setGravity(Vec2 gravity);
    Vec2 getGravity() const;

    // Advances the simulation by dt seconds.
    void step(float dt);
    bool isStepping() const { return stepping_; }

    void setContactBeginHandler(BeginHandler handler) { beginHandler_ = std::move(handler); }
    void setContactEndHandler(EndHandler handler) { endHandler_ = std::move(handler); }

    // Bodies made with this world and still alive, simulated or not.
    std::size_t getBodyCount() const { return bodies_.size(); }
    // Bodies in the simulation now.
    std::size_t getSimulatedBodyCount() const { return active_.size(); }

    // Shapes drawn as translucent triangles in world space; off by default.
    void setDebugDrawEnabled(bool enabled) { debugDraw_ = enabled; }
    bool isDebugDrawEnabled() const { return debugDraw_; }
    void debugDraw(Renderer& renderer) const;

private:
    friend class PhysicsBody;

    bool isSpaceLocked() const;
    void registerBody(PhysicsBody* body);
    void unregisterBody(PhysicsBody* body);
    void addActive(PhysicsBody* body);
    void removeActive(PhysicsBody* body);
    void deferSync(PhysicsBody* body);
    void flushDeferred();
    void syncBodiesFromNodes();
    void syncNodesFromBodies();

    // The simulation's C callbacks, defined where its header is included.
    struct Callbacks;
    bool dispatchBegin(cpArbiter* arbiter);
    void dispatchEnd(cpArbiter* arbiter);

    cpSpace* space_ = nullptr;
    BeginHandler beginHandler_;
    EndHandler endHandler_;
    std::vector<PhysicsBody*> bodies_;  // every body made with this world
    std::vector<PhysicsBody*> active_;  // those in the simulation
    std::vector<Ref<PhysicsBody>> deferred_;
    std::vector<PhysicsBody*> movedStatics_;  // scratch of the pre-step sync
    bool flushing_ = false;
    bool stepping_ = false;
    bool destroying_ = false;
    bool debugDraw_ = false;
};

}  // namespace quill
