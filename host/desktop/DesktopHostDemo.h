#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace featherpop {

// `featherpop --demo host-bridge`: the host bridge on its own, before the
// game's screens use it. Buttons send the rewarded videos 500 and 512 (with
// this scene as requester), the plain advertisement 511, a round of every
// analytics call, and the exit request; the top lines show the player's
// coins and lives and the last answer. Scripts read the same in `state`.
class DesktopHostDemo : public quill::Scene {
public:
    [[nodiscard]] static quill::Ref<DesktopHostDemo> create();
    DesktopHostDemo();

    void update(float dt) override;
    void writeState(nlohmann::json& out) const override;

    // The answer callback, as a screen of the game has one.
    void adPayCallback(quill::Node* node, void* data);

private:
    void press(int button);
    void addButton(const std::string& title, float y);
    void refresh();

    quill::Ref<quill::Label> record_;
    quill::Ref<quill::Label> answerLine_;
    int answers_ = 0;
    bool lastOk_ = false;
    int answeredEvent_ = 0;
    bool answerPending_ = false;
};

}  // namespace featherpop
