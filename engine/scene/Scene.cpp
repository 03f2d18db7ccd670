/*
 * Sets up a node as large as the director's visible area, placed by its bottom-left corner but
 * scaled and rotated about its centre.
 */
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"

namespace quill {

Ref<Scene> Scene::create() {
    return makeRef<Scene>();
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
}

void Scene::writeState(nlohmann::json&) const {}

}  // namespace quill
