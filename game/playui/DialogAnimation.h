#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

// How every dialog of the game comes and goes: a black backdrop dims what is
// beneath, the dialog's panel drops in from above the screen and settles with
// a small overshoot, and on closing it dips a little and leaves upwards while
// the backdrop fades out; the dialog then removes itself.
//
// A dialog layer inherits this (or holds one) and names its panel:
//
//     class UIGuideLayer : public quill::Layer, public DialogAnimation {
//         UIGuideLayer() : DialogAnimation(this) {}
//         ... createGrayLayer(); setPanel(card); layerAppear(0.5f); ...
//     };
//
// The backdrop and the panel are children of the dialog; the dialog pointer
// is the owner, so this object never outlives it.
class DialogAnimation {
public:
    // What callers use unless their screen says otherwise.
    static constexpr float kDuration = 0.5f;
    // The panel starts (and leaves to) this height minus its own y, which is
    // above the 800-point screen for any panel laid out on it.
    static constexpr float kOffscreenY = 1000.f;
    // The backdrop as it is created, once shown, and when gone.
    static constexpr std::uint8_t kGrayStartOpacity = 168;
    static constexpr std::uint8_t kGrayShownOpacity = 128;
    // Tag of the panel's move, so an exit replaces an entrance still running.
    static constexpr int kMoveActionTag = -21850;

    explicit DialogAnimation(quill::Node* dialog) : dialog_(dialog) {}
    virtual ~DialogAnimation() = default;
    DialogAnimation(const DialogAnimation&) = delete;
    DialogAnimation& operator=(const DialogAnimation&) = delete;

    // A full-screen black layer at opacity 168, added to the dialog at
    // z-order -1. A second call keeps the first backdrop.
    // may be dropped: the dialog owns the backdrop; the pointer is for callers that restyle it.
    quill::LayerColor* createGrayLayer();
    quill::LayerColor* getGrayLayer() const { return gray_.get(); }

    // The node that falls in and leaves; without one only the backdrop fades.
    void setPanel(quill::Node* panel) { panel_ = panel; }
    quill::Node* getPanel() const { return panel_.get(); }

    // The panel falls in over duration while the backdrop fades to 128.
    virtual void layerAppear(float duration);
    // The panel leaves upwards and the backdrop fades to 0 over duration;
    // then removeCallBack takes the dialog off its parent. Only the first
    // call counts: a second tap during the exit must not close it twice.
    virtual void layerDisappear(float duration);
    bool isClosing() const { return closing_; }

    // With (x, y) the node's laid-out position: puts it at (x, target.y - y)
    // and moves it back to (x, y) in duration with a back-out ease.
    void runFallDownAction(quill::Node* node, float duration, quill::Vec2 target);
    // Moves the node from wherever it is to (x, target.y - y) in duration
    // with a back-in ease. (x, y) is the laid-out position even when the
    // fall is still running, so a dialog closed during its entrance still
    // leaves upwards instead of sinking to a point below its place.
    void runGetUpAction(quill::Node* node, float duration, quill::Vec2 target);

    // Removes the node (the dialog) from its parent, with cleanup.
    virtual void removeCallBack(quill::Node* node);

    // A modal dialog takes every touch (one by one, swallowed), so nothing
    // beneath it can be touched while it is shown.
    static void takeAllTouches(quill::Node* dialog);

protected:
    quill::Node* getDialog() const { return dialog_; }

private:
    // The laid-out position of a node this dialog moves: the first time it
    // is asked, the node's position; after that, the remembered one.
    quill::Vec2 laidOutPosition(quill::Node* node);

    struct Placed {
        quill::Node* node;
        // Held so the address cannot be reused by another node; empty for
        // the dialog itself, which must not own itself.
        quill::Ref<quill::Node> keep;
        quill::Vec2 position;
    };

    quill::Node* dialog_;
    quill::Ref<quill::LayerColor> gray_;
    quill::Ref<quill::Node> panel_;
    std::vector<Placed> placed_;
    bool closing_ = false;
};
