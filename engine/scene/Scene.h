#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Node.h"

namespace quill {

// The root of what is on screen; it fills the visible area.
class Scene : public Node {
public:
    [[nodiscard]] static Ref<Scene> create();
    Scene();

    // Scripted runs dump the running scene as JSON: each scene names itself
    // under "scene" and adds the members that describe its state (play adds
    // "play"). The engine adds nothing.
    virtual void writeState(nlohmann::json& out) const;
};

}  // namespace quill
