#pragma once

#include <string>

#include "engine/base/Types.h"

namespace featherpop {

// The window's size and mode between runs, in "desktop.json" beside the
// player record: a desktop matter, so never a key of the record itself. A
// missing or unreadable file gives the defaults.
struct DesktopWindowSettings {
    static constexpr const char* kFileName = "desktop.json";

    quill::Size size{480.f, 800.f};  // the window (not fullscreen) in pixels
    bool fullscreen = false;

    [[nodiscard]] static DesktopWindowSettings load(const std::string& dataDir);
    bool save(const std::string& dataDir) const;
};

}  // namespace featherpop
