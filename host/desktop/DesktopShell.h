#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "host/desktop/DesktopOptions.h"

namespace quill {
class Script;
}

namespace featherpop {

// The desktop program around the game: reads the command line (the options
// are listed in host/desktop/DesktopOptions.h and docs/script.md), sets up
// files, clock, audio and either a window or an off-screen surface, calls
// startApplication once (with the parsed options) to put the first scene up, then runs frames until the
// game ends, the window closes, the script quits or --frames is reached.
//
// addState, when given, adds the application's own members (the player
// record) to every `state` dump of a scripted run.
//
// Returns the process exit code: 0 for a normal end, 1 when the run could not
// start (no display, no renderer, an unreadable script), 2 when the command
// line asked for something it must not guess past, 3 when another copy of
// the game is running on the same data folder, 4 when a --replay file is
// refused (unreadable, damaged, or for another level or version).
int runDesktop(int argc, char** argv, std::function<void(const DesktopOptions&)> startApplication,
               std::function<void(nlohmann::json&)> addState = {});

// Whether a run draws its frames: a window always does; a headless run only
// when its script writes a picture (a "shot" with --shots given).
bool runDrawsFrames(const DesktopOptions& options, const quill::Script* script);

}  // namespace featherpop
