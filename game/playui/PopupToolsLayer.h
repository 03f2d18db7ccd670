#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTypes.h"
#include "game/playui/DialogState.h"

// The two small messages every screen shares.
//
// The question box (kind 11): a dark board with a message and OK, Cancel and
// Close buttons. It takes every touch while shown. OK and Cancel call the
// opener's callbacks (either may be empty) and close the box; Close only
// closes it. With the alternative OK callback (showDialogND) OK hands the
// box to the callback and leaves it open: the callback closes it, usually
// while it opens a shop in its place.
//
// The toast (kind 12): a short message on a dark backing that fades in,
// rises a little, waits and fades out, then removes itself, after the toast
// time (1.5 s) in all. It takes touches while shown.
//
// The message and its font are handed over class-wide just before a popup is
// made, as the show* operations do.
class PopupToolsLayer : public quill::Layer, public DialogState {
public:
    enum Kind { kQuestionBox = 11, kToast = 12 };
    // Button tags of the question box.
    enum ButtonTag { kTagClose = 20, kTagOk = 21, kTagCancel = 22 };

    // Called with the pressed button and the touch-ended kind.
    using TouchCallback = std::function<void(quill::Node* sender, quill::ui::TouchEventType type)>;
    // Called with the pressed button and the question box (as the data).
    using NodeDataCallback = std::function<void(quill::Node* sender, void* popup)>;
    // Kept with a toast; a toast never calls it.
    using ToastCallback = std::function<void(quill::Node* toast)>;

    // The question box, added to parent at z-order 0. Returns it (owned by
    // parent), or null with one log line when there is no parent.
    static PopupToolsLayer* showDialog(quill::Node* parent, const std::string& text,
                                       const std::string& fontPath, TouchCallback okCallback = {},
                                       TouchCallback cancelCallback = {});
    // The same with the alternative OK callback and no Cancel callback.
    static PopupToolsLayer* showDialogND(quill::Node* parent, const std::string& text,
                                         const std::string& fontPath, NodeDataCallback callback);
    // The toast, added to parent at z-order 100.
    static PopupToolsLayer* showToast(quill::Node* parent, const std::string& text,
                                      const std::string& fontPath, ToastCallback removeCallback = {});

    // The factories behind them: a popup of that kind for parent's
    // callbacks, built from the class-wide text and font. Null (logged) for
    // a kind that is neither 11 nor 12.
    [[nodiscard]] static quill::Ref<PopupToolsLayer> createInner(quill::Node* parent,
                                                                 TouchCallback okCallback,
                                                                 TouchCallback cancelCallback, int kind);
    [[nodiscard]] static quill::Ref<PopupToolsLayer> createInnerND(quill::Node* parent,
                                                                   NodeDataCallback callback, int kind);

    // Class-wide: the popup made last while it lives, the message and font
    // of the next popup, the toast time.
    static PopupToolsLayer* getCurrentPopup() { return s_currentPopup; }
    static void setText(const std::string& text) { s_text = text; }
    static const std::string& getText() { return s_text; }
    static void setFontPath(const std::string& fontPath) { s_fontPath = fontPath; }
    static const std::string& getFontPath() { return s_fontPath; }
    static float getToastTime() { return s_toastTime; }

    PopupToolsLayer();
    ~PopupToolsLayer() override;
    bool init(int kind);

    // The box's buttons, acting on their tag when the touch ends.
    void buttonTouchEvent(quill::Node* sender, quill::ui::TouchEventType type);

    // Its kind (11 or 12) and the words it shows.
    void writeDialogState(nlohmann::json& out) const override;

    int getKind() const { return kind_; }
    quill::Node* getParentTarget() const { return parent_; }
    // The box's board, or the toast's holder.
    quill::Node* getBackground() const { return background_; }
    quill::ui::Text* getMessage() const { return message_; }
    // The toast's stretched backing; null for the box.
    quill::ui::ImageView* getToastBacking() const { return backing_; }

    // Geometry of the box, in the board's own points (it is drawn at 0.9).
    static constexpr float kBoxScale = 0.9f;
    // The board's inside, where the message wraps.
    static constexpr float kMessageWrapWidth = 370.f;
    // Geometry of the toast, in its holder's points (the holder is at 0.5).
    static constexpr float kToastHolderScale = 0.5f;
    static constexpr float kToastTextScale = 1.8f;
    static constexpr float kToastBackingHeight = 150.f;
    // The backing leaves this much of the visible width free at the sides.
    static constexpr float kToastScreenMargin = 20.f;

private:
    bool initQuestionBox();
    bool initToast();
    // The message in the class-wide font, or the default font when that one
    // cannot be used; never null.
    [[nodiscard]] quill::Ref<quill::ui::Text> makeMessage() const;
    [[nodiscard]] quill::Ref<quill::ui::Button> makeButton(const std::string& frame, int tag);
    void takeAllTouches();

    static PopupToolsLayer* s_currentPopup;
    static std::string s_text;
    static std::string s_fontPath;
    static float s_toastTime;

    int kind_ = 0;
    quill::Node* parent_ = nullptr;  // the opener, which owns this popup
    TouchCallback okCallback_;
    TouchCallback cancelCallback_;
    NodeDataCallback okCallbackND_;
    ToastCallback toastCallback_;

    quill::Node* background_ = nullptr;  // children of this layer
    quill::ui::Text* message_ = nullptr;
    quill::ui::ImageView* backing_ = nullptr;
};
