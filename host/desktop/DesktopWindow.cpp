#include "host/desktop/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/script/InputPath.h"

namespace featherpop {

namespace {

using quill::Director;
using quill::KeyCode;
using quill::log;
using quill::Size;
using quill::Vec2;

bool gOpen = false;

KeyCode keyCodeFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_p:
            return KeyCode::Pause;
        default:
            return KeyCode::None;
    }
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, Size pixels,
                                                   RendererOption renderer) {
    if (gOpen) {
        log("window: a window is already open");
        return nullptr;
    }
    RendererChoice choice = chooseRenderer(renderer);
    quill::logDebug("window: drawing with the %s renderer (%s)", choice.software ? "software" : "accelerated",
                    choice.reason.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("window: no display to open a window on: %s", SDL_GetError());
        return nullptr;
    }
    // Left to itself SDL hands a software renderer's picture to the screen
    // through an OpenGL texture, which brings back the rasteriser just
    // avoided; the window's own shared-memory framebuffer costs a copy.
    if (choice.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int w = static_cast<int>(std::lround(pixels.width));
    int h = static_cast<int>(std::lround(pixels.height));
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (choice.software ? 0 : SDL_WINDOW_OPENGL));
    if (!window) {
        log("window: cannot create a %dx%d window: %s", w, h, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // On a HiDPI screen the window was made in window units and has more
    // pixels than asked; shrink it so the drawable area is what was asked.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    if (pw > 0 && ph > 0 && (pw != ww || ph != wh)) {
        SDL_SetWindowSize(window, std::max(1, w * ww / pw), std::max(1, h * wh / ph));
    }
    // Small enough for any layout to shrink into, large enough that a drag
    // cannot collapse the window to nothing.
    SDL_SetWindowMinimumSize(window, 120, 160);
    auto made = std::unique_ptr<DesktopWindow>(new DesktopWindow(window));
    made->softwareRenderer_ = choice.software;
    made->windowedPixels_ = made->getDrawableSize();
    return made;
}

DesktopWindow::DesktopWindow(SDL_Window* window) : window_(window), windowId_(SDL_GetWindowID(window)) {
    gOpen = true;
}

DesktopWindow::~DesktopWindow() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gOpen = false;
}

Size DesktopWindow::getWindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Size DesktopWindow::getDrawableSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 DesktopWindow::toDesignPoint(int windowX, int windowY) const {
    Size win = getWindowSize();
    Size px = getDrawableSize();
    float sx = win.width > 0.f ? px.width / win.width : 1.f;
    float sy = win.height > 0.f ? px.height / win.height : 1.f;
    return Director::getInstance()->convertToGL(
        {static_cast<float>(windowX) * sx, static_cast<float>(windowY) * sy});
}

void DesktopWindow::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (on) windowedPixels_ = getDrawableSize();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("window: cannot %s fullscreen: %s", on ? "go" : "leave", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    Director::getInstance()->setFrameSize(getDrawableSize());
}

void DesktopWindow::pumpEvents(int waitMillis) {
    SDL_Event event;
    if (waitMillis > 0 && SDL_WaitEventTimeout(&event, waitMillis)) handleEvent(event);
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void DesktopWindow::enterBackground() {
    if (background_) return;
    background_ = true;
    // The finger "left the screen" without lifting: let the game drop the
    // aim instead of firing when the player comes back.
    if (touchDown_) {
        touchDown_ = false;
        quill::InputPath::touchCancel();
    }
    quill::InputPath::deliver({quill::InputEvent::Kind::Background});
}

void DesktopWindow::loseFocus() {
    if (background_ || !playerInput_) return;
    // Another window in front is not a minimised game: play pauses under its
    // dialog, as on a phone's trip to the background, but frames and music
    // go on so the dialog shows. Minimising stops both until the return.
    enterBackground();
    enterForeground();
}

void DesktopWindow::enterForeground() {
    if (!background_) return;
    background_ = false;
    quill::InputPath::deliver({quill::InputEvent::Kind::Foreground});
}

void DesktopWindow::handleEvent(const SDL_Event& event) {
    if (playerInput_ && gamepads_.handleEvent(event)) return;
    Director* d = Director::getInstance();
    switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            enterBackground();
            d->end();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != windowId_) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    enterBackground();
                    d->end();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    loseFocus();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    enterBackground();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    enterForeground();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // The screen lost the window's picture; the next frame
                    // must draw (and show) all of it, changed or not.
                    d->getRenderer()->forgetPicture();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // A new window surface starts blank.
                    d->getRenderer()->forgetPicture();
                    // The event carries window units; the director wants pixels.
                    d->setFrameSize(getDrawableSize());
                    if (!fullscreen_) windowedPixels_ = getDrawableSize();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (!playerInput_ || event.button.windowID != windowId_ ||
                event.button.button != SDL_BUTTON_LEFT || touchDown_)
                break;
            touchDown_ = true;
            quill::InputPath::touchDown(toDesignPoint(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (!touchDown_ || event.motion.windowID != windowId_) break;
            quill::InputPath::touchMove(toDesignPoint(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !touchDown_) break;
            touchDown_ = false;
            quill::InputPath::touchUp(toDesignPoint(event.button.x, event.button.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys repeat; one press of Esc must leave one screen, not five.
            if (event.key.repeat) break;
            // The window's own key, not the game's: not recorded, and allowed in a replay.
            if (event.key.keysym.sym == SDLK_F11) {
                if (event.type == SDL_KEYDOWN) setFullscreen(!fullscreen_);
                break;
            }
            if (!playerInput_) break;
            KeyCode key = keyCodeFor(event.key.keysym.sym);
            if (key == KeyCode::None) break;
            if (event.type == SDL_KEYDOWN) {
                quill::InputPath::keyDown(key);
            } else {
                quill::InputPath::keyUp(key);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace featherpop
