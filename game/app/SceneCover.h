#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

// The first screen: the meadow, the title and a pulsing start button that
// leads to the map. Back asks the host to close the game.
class SceneCover : public quill::Scene {
public:
    // Null when the cover cannot be set up.
    [[nodiscard]] static quill::Ref<quill::Scene> createScene();
    [[nodiscard]] static quill::Ref<SceneCover> create();

    bool init();
    void onEnter() override;
    void writeState(nlohmann::json& out) const override;

    // Touching the start button.
    void menuStartCallback();

    // The button's position, for tests and scripted runs.
    static constexpr float kStartX = 255.f;
    static constexpr float kStartY = 167.f;
};
