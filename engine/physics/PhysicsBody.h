#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Types.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsShape.h"

struct cpBody;

namespace quill {

class Node;
class PhysicsWorld;

// A rigid body attached to a node. The node owns its body; the body keeps a
// plain pointer back, cleared when the node lets it go.
//
// A body belongs to the world it was created with and takes part in the
// simulation only while it is enabled and attached to a node that is in the
// running scene. Leaving the simulation keeps every setting, the velocity
// included, so a body switched off and on again carries on where it was.
//
// Positions are in the world's space (the scene's). The node drives the body's
// position and a dynamic body writes its motion back to the node after each
// step. Bodies never turn: balls don't, so rotation is neither simulated (the
// moment of inertia is infinite) nor copied to the node, and a node's own
// rotation and scale do not reach its body's shapes.
//
// Changes made from inside a contact handler (switching off, removing the
// node, changing the type) take effect when the world's step can accept them,
// at the latest when the step returns; until then the body takes part in no
// further contacts.
class PhysicsBody : public RefCounted {
public:
    // An empty dynamic body; add shapes with addShape.
    [[nodiscard]] static Ref<PhysicsBody> create(PhysicsWorld* world);
    // A dynamic body with one circle.
    [[nodiscard]] static Ref<PhysicsBody> createCircle(PhysicsWorld* world, float radius,
                                                       const PhysicsMaterial& material = {},
                                                       Vec2 offset = {});
    // A static body with one segment.
    [[nodiscard]] static Ref<PhysicsBody> createEdgeSegment(PhysicsWorld* world, Vec2 a, Vec2 b,
                                                            const PhysicsMaterial& material = {},
                                                            float thickness = 1.f);
    // A static body with one edge box centred on offset.
    [[nodiscard]] static Ref<PhysicsBody> createEdgeBox(PhysicsWorld* world, Size size,
                                                        const PhysicsMaterial& material = {},
                                                        float thickness = 1.f, Vec2 offset = {});

    explicit PhysicsBody(PhysicsWorld* world);
    ~PhysicsBody() override;

    // Null once the world is gone; a body that outlived its world does nothing.
    PhysicsWorld* getWorld() const { return world_; }
    Node* getNode() const { return node_; }

    // --- shapes -----------------------------------------------------------------
    // A shape belongs to one body; adding one that already has a body is refused.
    PhysicsShape* addShape(Ref<PhysicsShape> shape);
    const std::vector<Ref<PhysicsShape>>& getShapes() const { return shapes_; }
    PhysicsShape* getFirstShape() const { return shapes_.empty() ? nullptr : shapes_.front().get(); }

    // --- motion -----------------------------------------------------------------
    // Static bodies never move by themselves; turning a body static drops its velocity.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return dynamic_; }
    // A disabled body leaves the simulation and keeps its settings.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // With gravity off the body ignores the world's gravity.
    void setGravityEnabled(bool enabled);
    bool isGravityEnabled() const { return gravityEnabled_; }
    // Points per second in world space. Ignored (with a log line) on static bodies.
    void setVelocity(Vec2 velocity);
    Vec2 getVelocity() const;
    // Where the body is in world space (the simulation's position).
    Vec2 getPosition() const;
    // Sum of density × area over the shapes (dynamic bodies).
    float getMass() const;
    // True while the body is in its world's simulation.
    bool isSimulated() const { return simulated_; }

    // --- contacts: set the same on every shape ------------------------------------
    void setContactTestValue(std::int32_t value);
    void clearContactTestValue();
    void setCategoryMask(std::uint32_t mask);
    void setCollisionMask(std::uint32_t mask);

    // Hooks the node calls; game code never does.
    virtual void attachToNode(Node* node);
    virtual void detachFromNode();
    // The node joined or left the running scene.
    virtual void onNodeEnter();
    virtual void onNodeExit();

protected:
    Node* node_ = nullptr;

private:
    friend class PhysicsWorld;
    friend class PhysicsShape;

    bool wantsSimulation() const;
    // Brings the simulation in line with the settings, or queues that with the
    // world when the simulation is busy.
    void syncState();
    void applyState();
    void leaveSimulation();
    // Static bodies are reindexed unless the caller reindexes many at once.
    void moveTo(Vec2 worldPosition, bool reindex = true);
    void applyMass();
    void onWorldDestroyed();

    PhysicsWorld* world_ = nullptr;
    cpBody* body_ = nullptr;
    std::vector<Ref<PhysicsShape>> shapes_;
    bool dynamic_ = true;
    bool enabled_ = true;
    bool gravityEnabled_ = true;
    bool simulated_ = false;
    bool syncing_ = false;
    bool resync_ = false;
    bool queued_ = false;  // waiting in the world's deferred list
    bool dying_ = false;
    bool warnedMass_ = false;
    // The node's world position as last seen by the world's sync, to tell
    // whether the node (or one of its ancestors) moved since.
    Vec2 lastSynced_;
    std::size_t registryIndex_ = 0;
    std::size_t activeIndex_ = 0;
};

}  // namespace quill
