#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/events/EventListener.h"
#include "engine/render/Renderer.h"

namespace quill {

class FixedClock;
class Node;
class Scene;

// Boots the engine with no window for tests: a fixed clock, fixed 1/60 s
// frames, a fresh temporary writable directory and a null renderer (or one the
// test brings). Drives frames and input in design points and inspects the
// scene. One harness at a time; its destructor tears everything down.
class HeadlessHarness {
public:
    struct Options {
        // 2026-01-01 00:00:00 UTC: a fixed start so dates in tests repeat.
        std::int64_t epochSeconds = 1767225600;
        Size pixels{480.f, 800.f};
        std::unique_ptr<Renderer> renderer;  // null renderer when empty
        bool keepWritableDir = false;        // leave the directory for inspection
    };

    HeadlessHarness();
    explicit HeadlessHarness(Options options);
    ~HeadlessHarness();
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;

    const std::string& writableDir() const { return writableDir_; }
    FixedClock& clock() { return *clock_; }

    // Makes scene the running scene at once (no transition).
    void runScene(Ref<Scene> scene);
    Scene* scene() const;

    void runFrames(int n = 1);
    // Runs whole frames until at least the given game time has passed.
    void runSeconds(double seconds);

    void touchDown(Vec2 p);
    void touchMove(Vec2 p);
    void touchUp(Vec2 p);
    // Down, one frame, up, one frame.
    void tap(Vec2 p);
    // Down at from, frames of moves towards to, up at to.
    void drag(Vec2 from, Vec2 to, int frames);
    void pressKey(KeyCode k);
    void pressBack() { pressKey(KeyCode::Back); }

    // Depth-first search of the running scene by name.
    Node* find(const std::string& name) const;

private:
    std::string writableDir_;
    std::string previousWritableDir_;
    FixedClock* clock_ = nullptr;  // owned by the director
    bool keepDir_ = false;
};

}  // namespace quill
