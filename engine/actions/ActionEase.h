#pragma once

#include "engine/actions/ActionInterval.h"

namespace quill {

// Reshapes the progress of another interval action. The ends are pinned (0 at
// the start, exactly 1 at the end) so an eased action still leaves its exact
// final value; in between a curve may dip below 0 or overshoot 1, and the
// inner action follows it past its ends.
//
// Each family comes as In (slow start), Out (slow end) and InOut (both);
// reversing an eased action reverses the inner action under the mirrored
// curve (In <-> Out). A null inner action is logged and gives null.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

    // The curve with its ends pinned, for tests and for code that eases by hand.
    double ease(double t) const { return t <= 0.0 ? 0.0 : t >= 1.0 ? 1.0 : curve(t); }

protected:
    explicit ActionEase(ActionInterval* inner);
    virtual double curve(double t) const = 0;
    Ref<ActionInterval> cloneInner() const { return refCast<ActionInterval>(inner_->clone()); }
    Ref<ActionInterval> reverseInner() const { return refCast<ActionInterval>(inner_->reverse()); }

    Ref<ActionInterval> inner_;
};

#define QUILL_DECLARE_EASE(Name)                                          \
    class Name : public ActionEase {                                      \
    public:                                                               \
        [[nodiscard]] static Ref<Name> create(Ref<ActionInterval> inner); \
        explicit Name(ActionInterval* inner) : ActionEase(inner) {}       \
        Ref<Action> clone() const override;                               \
        Ref<FiniteTimeAction> reverse() const override;                   \
                                                                          \
    protected:                                                            \
        double curve(double t) const override;                            \
    };

// The parameter is checked at creation: a value that is not a positive number
// is logged and replaced by the family's default.
#define QUILL_DECLARE_EASE_WITH(Name, param, getter, fallback)                                   \
    class Name : public ActionEase {                                                             \
    public:                                                                                      \
        [[nodiscard]] static Ref<Name> create(Ref<ActionInterval> inner, double param fallback); \
        Name(ActionInterval* inner, double param);                                               \
        Ref<Action> clone() const override;                                                      \
        Ref<FiniteTimeAction> reverse() const override;                                          \
        double getter() const { return param##_; }                                               \
                                                                                                 \
    protected:                                                                                   \
        double curve(double t) const override;                                                   \
                                                                                                 \
    private:                                                                                     \
        double param##_;                                                                         \
    };

// t to the power rate: EaseIn(a, 2) is the quadratic ease; a rate that is
// not positive is taken as 1 (linear).
QUILL_DECLARE_EASE_WITH(EaseIn, rate, getRate, )
QUILL_DECLARE_EASE_WITH(EaseOut, rate, getRate, )
QUILL_DECLARE_EASE_WITH(EaseInOut, rate, getRate, )

QUILL_DECLARE_EASE(EaseSineIn)
QUILL_DECLARE_EASE(EaseSineOut)
QUILL_DECLARE_EASE(EaseSineInOut)

// Doubles its pace each tenth of the way.
QUILL_DECLARE_EASE(EaseExponentialIn)
QUILL_DECLARE_EASE(EaseExponentialOut)
QUILL_DECLARE_EASE(EaseExponentialInOut)

// Back: overshoots by about 10 % (pulls back before going, or goes past and settles).
QUILL_DECLARE_EASE(EaseBackIn)
QUILL_DECLARE_EASE(EaseBackOut)
QUILL_DECLARE_EASE(EaseBackInOut)

// Bounce: lands like a dropped ball, three hops of shrinking height.
QUILL_DECLARE_EASE(EaseBounceIn)
QUILL_DECLARE_EASE(EaseBounceOut)
QUILL_DECLARE_EASE(EaseBounceInOut)

// Elastic: springs past the end and rings down; period is in units of the
// duration (0.3 is a lively spring, and the default for a bad period).
QUILL_DECLARE_EASE_WITH(EaseElasticIn, period, getPeriod, = 0.3)
QUILL_DECLARE_EASE_WITH(EaseElasticOut, period, getPeriod, = 0.3)
QUILL_DECLARE_EASE_WITH(EaseElasticInOut, period, getPeriod, = 0.3)

#undef QUILL_DECLARE_EASE
#undef QUILL_DECLARE_EASE_WITH

}  // namespace quill
