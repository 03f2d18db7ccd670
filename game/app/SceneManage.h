#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

class PhysicsScene;
class SceneMap;

// The target of the loading scene.
enum SCENE_TYPE {
    SCENE_TYPE_COVER = 0,
    SCENE_TYPE_CHAPTER = 1,  // the level map
    SCENE_TYPE_GAME = 2,     // play
};

// Every switch between the cover, the map and play goes through here, always
// replacing the running scene with a 0.4 s fade through black. It also holds
// plain pointers to the live play layer and map layer so the HUD, dialogs and
// the background handler can reach them; a null play layer means no play runs.
class SceneManage {
public:
    static SceneManage* shared();

    PhysicsScene* getPhysicsScene() const { return physicsScene_; }
    void setPhysicsScene(PhysicsScene* p) { physicsScene_ = p; }
    SceneMap* getSceneMap() const { return sceneMap_; }
    // The same map layer as a node, for dialogs that add themselves to it
    // without knowing the map's class (the video notices).
    quill::Node* getSceneMapLayer() const { return sceneMapLayer_; }
    // Called by the map layer with itself, where its class is complete.
    template <class Map>
    void setSceneMap(Map* m) {
        static_assert(std::is_base_of_v<quill::Node, Map>, "the map layer is a node");
        sceneMap_ = m;
        sceneMapLayer_ = m;
    }
    void setSceneMap(std::nullptr_t) {
        sceneMap_ = nullptr;
        sceneMapLayer_ = nullptr;
    }

    void replaceToSceneCover();
    void replaceToSceneLoadIng(SCENE_TYPE target);
    void replaceToChapter();
    void replaceToPhysicsScene();
    void releaseAndRetainSpriteFrameCache_Game();

    // Builds the scene for a target. The cover is built here; the map and play
    // register their builders when their modules start, so this layer needs
    // no knowledge of them. A target with no builder builds nothing.
    using SceneBuilder = std::function<quill::Ref<quill::Scene>()>;
    void setSceneBuilder(SCENE_TYPE target, SceneBuilder builder);
    quill::Ref<quill::Scene> buildScene(int target) const;
    bool hasSceneBuilder(SCENE_TYPE target) const;

    static constexpr float kFadeSeconds = 0.4f;

private:
    SceneManage() = default;

    PhysicsScene* physicsScene_ = nullptr;
    SceneMap* sceneMap_ = nullptr;
    quill::Node* sceneMapLayer_ = nullptr;
    SceneBuilder mapBuilder_;
    SceneBuilder playBuilder_;
};
