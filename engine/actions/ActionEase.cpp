/*
 * Bends the progress of an inner interval action. The wrapper takes its duration from the inner
 * action and keeps the time itself; its update() passes the bent progress straight to the inner
 * update(), so the inner step() is not used. The formulas are free functions on 0 to 1, and most
 * of the other shapes are mirrored from an in curve. Two macros generate creation, cloning and
 * reversal for the classes, which leaves only curve() to be written by hand.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/platform/Log.h"

namespace quill {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;             // about 10 % overshoot
constexpr double kBackInOut = kBack * 1.525;  // the same overshoot on each half
constexpr double kDefaultRate = 1.0;
constexpr double kDefaultPeriod = 0.3;

double checked(double value, double fallback, const char* who, const char* what) {
    // NaN fails the comparison and infinity fails isfinite(), so neither can reach the curve
    // formulas.
    if (value > 0.0 && std::isfinite(value)) return value;
    log("%s: %g is not a %s; using %g", who, value, what, fallback);
    return fallback;
}

// Builds the out and in-out curves from an in curve, so each family is defined once.
template <class In>
double outOf(In in, double t) {
    // Turns the curve half a turn about its middle. With in(t) = t * t, a t of 0.25 gives 1 -
    // 0.5625 = 0.4375.
    return 1.0 - in(1.0 - t);
}
template <class In>
double inOutOf(In in, double t) {
    // Each half plays the whole in curve at half height, the second one mirrored. They meet at 0.5
    // as long as in(1) is 1. With in(t) = t * t, 0.25 gives 0.125 and 0.75 gives 0.875.
    return t < 0.5 ? 0.5 * in(2.0 * t) : 1.0 - 0.5 * in(2.0 - 2.0 * t);
}

double powerIn(double t, double rate) {
    return std::pow(t, rate);
}
double exponentialIn(double t) {
    // Taking off 1 and dividing by 1023, which is 2^10 - 1, makes the formula hit 0 and 1 at its
    // ends, so there is no jump where ease() pins them.
    return (std::pow(2.0, 10.0 * t) - 1.0) / 1023.0;
}
double backIn(double t, double s) {
    // Below zero while t is less than s / (s + 1), about 0.63 for kBack; that is the pull back. At
    // t = 1 the bracket is 1, so the curve ends at 1 for any s.
    return t * t * ((s + 1.0) * t - s);
}
double bounceOut(double t) {
    // This is 2.75 squared, so the first parabola reaches 1 exactly at t = 1 / 2.75. The later
    // pieces use the same k, centred on the middle of their hop. The constants added are the low
    // points of the hops, and their distance from 1 shrinks to a quarter each time: 0.25, 0.0625,
    // 0.015625.
    constexpr double k = 7.5625;
    if (t < 1.0 / 2.75) return k * t * t;
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return k * t * t + 0.984375;
}
double bounceIn(double t) {
    return 1.0 - bounceOut(1.0 - t);
}
double elasticOut(double t, double period) {
    // The shift of a quarter period makes the sine -1 at t = 0, so the curve starts at 1 - 1 = 0.
    // At t = 1 the swing has shrunk to at most 2^-10, about 0.001, and ease() replaces that
    // remainder with exactly 1.
    return std::pow(2.0, -10.0 * t) * std::sin((t - period / 4.0) * 2.0 * kPi / period) + 1.0;
}
double elasticIn(double t, double period) {
    return 1.0 - elasticOut(1.0 - t, period);
}
}  // namespace

// Reads the inner action without testing it, so create() has to turn null away first.
ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), inner_(inner) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action may have its own tidying to do; Blink, for one, restores the node's
    // visibility in stop().
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(double t) {
    // Calls ease() rather than curve(), so the end arrives as exactly 1.0, the value that interval
    // actions test for. A t above 1 from an outer ease is cut to 1 here.
    inner_->update(ease(t));
}

// Mirror is the class that reverse() builds; an InOut class names itself. When the inner action
// has no reverse, null is returned without calling Mirror::create(), which would log a second and
// misleading message.
#define QUILL_DEFINE_EASE(Name, Mirror)                                      \
    Ref<Name> Name::create(Ref<ActionInterval> inner) {                      \
        if (!inner) {                                                        \
            log(#Name ": there is no action to ease");                       \
            return nullptr;                                                  \
        }                                                                    \
        return makeRef<Name>(inner);                                         \
    }                                                                        \
    Ref<Action> Name::clone() const {                                        \
        return create(cloneInner());                                         \
    }                                                                        \
    Ref<FiniteTimeAction> Name::reverse() const {                            \
        Ref<ActionInterval> back = reverseInner();                           \
        return back ? Ref<FiniteTimeAction>(Mirror::create(back)) : nullptr; \
    }

// The same with one parameter, stored in a member named after it: rate becomes rate_. The check
// sits in the constructor, so objects made without create() get it too. EaseIn with a rate of -2
// logs and stores 1.
#define QUILL_DEFINE_EASE_WITH(Name, Mirror, param, what, fallback)                    \
    Ref<Name> Name::create(Ref<ActionInterval> inner, double param) {                  \
        if (!inner) {                                                                  \
            log(#Name ": there is no action to ease");                                 \
            return nullptr;                                                            \
        }                                                                              \
        return makeRef<Name>(inner, param);                                            \
    }                                                                                  \
    Name::Name(ActionInterval* inner, double param)                                    \
        : ActionEase(inner), param##_(checked(param, fallback, #Name, what)) {}        \
    Ref<Action> Name::clone() const {                                                  \
        return create(cloneInner(), param##_);                                         \
    }                                                                                  \
    Ref<FiniteTimeAction> Name::reverse() const {                                      \
        Ref<ActionInterval> back = reverseInner();                                     \
        return back ? Ref<FiniteTimeAction>(Mirror::create(back, param##_)) : nullptr; \
    }

QUILL_DEFINE_EASE_WITH(EaseIn, EaseOut, rate, "rate", kDefaultRate)
QUILL_DEFINE_EASE_WITH(EaseOut, EaseIn, rate, "rate", kDefaultRate)
QUILL_DEFINE_EASE_WITH(EaseInOut, EaseInOut, rate, "rate", kDefaultRate)
double EaseIn::curve(double t) const {
    return powerIn(t, rate_);
}
double EaseOut::curve(double t) const {
    // The inverse of the in curve, not outOf() of it: with rate 2, a t of 0.25 gives 0.5.
    return powerIn(t, 1.0 / rate_);
}
double EaseInOut::curve(double t) const {
    return inOutOf([this](double u) { return powerIn(u, rate_); }, t);
}

QUILL_DEFINE_EASE(EaseSineIn, EaseSineOut)
QUILL_DEFINE_EASE(EaseSineOut, EaseSineIn)
QUILL_DEFINE_EASE(EaseSineInOut, EaseSineInOut)
double EaseSineIn::curve(double t) const {
    return 1.0 - std::cos(t * kPi / 2.0);
}
double EaseSineOut::curve(double t) const {
    return std::sin(t * kPi / 2.0);
}
double EaseSineInOut::curve(double t) const {
    // Half a cosine wave is already slow at both ends, so inOutOf() is not needed.
    return 0.5 * (1.0 - std::cos(kPi * t));
}

QUILL_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut)
QUILL_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn)
QUILL_DEFINE_EASE(EaseExponentialInOut, EaseExponentialInOut)
double EaseExponentialIn::curve(double t) const {
    return exponentialIn(t);
}
double EaseExponentialOut::curve(double t) const {
    return outOf(exponentialIn, t);
}
double EaseExponentialInOut::curve(double t) const {
    return inOutOf(exponentialIn, t);
}

QUILL_DEFINE_EASE(EaseBackIn, EaseBackOut)
QUILL_DEFINE_EASE(EaseBackOut, EaseBackIn)
QUILL_DEFINE_EASE(EaseBackInOut, EaseBackInOut)
double EaseBackIn::curve(double t) const {
    return backIn(t, kBack);
}
double EaseBackOut::curve(double t) const {
    return outOf([](double u) { return backIn(u, kBack); }, t);
}
double EaseBackInOut::curve(double t) const {
    // With kBackInOut the in curve dips by about 20 %, which inOutOf() halves to the same 10 % as
    // the other two.
    return inOutOf([](double u) { return backIn(u, kBackInOut); }, t);
}

QUILL_DEFINE_EASE(EaseBounceIn, EaseBounceOut)
QUILL_DEFINE_EASE(EaseBounceOut, EaseBounceIn)
QUILL_DEFINE_EASE(EaseBounceInOut, EaseBounceInOut)
double EaseBounceIn::curve(double t) const {
    return bounceIn(t);
}
double EaseBounceOut::curve(double t) const {
    return bounceOut(t);
}
double EaseBounceInOut::curve(double t) const {
    return inOutOf(bounceIn, t);
}

QUILL_DEFINE_EASE_WITH(EaseElasticIn, EaseElasticOut, period, "period", kDefaultPeriod)
QUILL_DEFINE_EASE_WITH(EaseElasticOut, EaseElasticIn, period, "period", kDefaultPeriod)
QUILL_DEFINE_EASE_WITH(EaseElasticInOut, EaseElasticInOut, period, "period", kDefaultPeriod)
double EaseElasticIn::curve(double t) const {
    return elasticIn(t, period_);
}
double EaseElasticOut::curve(double t) const {
    return elasticOut(t, period_);
}
double EaseElasticInOut::curve(double t) const {
    // The period is measured within each half, so 0.3 covers 0.15 of the whole duration.
    return inOutOf([this](double u) { return elasticIn(u, period_); }, t);
}

#undef QUILL_DEFINE_EASE
#undef QUILL_DEFINE_EASE_WITH

}  // namespace quill
