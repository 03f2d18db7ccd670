#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

// Shown between the big scenes: a looping animation while the sprite caches
// are reset (frame 50) and the next scene is built; the frames up to the
// switch at frame 100 decode and upload the built scene's pictures, one a
// frame, so the screen shows for at least 100 frames and hides both the
// build's hitch and the pictures' first decoding. What play shows in its
// first seconds without being built yet, the stage guide card, is made here
// once too and its pictures decoded with the scene's, so its text is
// rendered and its pictures ready when play makes it for real.
class SceneLoading : public quill::Scene {
public:
    // The target of the next loading scene (SCENE_TYPE), set just before it is built.
    static void setTarget(int target);
    static int getTarget();

    [[nodiscard]] static quill::Ref<quill::Scene> createScene();
    [[nodiscard]] static quill::Ref<SceneLoading> create();

    bool init();
    void onEnter() override;
    void update(float dt) override;
    void writeState(nlohmann::json& out) const override;

    // Kept from the original flow: no button calls it.
    void enterGame();

    int getFrameCount() const { return frames_; }
    quill::Scene* getBuiltScene() const { return built_.get(); }

    static constexpr int kBuildFrame = 50;
    static constexpr int kSwitchFrame = 100;

private:
    // The guide card the built play scene will show, made ahead; null when none.
    void makeUpcomingCard();

    int target_ = 0;
    int frames_ = 0;
    quill::Ref<quill::Scene> built_;
    quill::Ref<quill::Node> upcomingCard_;
};
