#pragma once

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
    // Applies the state at progress t in [0, 1]; t = 1 leaves the exact final value.
    virtual void update(double t) = 0;
    Ref<FiniteTimeAction> cloneFinite() const { return refCast<FiniteTimeAction>(clone()); }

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
    explicit ActionInterval(double duration);

private:
    double elapsed_ = 0.0;
    bool done_ = false;
};

class DelayTime : public ActionInterval {
public:
    static Ref<DelayTime> create(double duration);
    explicit DelayTime(double duration) : ActionInterval(duration) {}
    void update(double) override {}
    Ref<Action> clone() const override;
};

// Runs its actions one after the other; time a part does not use passes to
// the next, so the whole lasts exactly the sum of its parts.
class Sequence : public ActionInterval {
public:
    static Ref<Sequence> create(std::vector<Ref<FiniteTimeAction>> actions);
    template <class... A>
    static Ref<Sequence> create(A... actions) {
        return create(std::vector<Ref<FiniteTimeAction>>{Ref<FiniteTimeAction>(actions)...});
    }
    explicit Sequence(std::vector<Ref<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Ref<Action> clone() const override;

private:
    std::vector<Ref<FiniteTimeAction>> actions_;
    std::size_t current_ = 0;  // first part not finished
    bool currentStarted_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Ref<Spawn> create(std::vector<Ref<FiniteTimeAction>> actions);
    template <class... A>
    static Ref<Spawn> create(A... actions) {
        return create(std::vector<Ref<FiniteTimeAction>>{Ref<FiniteTimeAction>(actions)...});
    }
    explicit Spawn(std::vector<Ref<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Ref<Action> clone() const override;

private:
    std::vector<Ref<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
public:
    static Ref<Repeat> create(FiniteTimeAction* action, unsigned times);
    Repeat(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Ref<Action> clone() const override;

private:
    Ref<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

// Restarts an interval action whenever it ends, carrying the leftover time.
class RepeatForever : public Action {
public:
    static Ref<RepeatForever> create(ActionInterval* action);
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
class Speed : public Action {
public:
    static Ref<Speed> create(Action* action, double speed);
    Speed(Action* action, double speed);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    double step(double dt) override;
    Ref<Action> clone() const override;
    void setSpeed(double s) { speed_ = s; }
    double getSpeed() const { return speed_; }

private:
    Ref<Action> inner_;
    double speed_;
};

// --- node property actions ------------------------------------------------------

// By-actions add their change on top of whatever else moves the node at the
// same time; to-actions end exactly on their target.
class MoveBy : public ActionInterval {
public:
    static Ref<MoveBy> create(double duration, Vec2 delta);
    MoveBy(double duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;

protected:
    Vec2 delta_;
    Vec2 start_, previous_;
};

class MoveTo : public ActionInterval {
public:
    static Ref<MoveTo> create(double duration, Vec2 position);
    MoveTo(double duration, Vec2 position) : ActionInterval(duration), end_(position) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;

private:
    Vec2 end_, start_;
};

// Moves along hops of the given height (negative dips); jumps hops in all.
class JumpBy : public ActionInterval {
public:
    static Ref<JumpBy> create(double duration, Vec2 delta, float height, int jumps);
    JumpBy(double duration, Vec2 delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;

protected:
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_, previous_;
};

class JumpTo : public JumpBy {
public:
    static Ref<JumpTo> create(double duration, Vec2 position, float height, int jumps);
    JumpTo(double duration, Vec2 position, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), end_(position) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static Ref<ScaleTo> create(double duration, float scale);
    static Ref<ScaleTo> create(double duration, float sx, float sy);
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
    static Ref<ScaleBy> create(double duration, float scale);
    static Ref<ScaleBy> create(double duration, float sx, float sy);
    ScaleBy(double duration, float sx, float sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
    void startWithTarget(Node* target) override;
    Ref<Action> clone() const override;

private:
    float byX_, byY_;
};

// Turns the short way round to an angle in degrees (clockwise positive).
class RotateTo : public ActionInterval {
public:
    static Ref<RotateTo> create(double duration, float degrees);
    RotateTo(double duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;

private:
    float end_, start_ = 0.f, diff_ = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static Ref<RotateBy> create(double duration, float degrees);
    RotateBy(double duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;

private:
    float delta_, start_ = 0.f;
};

class FadeTo : public ActionInterval {
public:
    static Ref<FadeTo> create(double duration, std::uint8_t opacity);
    FadeTo(double duration, std::uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ref<Action> clone() const override;

private:
    std::uint8_t end_, start_ = 255;
};

class FadeIn : public FadeTo {
public:
    static Ref<FadeIn> create(double duration);
    explicit FadeIn(double duration) : FadeTo(duration, 255) {}
    Ref<Action> clone() const override;
};

class FadeOut : public FadeTo {
public:
    static Ref<FadeOut> create(double duration);
    explicit FadeOut(double duration) : FadeTo(duration, 0) {}
    Ref<Action> clone() const override;
};

}  // namespace quill
