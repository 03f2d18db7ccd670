#pragma once

#include <array>
#include <deque>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/script/Script.h"

namespace quill {
class Node;
}

namespace quill {

// Plays a Script against the director, one frame at a time: the host asks
// beforeFrame() before each frame it runs, and the runner feeds the touches
// and keys due then, writes the shots and state dumps that are due, and says
// whether the script still wants frames.
//
// Commands that take no time (down, move, up, shot, state) happen between
// frames; wait, tap, drag, key and press let frames run (docs/script.md). A
// press looks for its node when its turn comes, so it taps what is on the
// screen then, not when the script was read. With the
// director in fixed-step mode and a fixed clock, a script gives the same
// pixels and states on every run.
class ScriptRunner {
public:
    // Adds the application's own members to a state dump (the player record).
    using StateHook = std::function<void(nlohmann::json&)>;

    // outputDir receives NAME.png and NAME.json; it is created if missing. An
    // empty outputDir skips shots and dumps (one log line if the script has any).
    ScriptRunner(const Script& script, const std::string& outputDir);

    void setStateHook(StateHook hook) { stateHook_ = std::move(hook); }

    // Runs every command due before the next frame. true: run one frame, then
    // ask again. false: the script is over (it ran out or said quit; quit also
    // ends the director).
    bool beforeFrame();
    bool isFinished() const { return finished_; }

    // Drives the director until the script is over, the director ends, or
    // maxFrames frames have passed (no limit when negative). Frames the
    // director skips because animation is stopped still count. Returns the
    // number of frames that passed.
    long run(long maxFrames = -1);

    // What `state` writes: the frame number, the clock, the running scene's
    // members (it names itself under "scene"; null when no scene says), then the
    // hook's members.
    nlohmann::json captureState() const;
    static nlohmann::json captureState(const StateHook& hook);
    // Writes captureState(hook) to path, indented and sorted; false when it cannot.
    static bool writeStateFile(const StateHook& hook, const std::string& path);

    // The node `press NAME` taps: the topmost shown widget or menu item of
    // that name in the running scene (searched in reverse draw order, so the
    // dialog on top comes first); null when none shows.
    static Node* findPressable(const std::string& name);

private:
    struct Step {
        // Glide: a drag's moves from point to `to`, one per frame over frames.
        enum class Op { Down, Move, Up, Key, Frames, Glide, Press, Shot, State, Quit };
        Op op = Op::Frames;
        int line = 0;
        Vec2 point{};
        KeyCode key = KeyCode::None;
        int frames = 0;
        std::string name{};
        Vec2 to{};
        int done = 0;  // the glide's moves made so far
    };

    // What a tap at p is: down, a frame, up, a frame.
    static std::array<Step, 4> tapSteps(Vec2 p, int line);
    void expand(const ScriptCommand& cmd);
    void execute(const Step& step);
    // Queues a tap on the centre of the named node, or logs that none shows.
    void press(const Step& step);
    void writeShot(const Step& step);
    void writeState(const Step& step);

    std::deque<Step> steps_;
    std::string outputDir_;
    std::string sourceName_;
    StateHook stateHook_;
    bool finished_ = false;
};

}  // namespace quill
