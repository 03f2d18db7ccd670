#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

class PhysicsScene;

// Play with keys (a gamepad arrives as the same keys): Left and Right turn
// the aim, faster the longer they are held; Up or Space fires; Down or Tab
// swaps the loaded and the ready ball; P pauses as Back does. Enter does
// nothing in play but is kept too: the keys' focus on menus and dialogs
// hears only what play leaves.
//
// It drives the play layer through the very handlers a finger reaches: the
// aim is a touch pointing above the slingshot at kReach points, so a key shot
// flies exactly as a touch towards the same angle does, with the aim guide
// shown while the keys aim. Keys do nothing while play is paused, over, or
// covered by a dialog or the stage card, where a finger would not reach play
// either.
class KeyboardAim : public quill::Node {
public:
    // Far enough from the slingshot that no aim point falls on the bird or
    // the ready ball, whose touches mean something else.
    static constexpr float kReach = 300.f;
    // Degrees above the horizontal; within the steepest and flattest aims
    // that fire (the piercing ball's limit is checked when firing).
    static constexpr float kMinAngle = 11.f;
    static constexpr float kMaxAngle = 169.f;
    static constexpr float kStartAngle = 90.f;
    // Degrees per second: a tap nudges, a held key sweeps.
    static constexpr float kSlowTurn = 30.f;
    static constexpr float kFastTurn = 150.f;
    static constexpr float kRampSeconds = 1.f;  // from slow to fast while held

    [[nodiscard]] static quill::Ref<KeyboardAim> create(PhysicsScene* play);
    explicit KeyboardAim(PhysicsScene* play) : play_(play) {}

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    float getAngle() const { return angle_; }
    bool isAiming() const { return aiming_; }
    // The point a touch would aim at for that angle, in play-layer points.
    static quill::Vec2 aimPoint(float angleDegrees);

private:
    bool onKeyPressed(quill::KeyCode key);
    bool onKeyReleased(quill::KeyCode key);
    // Play would take a finger now.
    bool isPlayReachable() const;
    void beginAim();
    void fire();
    void cancelAim();

    PhysicsScene* play_;
    quill::Ref<quill::EventListenerKeyboard> keys_;
    float angle_ = kStartAngle;
    int turning_ = 0;  // +1 left (counter-clockwise), -1 right, 0 still
    float heldSeconds_ = 0.f;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    bool aiming_ = false;
};
