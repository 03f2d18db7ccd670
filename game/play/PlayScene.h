#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

class PhysicsScene;

// The scene of a level: it owns the physics world the play layer simulates
// in and describes play in scripted state dumps.
class PlayScene : public quill::Scene {
public:
    [[nodiscard]] static quill::Ref<PlayScene> create();

    quill::PhysicsWorld* getPhysicsWorld() const { return world_.get(); }
    PhysicsScene* getPlayLayer() const { return layer_.get(); }
    void setPlayLayer(PhysicsScene* layer);

    // name "play"; "play": the board, the falling count, the coins collected.
    void writeState(nlohmann::json& out) const override;

private:
    quill::Ref<quill::PhysicsWorld> world_;
    quill::Ref<PhysicsScene> layer_;
};
