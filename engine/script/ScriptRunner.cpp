/*
 * Turns a parsed script into a queue of small steps and plays them against the director between
 * frames. The constructor expands the commands up front; beforeFrame() then takes steps from the
 * front of the queue until one of them needs a frame, and run() alternates it with the director's
 * main loop. A step may put others ahead of the rest while it runs, which is how a press becomes a
 * tap. The state dump is built by static functions, so it can also be had without a runner. An
 * empty outputDir_ is the shared sign that shot and state steps write nothing.
 */
#include "engine/script/ScriptRunner.h"

#include <array>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawOrder.h"
#include "engine/scene/Scene.h"
#include "engine/script/InputPath.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Widget.h"

namespace quill {

ScriptRunner::ScriptRunner(const Script& script, const std::string& outputDir)
    : outputDir_(outputDir), sourceName_(script.getSourceName()) {
    for (const ScriptCommand& cmd : script.getCommands()) expand(cmd);

    // The folder is looked at only when some step writes, so a script of touches and waits creates
    // nothing and logs nothing here.
    bool writes = false;
    for (const Step& s : steps_) writes = writes || s.op == Step::Op::Shot || s.op == Step::Op::State;
    if (!writes) return;
    if (outputDir_.empty()) {
        log("%s: no output folder given; shot and state lines will write nothing", sourceName_.c_str());
        return;
    }
    // File names are joined on by plain concatenation, so "out" must become "out/" for shot a to
    // land in out/a.png. back() needs a non-empty string, which the check above ensures.
    if (outputDir_.back() != '/') outputDir_.push_back('/');
    if (!FileUtils::getInstance()->createDirectory(outputDir_)) {
        log("%s: cannot create the output folder '%s'; shot and state lines will write nothing",
            sourceName_.c_str(), outputDir_.c_str());
        // From here a failed folder counts as no folder: later shots and dumps return at once
        // instead of each logging its own failure.
        outputDir_.clear();
    }
}

// Shared by expand() and press(), so a tap by coordinates and a tap by name take the same two
// frames.
std::array<ScriptRunner::Step, 4> ScriptRunner::tapSteps(Vec2 p, int line) {
    // A frame between down and up, so buttons show their pressed look and
    // the up lands in a later frame like a real finger's.
    using Op = Step::Op;
    return {Step{.op = Op::Down, .line = line, .point = p}, Step{.op = Op::Frames, .line = line, .frames = 1},
            Step{.op = Op::Up, .line = line, .point = p}, Step{.op = Op::Frames, .line = line, .frames = 1}};
}

void ScriptRunner::expand(const ScriptCommand& cmd) {
    using Op = Step::Op;
    auto frames = [&](int n) { steps_.push_back({.op = Op::Frames, .line = cmd.line, .frames = n}); };
    auto touch = [&](Op op, Vec2 p) { steps_.push_back({.op = op, .line = cmd.line, .point = p}); };
    switch (cmd.kind) {
        case ScriptCommand::Kind::Wait:
            frames(cmd.frames);
            break;
        case ScriptCommand::Kind::Tap:
            for (Step& step : tapSteps(cmd.point, cmd.line)) steps_.push_back(std::move(step));
            break;
        case ScriptCommand::Kind::Down:
            touch(Op::Down, cmd.point);
            break;
        case ScriptCommand::Kind::Move:
            touch(Op::Move, cmd.point);
            break;
        case ScriptCommand::Kind::Up:
            touch(Op::Up, cmd.point);
            break;
        // A drag over 10 frames takes 12: one after the down, ten moves, one after the up.
        case ScriptCommand::Kind::Drag:
            touch(Op::Down, cmd.point);
            frames(1);
            // One step for the whole glide, each frame working out its own
            // point: a drag over millions of frames costs no more memory
            // than a short one.
            steps_.push_back(
                {.op = Op::Glide, .line = cmd.line, .point = cmd.point, .frames = cmd.frames, .to = cmd.to});
            touch(Op::Up, cmd.to);
            frames(1);
            break;
        case ScriptCommand::Kind::Key:
            steps_.push_back({.op = Op::Key, .line = cmd.line, .key = cmd.key});
            frames(1);
            break;
        // No frame is added here. The tap that press() queues brings its own two, and a press that
        // finds nothing takes no time.
        case ScriptCommand::Kind::Press:
            steps_.push_back({.op = Op::Press, .line = cmd.line, .name = cmd.name});
            break;
        case ScriptCommand::Kind::Shot:
            steps_.push_back({.op = Op::Shot, .line = cmd.line, .name = cmd.name});
            break;
        case ScriptCommand::Kind::State:
            steps_.push_back({.op = Op::State, .line = cmd.line, .name = cmd.name});
            break;
        case ScriptCommand::Kind::Quit:
            steps_.push_back({.op = Op::Quit, .line = cmd.line});
            break;
    }
}

bool ScriptRunner::beforeFrame() {
    while (!finished_ && !steps_.empty()) {
        Step& front = steps_.front();
        if (front.op == Step::Op::Frames) {
            // A wait of zero or less is dropped without costing a frame.
            if (front.frames <= 0) {
                steps_.pop_front();
                continue;
            }
            // Counted down before the frame runs: a wait of 3 returns true at 3, 2 and 1, and is
            // removed on the third call, so the fourth goes straight on to the next step.
            if (--front.frames == 0) steps_.pop_front();
            return true;
        }
        if (front.op == Step::Op::Glide) {
            // Counting first means the first move already leaves the start: 0 to 100 over 4 frames
            // gives 25, 50, 75, 100. The last move uses the end point itself, so rounding cannot
            // part it from the up that follows.
            int i = ++front.done;
            float t = static_cast<float>(i) / static_cast<float>(front.frames);
            Vec2 p = i >= front.frames ? front.to : front.point + (front.to - front.point) * t;
            if (i >= front.frames) steps_.pop_front();
            InputPath::touchMove(p);
            return true;
        }
        // Taken out of the queue before it runs, because a press pushes new steps to the front and
        // quit clears the queue; a reference into the queue or a later pop would then hit the
        // wrong step.
        Step step = std::move(front);
        steps_.pop_front();
        execute(step);
    }
    finished_ = true;
    return false;
}

void ScriptRunner::execute(const Step& step) {
    switch (step.op) {
        case Step::Op::Down:
            InputPath::touchDown(step.point);
            break;
        case Step::Op::Move:
            InputPath::touchMove(step.point);
            break;
        case Step::Op::Up:
            InputPath::touchUp(step.point);
            break;
        case Step::Op::Key:
            InputPath::keyDown(step.key);
            InputPath::keyUp(step.key);
            break;
        case Step::Op::Press:
            press(step);
            break;
        case Step::Op::Shot:
            writeShot(step);
            break;
        case Step::Op::State:
            writeState(step);
            break;
        case Step::Op::Quit:
            finished_ = true;
            steps_.clear();
            Director::getInstance()->end();
            break;
        // beforeFrame() handles these two itself, since they span frames.
        case Step::Op::Frames:
        case Step::Op::Glide:
            break;
    }
}

Node* ScriptRunner::findPressable(const std::string& name) {
    std::vector<Node*> drawn = nodesInDrawOrder(Director::getInstance()->getRunningScene());
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        Node* n = *it;
        // A plain node that shares the name is passed over and the search goes on beneath it.
        if (n->getName() == name && (dynamic_cast<ui::Widget*>(n) || dynamic_cast<MenuItem*>(n))) return n;
    }
    return nullptr;
}

