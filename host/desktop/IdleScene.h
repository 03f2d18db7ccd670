#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace featherpop {

// What the desktop program shows until the game plugs in: a coloured
// backdrop and a ball circling a point, which moves to wherever the player
// taps. Back ends the program. Enough to see that the window, input, resizing
// and the frame loop are alive.
class IdleScene : public quill::Scene {
public:
    [[nodiscard]] static quill::Ref<IdleScene> create();
    IdleScene();

    void update(float dt) override;
    void writeState(nlohmann::json& out) const override;

private:
    void placeBall();

    quill::Ref<quill::LayerColor> backdrop_;
    quill::Ref<quill::LayerColor> ball_;
    quill::Vec2 centre_;
    double time_ = 0.0;
    int taps_ = 0;
};

}  // namespace featherpop
