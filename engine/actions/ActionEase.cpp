#include "engine/actions/ActionEase.h"

#include <cmath>

namespace quill {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;
}  // namespace

ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), inner_(inner) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(double t) {
    // The ends are pinned so no curve's rounding can miss the final value.
    inner_->update(t <= 0.0 ? 0.0 : t >= 1.0 ? 1.0 : ease(t));
}

#define QUILL_DEFINE_EASE(Name)                                                          \
    Ref<Name> Name::create(ActionInterval* inner) {                                      \
        return inner ? makeRef<Name>(inner) : nullptr;                                   \
    }                                                                                    \
    Ref<Action> Name::clone() const { return create(cloneInner()); }

QUILL_DEFINE_EASE(EaseBackIn)
QUILL_DEFINE_EASE(EaseBackOut)
QUILL_DEFINE_EASE(EaseSineIn)
QUILL_DEFINE_EASE(EaseSineOut)
QUILL_DEFINE_EASE(EaseSineInOut)
QUILL_DEFINE_EASE(EaseExponentialOut)

#undef QUILL_DEFINE_EASE

double EaseBackIn::ease(double t) const { return t * t * ((kBack + 1.0) * t - kBack); }

double EaseBackOut::ease(double t) const {
    t -= 1.0;
    return t * t * ((kBack + 1.0) * t + kBack) + 1.0;
}

double EaseSineIn::ease(double t) const { return 1.0 - std::cos(t * kPi / 2.0); }
double EaseSineOut::ease(double t) const { return std::sin(t * kPi / 2.0); }
double EaseSineInOut::ease(double t) const { return -0.5 * (std::cos(kPi * t) - 1.0); }
double EaseExponentialOut::ease(double t) const { return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t); }

Ref<EaseElasticOut> EaseElasticOut::create(ActionInterval* inner, double period) {
    return inner ? makeRef<EaseElasticOut>(inner, period) : nullptr;
}
double EaseElasticOut::ease(double t) const {
    if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
    double s = period_ / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2.0 * kPi / period_) + 1.0;
}
Ref<Action> EaseElasticOut::clone() const { return create(cloneInner(), period_); }

Ref<EaseIn> EaseIn::create(ActionInterval* inner, double rate) {
    return inner ? makeRef<EaseIn>(inner, rate) : nullptr;
}
double EaseIn::ease(double t) const { return std::pow(t, rate_); }
Ref<Action> EaseIn::clone() const { return create(cloneInner(), rate_); }

Ref<EaseOut> EaseOut::create(ActionInterval* inner, double rate) {
    return inner ? makeRef<EaseOut>(inner, rate) : nullptr;
}
double EaseOut::ease(double t) const { return std::pow(t, rate_ > 0.0 ? 1.0 / rate_ : 1.0); }
Ref<Action> EaseOut::clone() const { return create(cloneInner(), rate_); }

}  // namespace quill
