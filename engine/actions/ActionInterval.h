#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace quill {

// An action with a known length. Composites (sequence, spawn, repeat, eases)
// drive their parts through update(progress), so any of them can be wrapped
// in any other.
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }
    // Applies the state at progress t. t == 1 exactly is the end and leaves the
    // exact final value. An ease may hand over values beyond [0, 1] before the
    // end (a pull-back below 0, an overshoot above 1): property actions follow
    // them past their ends, so the node visibly overshoots and settles.
    virtual void update(double t) = 0;
    Ref<FiniteTimeAction> cloneFinite() const { return refCast<FiniteTimeAction>(clone()); }
    // The same change played backwards from wherever the node then is: a
    // by-action undoes itself, a sequence runs its parts' reverses last to
    // first. Actions towards a fixed value have none: they log one line and
    // return null.
    virtual Ref<FiniteTimeAction> reverse() const;

protected:
    double duration_ = 0.0;
};

// Progress comes from accumulated time: the action is done on the frame its
// elapsed time reaches the duration (within a microsecond, so summed 1/60 s
// steps land on the frame a player would count).
class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double kTimeEpsilon = 1e-6;

    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    double step(double dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    // A negative or non-numeric duration is logged and taken as 0.
    explicit ActionInterval(double duration);

private:
    double elapsed_ = 0.0;
    bool done_ = false;
};

class DelayTime : public ActionInterval {
public:
    [[nodiscard]] static Ref<DelayTime> create(double duration);
    explicit DelayTime(double duration) : ActionInterval(duration) {}
    void update(double) override {}
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;
};

