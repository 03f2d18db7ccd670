#pragma once

// The application object: the host creates one at its native entry point and
// the start-up below runs once the engine is ready.
class AppDelegate {
public:
    struct StartOptions {
        // 0 starts on the cover; N (1..102) goes through the loading scene
        // straight to play of level N, for development and scripted runs.
        int startLevel = 0;
        // Every play scene plays itself (AutoPlayer), holding each aim that
        // many frames before letting go.
        bool autoplay = false;
        bool autoplayProps = false;  // the autoplayer may use the props the player owns
        int autoplayHoldFrames = 0;
    };

    // Logs a line and creates the one application object.
    // may be dropped: the one application object is reached through get().
    static AppDelegate* create(StartOptions options);
    static AppDelegate* get() { return instance_; }
    ~AppDelegate();

    // Design resolution 480 x 800 with the fixed width, 60 fps, then the
    // cover (or the level asked for); also hooks background and foreground.
    void applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

private:
    // A toast on the running scene, once per run, when a save fails.
    static void showSaveFailure();

    explicit AppDelegate(StartOptions options) : options_(options) {}

    StartOptions options_;
    static AppDelegate* instance_;
};