void ScriptRunner::press(const Step& step) {
    Node* target = findPressable(step.name);
    if (!target) {
        log("%s:%d: press %s: no visible widget or menu item of that name; skipped", sourceName_.c_str(),
            step.line, step.name.c_str());
        return;
    }
    Size s = target->getContentSize();
    // Worked out once, in the node's own space first: a 100 by 40 node gives (50, 20). The down
    // and the up both use this point, even if the node moves in the frame between.
    Vec2 centre = target->convertToWorldSpace(Vec2{s.width / 2, s.height / 2});
    // The same steps as `tap X Y` at that centre, run next.
    std::array<Step, 4> tap = tapSteps(centre, step.line);
    // Pushed last to first, so the queue reads down, frame, up, frame, ahead of the commands after
    // the press.
    for (auto it = tap.rbegin(); it != tap.rend(); ++it) steps_.push_front(std::move(*it));
}

void ScriptRunner::writeShot(const Step& step) {
    if (outputDir_.empty()) return;
    Director* d = Director::getInstance();
    Renderer* renderer = d->getRenderer();
    // A shot before the first frame would find no finished picture; drawing
    // once does not move game time, so the run stays repeatable.
    if (d->getTotalFrames() == 0) d->drawScene();
    std::string path = outputDir_ + step.name + ".png";
    if (!renderer || !renderer->saveScreenshot(path)) {
        log("%s:%d: shot %s: the renderer wrote no picture", sourceName_.c_str(), step.line,
            step.name.c_str());
    }
}

nlohmann::json ScriptRunner::captureState() const {
    return captureState(stateHook_);
}

nlohmann::json ScriptRunner::captureState(const StateHook& stateHook) {
    Director* d = Director::getInstance();
    nlohmann::json out = nlohmann::json::object();
    out["frame"] = d->getTotalFrames();
    out["clockMillis"] = d->getClock() ? d->getClock()->nowMillis() : 0;
    if (Scene* scene = d->getRunningScene()) {
        try {
            // The scene and later the hook write into the same object, so either can replace
            // members set before it. If one throws, the dump goes on with what it holds by then.
            scene->writeState(out);
        } catch (const std::exception& e) {
            log("script: the scene's state could not be written: %s", e.what());
        }
    }
    if (!out.contains("scene")) out["scene"] = nullptr;
    if (stateHook) {
        try {
            stateHook(out);
        } catch (const std::exception& e) {
            log("script: the application's state could not be written: %s", e.what());
        }
    }
    return out;
}

bool ScriptRunner::writeStateFile(const StateHook& hook, const std::string& path) {
    // Replacing bad UTF-8 keeps a stray byte in a player name from losing the dump.
    std::string text =
        captureState(hook).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return FileUtils::getInstance()->writeStringToFile(text, path);
}

void ScriptRunner::writeState(const Step& step) {
    if (outputDir_.empty()) return;
    std::string path = outputDir_ + step.name + ".json";
    if (!writeStateFile(stateHook_, path)) {
        log("%s:%d: state %s: cannot write '%s'", sourceName_.c_str(), step.line, step.name.c_str(),
            path.c_str());
    }
}

long ScriptRunner::run(long maxFrames) {
    Director* d = Director::getInstance();
    long frames = 0;
    // The limit is tested before beforeFrame(), so steps due after the last allowed frame stay
    // queued, and a limit of 0 runs no step at all.
    while (!d->isEnded() && (maxFrames < 0 || frames < maxFrames)) {
        if (!beforeFrame()) break;
        // With animation stopped the steps still count down, so a wait ends instead of holding the
        // loop forever.
        if (d->isAnimating()) d->mainLoop(d->getAnimationInterval());
        ++frames;
    }
    return frames;
}

}  // namespace quill
