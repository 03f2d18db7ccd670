#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "host/desktop/DesktopRendererChoice.h"

namespace featherpop {

// The desktop game's command line. Every option takes "--name value" or
// "--name=value". An unknown option, a missing value or a value that does not
// parse logs one line and is ignored, leaving the default.
struct DesktopOptions {
    bool headless = false;                   // --headless: no window, off-screen pixels, fixed 1/60 s frames
    std::optional<long> frames;              // --frames N: stop after N frames
    std::optional<std::int64_t> fixedClock;  // --fixed-clock EPOCH_SECONDS
    std::string dataDir;                     // --data-dir DIR; "" until resolved (see defaultDataDir)
    quill::Size size{480.f, 800.f};          // --size WxH, in pixels
    std::string script;                      // --script FILE
    std::string shotsDir;                    // --shots DIR
    std::string demo;                        // --demo NAME
    bool adsFail = false;                    // --ads fail: refuse rewarded videos (succeed: the default)
    int level = 0;                           // --level N: start straight in play of level N (1..102)
    bool autoplay = false;                   // --autoplay: every play plays itself
    bool autoplayProps = false;              // --autoplay-props: and uses the props it owns
    // Set by a value the program must not guess past: an empty --data-dir
    // would otherwise fall back to the player's own save folder.
    bool refused = false;
    RendererOption renderer = RendererOption::Auto;  // --renderer software|opengl|auto
    // The desktop window and recorded plays.
    bool sizeGiven = false;   // --size was on the command line (else the remembered size is used)
    bool fullscreen = false;  // --fullscreen
    std::string record;       // --record FILE: write every input event of this run
    std::string replay;       // --replay FILE: play a recorded run back

    // argv[0] is the program and is skipped.
    [[nodiscard]] static DesktopOptions parse(int argc, const char* const* argv);
    [[nodiscard]] static DesktopOptions parse(const std::vector<std::string>& args);

    // $XDG_DATA_HOME/featherpop when XDG_DATA_HOME is an absolute path, else
    // $HOME/.local/share/featherpop; "" when neither is set.
    static std::string defaultDataDir();
};

}  // namespace featherpop
