#pragma once

#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/platform/GamepadInput.h"
#include "host/desktop/DesktopRendererChoice.h"

struct SDL_Window;
union SDL_Event;

namespace featherpop {

// The game's desktop window and the bridge from SDL's events to the director,
// so the host program itself needs no SDL calls:
//  - the left mouse button is the one finger: down, moves while held and up
//    become touches in design points (mouse positions are in window units,
//    which HiDPI screens scale to more drawable pixels, so they are scaled
//    before the director's pixel-to-point conversion);
//  - Esc, Backspace and the Back key of a keyboard are KeyCode::Back;
//  - Tab is KeyCode::Tab and P KeyCode::Pause (the keyboard play keys);
//  - being minimised sends the director to the background (a touch in
//    progress is cancelled), being restored brings it back; losing focus to
//    another window is a visit to the background and straight back, so play
//    opens its pause dialog while frames and music go on;
//  - a resize hands the new drawable size to Director::setFrameSize;
//  - an expose or a resize makes the renderer draw all of the next frame
//    (it otherwise draws only what changed);
//  - F11 toggles fullscreen;
//  - gamepads play as their keys (quill::GamepadInput), hot-plugging included;
//  - closing the window gives the game its background notice (where it saves)
//    and ends the director.
//
// One window at a time. Destroy the renderer that draws into it first.
class DesktopWindow {
public:
    // A resizable window whose drawable area is `pixels` (on a HiDPI screen
    // the window itself is smaller). Null with one log line when SDL has no
    // display to open it on. The renderer is chosen first (see
    // chooseRenderer; logged as a developer trace) and the window made for
    // it: a window for OpenGL when it will be accelerated, so the renderer
    // need not remake it and it is mapped once.
    [[nodiscard]] static std::unique_ptr<DesktopWindow> open(const std::string& title, quill::Size pixels,
                                                             RendererOption renderer = RendererOption::Auto);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* getSdlWindow() const { return window_; }
    // In window units, the ones mouse positions come in.
    quill::Size getWindowSize() const;
    // In pixels of the drawable surface.
    quill::Size getDrawableSize() const;

    // Hands every queued event to the director. With waitMillis > 0 it first
    // sleeps until an event comes or the time is up, for a host that has no
    // frame to draw (the game is in the background).
    void pumpEvents(int waitMillis = 0);
    void handleEvent(const SDL_Event& event);

    // Fullscreen on the window's display (desktop resolution) or back to the
    // window; F11 toggles it.
    void setFullscreen(bool on);
    bool isFullscreen() const { return fullscreen_; }
    // The size of the window when not fullscreen, in pixels, as last seen.
    quill::Size getWindowedPixels() const { return windowedPixels_; }

    // What the renderer that draws into this window should be.
    bool wantsSoftwareRenderer() const { return softwareRenderer_; }

    // Off while a replay plays: the mouse, the keys and focus changes are
    // not the recorded player's and would change the play.
    void setPlayerInput(bool on) { playerInput_ = on; }

    bool isInBackground() const { return background_; }
    bool isCloseRequested() const { return closeRequested_; }

private:
    explicit DesktopWindow(SDL_Window* window);
    quill::Vec2 toDesignPoint(int windowX, int windowY) const;
    void enterBackground();
    void enterForeground();
    void loseFocus();

    SDL_Window* window_ = nullptr;
    unsigned windowId_ = 0;
    bool touchDown_ = false;
    bool softwareRenderer_ = false;
    bool background_ = false;
    bool closeRequested_ = false;
    bool playerInput_ = true;
    bool fullscreen_ = false;
    quill::Size windowedPixels_{};
    quill::GamepadInput gamepads_;
};

}  // namespace featherpop