// Runs its actions one after the other; time a part does not use passes to
// the next, so the whole lasts exactly the sum of its parts. Under an ease
// that overshoots, the last timed part rides the overshoot and the instants
// after it wait for the real end.
class Sequence : public ActionInterval {
public:
    // Null parts are dropped with one log line.
    [[nodiscard]] static Ref<Sequence> create(std::vector<Ref<FiniteTimeAction>> actions);
    template <class... A>
    [[nodiscard]] static Ref<Sequence> create(A... actions) {
        return create(std::vector<Ref<FiniteTimeAction>>{Ref<FiniteTimeAction>(actions)...});
    }
    explicit Sequence(std::vector<Ref<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    std::vector<Ref<FiniteTimeAction>> actions_;
    std::size_t closing_ = 0;  // the last part with a length
    std::size_t current_ = 0;  // first part not finished
    double currentStart_ = 0.0;
    bool currentStarted_ = false;
};

// Runs its actions together; lasts as long as the longest, which rides an
// ease's overshoot while the shorter ones have long ended.
class Spawn : public ActionInterval {
public:
    // Null parts are dropped with one log line.
    [[nodiscard]] static Ref<Spawn> create(std::vector<Ref<FiniteTimeAction>> actions);
    template <class... A>
    [[nodiscard]] static Ref<Spawn> create(A... actions) {
        return create(std::vector<Ref<FiniteTimeAction>>{Ref<FiniteTimeAction>(actions)...});
    }
    explicit Spawn(std::vector<Ref<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    std::vector<Ref<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

// Runs an action a number of times in a row (0 times: done at once).
class Repeat : public ActionInterval {
public:
    // A null action is logged and gives null.
    [[nodiscard]] static Ref<Repeat> create(Ref<FiniteTimeAction> action, unsigned times);
    Repeat(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    Ref<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

// Restarts an interval action whenever it ends, carrying the leftover time.
// A zero-length action runs once a frame rather than spinning within one.
class RepeatForever : public Action {
public:
    // A null action is logged and gives null.
    [[nodiscard]] static Ref<RepeatForever> create(Ref<ActionInterval> action);
    explicit RepeatForever(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    double step(double dt) override;
    Ref<Action> clone() const override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    Ref<ActionInterval> inner_;
};

// Plays another action faster or slower; the speed may change while it runs.
// 0 holds it still; a negative or non-numeric speed is logged and taken as 0.
class Speed : public Action {
public:
    // A null action is logged and gives null.
    [[nodiscard]] static Ref<Speed> create(Ref<Action> action, double speed);
    Speed(Action* action, double speed);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    double step(double dt) override;
    Ref<Action> clone() const override;
    void setSpeed(double s);
    double getSpeed() const { return speed_; }
    Action* getInnerAction() const { return inner_.get(); }

private:
    Ref<Action> inner_;
    double speed_ = 1.0;
};

// --- node property actions ------------------------------------------------------

// By-actions add their change on top of whatever else moves the node at the
// same time; to-actions end exactly on their target.
class MoveBy : public ActionInterval {
public:
    [[nodiscard]] static Ref<MoveBy> create(double duration, Vec2 delta);
    MoveBy(double duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    Vec2 delta_;
    Vec2 start_, previous_;
};

class MoveTo : public ActionInterval {
public:
    [[nodiscard]] static Ref<MoveTo> create(double duration, Vec2 position);
    MoveTo(double duration, Vec2 position) : ActionInterval(duration), end_(position) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;

private:
    Vec2 end_, start_;
};

// Moves along hops of the given height (negative dips); jumps hops in all
// (fewer than one is logged and taken as one).
class JumpBy : public ActionInterval {
public:
    [[nodiscard]] static Ref<JumpBy> create(double duration, Vec2 delta, float height, int jumps);
    JumpBy(double duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_, previous_;
};

class JumpTo : public JumpBy {
public:
    [[nodiscard]] static Ref<JumpTo> create(double duration, Vec2 position, float height, int jumps);
    JumpTo(double duration, Vec2 position, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), end_(position) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    Vec2 end_;
};

// A cubic curve from where the node starts: both control points and the end
// are offsets from that start. Stacks with other movement like MoveBy.
class BezierBy : public ActionInterval {
public:
    struct Curve {
        Vec2 control1, control2, end;
    };
    [[nodiscard]] static Ref<BezierBy> create(double duration, Curve curve);
    BezierBy(double duration, Curve curve) : ActionInterval(duration), curve_(curve) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    Curve curve_;
    Vec2 start_, previous_;
};

// The same curve with its control points and end in the parent's space.
class BezierTo : public BezierBy {
public:
    [[nodiscard]] static Ref<BezierTo> create(double duration, Curve curve);
    BezierTo(double duration, Curve curve) : BezierBy(duration, curve), absolute_(curve) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    Curve absolute_;
};

class ScaleTo : public ActionInterval {
public:
    [[nodiscard]] static Ref<ScaleTo> create(double duration, float scale);
    [[nodiscard]] static Ref<ScaleTo> create(double duration, float sx, float sy);
    ScaleTo(double duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;

protected:
    float endX_, endY_;
    float startX_ = 1.f, startY_ = 1.f;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    [[nodiscard]] static Ref<ScaleBy> create(double duration, float scale);
    [[nodiscard]] static Ref<ScaleBy> create(double duration, float sx, float sy);
    ScaleBy(double duration, float sx, float sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
    void startWithTarget(Node* target) override;
    Ref<Action> clone() const override;
    // A factor of 0 cannot be undone: logged, null.
    Ref<FiniteTimeAction> reverse() const override;

private:
    float byX_, byY_;
};

// Turns the short way round to an angle in degrees (clockwise positive).
class RotateTo : public ActionInterval {
public:
    [[nodiscard]] static Ref<RotateTo> create(double duration, float degrees);
    RotateTo(double duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;

private:
    float end_, start_ = 0.f, diff_ = 0.f;
};

class RotateBy : public ActionInterval {
public:
    [[nodiscard]] static Ref<RotateBy> create(double duration, float degrees);
    RotateBy(double duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    float delta_, start_ = 0.f;
};

class FadeTo : public ActionInterval {
public:
    [[nodiscard]] static Ref<FadeTo> create(double duration, std::uint8_t opacity);
    FadeTo(double duration, std::uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;

private:
    std::uint8_t end_, start_ = 255;
};

// To full opacity from wherever the node is; reversed, a fade-out.
class FadeIn : public FadeTo {
public:
    [[nodiscard]] static Ref<FadeIn> create(double duration);
    explicit FadeIn(double duration) : FadeTo(duration, 255) {}
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;
};

// To transparent from wherever the node is; reversed, a fade-in.
class FadeOut : public FadeTo {
public:
    [[nodiscard]] static Ref<FadeOut> create(double duration);
    explicit FadeOut(double duration) : FadeTo(duration, 0) {}
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;
};

// Blends the node's own colour to a colour.
class TintTo : public ActionInterval {
public:
    [[nodiscard]] static Ref<TintTo> create(double duration, Color3B color);
    TintTo(double duration, Color3B color) : ActionInterval(duration), end_(color) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;

private:
    Color3B end_, start_;
};

// Shifts each channel of the node's colour by a signed amount (clamped to 0..255).
class TintBy : public ActionInterval {
public:
    [[nodiscard]] static Ref<TintBy> create(double duration, int dr, int dg, int db);
    TintBy(double duration, int dr, int dg, int db) : ActionInterval(duration), dr_(dr), dg_(dg), db_(db) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    int dr_, dg_, db_;
    Color3B start_;
};

// Hides and shows the node `times` times (fewer than one is logged and taken
// as one), starting hidden. The node's own visibility comes back when the
// blink ends or is stopped, so an interrupted blink never leaves it hidden.
class Blink : public ActionInterval {
public:
    [[nodiscard]] static Ref<Blink> create(double duration, int times);
    Blink(double duration, int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    int times_;
    bool originallyVisible_ = true;
};

// Tweens a number and hands each value to a function: counters that roll up,
// anything without a node property of its own. The last value is exactly `to`.
// A function that stops the action or removes the node is safe.
class ActionFloat : public ActionInterval {
public:
    using Setter = std::function<void(float)>;
    // An empty function is logged; the action then only takes time.
    [[nodiscard]] static Ref<ActionFloat> create(double duration, float from, float to, Setter setter);
    ActionFloat(double duration, float from, float to, Setter setter);
    void update(double t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    float from_, to_;
    Setter setter_;
};

}  // namespace quill
