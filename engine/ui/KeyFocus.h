#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/events/EventListener.h"
#include "engine/ui/FocusTargets.h"

namespace quill {
class DrawNode;
class Node;
}  // namespace quill

namespace quill::ui {

// Menus and dialogs with keys: the arrows move a visible focus between the
// controls a tap would reach (findFocusTargets: the topmost dialog's
// buttons), and Enter or Space (a gamepad's A) presses the focused one with
// a tap on its middle, so it does exactly what a finger's tap does.
//
// It hears keys after everything in the scene, so a screen that uses the
// arrows itself (play aiming with keys) keeps them by stopping them; only
// keys nobody took move the focus. The first arrow or Enter shows the focus
// on the control nearest the middle of the screen (where a dialog puts its
// main button) without pressing anything. The
// focus goes away with a real touch, and when its control is no longer
// reachable (its dialog closed, another opened over it).
//
// The ring is drawn above the whole scene around the focused control's box,
// dark outside and bright inside so it reads on light and dark panels.
class KeyFocus {
public:
    // How far the ring stands outside the control's box, in points.
    static constexpr float kRingGap = 6.f;

    KeyFocus();
    ~KeyFocus();
    KeyFocus(const KeyFocus&) = delete;
    KeyFocus& operator=(const KeyFocus&) = delete;

    // The focused control, or null when no focus shows.
    Node* getFocused() const { return focused_.get(); }
    // The ring node while it shows (a child of the running scene), or null.
    DrawNode* getRing() const;
    // For state dumps: "keyFocus" with the focused control's name and the
    // middle of its box, only while a focus shows.
    void writeState(nlohmann::json& out) const;

private:
    bool onKeyPressed(KeyCode key);
    bool onKeyReleased(KeyCode key);
    // Once a frame: the focus follows its control or goes.
    void refresh();
    void focus(Node* node);
    void drop();
    void drawRing(Rect box);

    Ref<EventListenerKeyboard> keys_;
    Ref<EventListenerTouchOneByOne> touches_;
    Ref<Node> focused_;
    Ref<DrawNode> ring_;
    Rect ringBox_;
    KeyCode pressing_ = KeyCode::None;  // the key whose tap is down
    Vec2 pressedAt_;
    bool tapping_ = false;  // our own touch is being delivered
};

}  // namespace quill::ui
