#pragma once

#include "engine/actions/ActionInterval.h"

namespace quill {

// Reshapes the progress of another interval action. Every curve starts at 0
// and ends at exactly 1, so an eased action still leaves its exact final value.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

    // The curve itself, exposed for tests and for code that eases by hand.
    virtual double ease(double t) const = 0;

protected:
    explicit ActionEase(ActionInterval* inner);
    Ref<ActionInterval> cloneInner() const { return refCast<ActionInterval>(inner_->clone()); }

    Ref<ActionInterval> inner_;
};

#define QUILL_DECLARE_EASE(Name)                                              \
    class Name : public ActionEase {                                          \
    public:                                                                   \
        static Ref<Name> create(ActionInterval* inner);                       \
        explicit Name(ActionInterval* inner) : ActionEase(inner) {}           \
        double ease(double t) const override;                                 \
        Ref<Action> clone() const override;                                   \
    };

// Back: overshoots by about 10 % (pulls back before going, or goes past and settles).
QUILL_DECLARE_EASE(EaseBackIn)
QUILL_DECLARE_EASE(EaseBackOut)
QUILL_DECLARE_EASE(EaseSineIn)
QUILL_DECLARE_EASE(EaseSineOut)
QUILL_DECLARE_EASE(EaseSineInOut)
QUILL_DECLARE_EASE(EaseExponentialOut)

#undef QUILL_DECLARE_EASE

// Springs past the end and rings down; period is in units of the duration.
class EaseElasticOut : public ActionEase {
public:
    static Ref<EaseElasticOut> create(ActionInterval* inner, double period = 0.3);
    EaseElasticOut(ActionInterval* inner, double period) : ActionEase(inner), period_(period) {}
    double ease(double t) const override;
    Ref<Action> clone() const override;

private:
    double period_;
};

// t to the power rate (in) or 1/rate (out).
class EaseIn : public ActionEase {
public:
    static Ref<EaseIn> create(ActionInterval* inner, double rate);
    EaseIn(ActionInterval* inner, double rate) : ActionEase(inner), rate_(rate) {}
    double ease(double t) const override;
    Ref<Action> clone() const override;

private:
    double rate_;
};

class EaseOut : public ActionEase {
public:
    static Ref<EaseOut> create(ActionInterval* inner, double rate);
    EaseOut(ActionInterval* inner, double rate) : ActionEase(inner), rate_(rate) {}
    double ease(double t) const override;
    Ref<Action> clone() const override;

private:
    double rate_;
};

}  // namespace quill
