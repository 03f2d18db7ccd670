#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Types.h"
#include "host/android/HostSurface.h"

namespace featherpop::jni {

// The game as a host activity drives it: created with its folders, handed a
// surface and its size, ticked once per display frame, fed touches, the Back
// key, pause and resume, and destroyed.
//
// The game runs on one thread, the one that calls frame() (before the first
// frame, the one that called create()). A call made on that thread takes
// effect at once; a call from any other thread waits, in order, for the start
// of the next frame. Every order a real activity produces is taken: a surface
// that goes before the pause, a resume before any surface, a second create
// while the first game still lives (the new activity adopts it), calls after
// destroy (ignored until the next create).
//
// The engine starts the game once it knows the surface's size, so the first
// scene is laid out for the real screen. Frames run the game only while it is
// started, in the foreground and on a surface; otherwise they only take the
// queued calls.
class ActivityHost {
public:
    static ActivityHost& get();

    // writablePath: where saves go. setUpAssets points the engine at the
    // content (a folder, or the APK's asset manager); it runs on the game
    // thread as part of create.
    void create(std::string writablePath, std::function<void()> setUpAssets);
    void destroy();

    void surfaceCreated(std::shared_ptr<HostSurface> surface);
    void surfaceChanged(int widthPixels, int heightPixels);
    void surfaceDestroyed();

    // One frame. False once the game has ended (the host should finish).
    bool frame();

    // Positions in surface pixels, origin top left. The first pointer down is
    // the game's one finger; other pointers are ignored until it lifts.
    void touchDown(int pointerId, float x, float y);
    void touchMove(int pointerId, float x, float y);
    void touchUp(int pointerId, float x, float y);
    void touchCancel();
    void backKey();

    // The engine's background and foreground notices; each once per change.
    void pause();
    void resume();
    // Drops the textures and sprite frames nothing uses.
    void lowMemory();

private:
    ActivityHost() = default;

    // On the game thread now, or queued for its next frame.
    void onGameThread(std::function<void()> fn);
    void runQueued();
    void startGameIfReady();
    void makeRenderer();
    void stopGame();
    bool isRunning() const;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    std::atomic<std::thread::id> gameThread_{};
    std::atomic<bool> sawFrame_{false};

    // Game-thread state.
    bool created_ = false;
    bool started_ = false;
    bool foreground_ = true;
    std::shared_ptr<HostSurface> surface_;
    quill::Size size_{0.f, 0.f};
    int finger_ = -1;  // pointer id of the one finger, -1 when none is down
    std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace featherpop::jni
