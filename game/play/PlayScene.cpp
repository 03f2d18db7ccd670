/*
 * Makes the scene with its physics world ready and takes the play layer later; until
 * setPlayLayer() gives it one, a state dump has no "play" entry.
 */
#include "game/play/PlayScene.h"

#include <nlohmann/json.hpp>

#include "game/play/PhysicsScene.h"

using namespace quill;

Ref<PlayScene> PlayScene::create() {
    Ref<PlayScene> s = makeRef<PlayScene>();
    s->world_ = PhysicsWorld::create({0.f, -2000.f});
    s->world_->setDebugDrawEnabled(false);
    return s;
}

void PlayScene::setPlayLayer(PhysicsScene* layer) {
    layer_ = layer;
}

void PlayScene::writeState(nlohmann::json& out) const {
    out["scene"] = "play";
    if (layer_) layer_->writeState(out["play"]);
}
