#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace quill {

namespace {
constexpr double kEps = ActionInterval::kTimeEpsilon;

float lerp(float a, float b, double t) { return static_cast<float>(a + (b - a) * t); }

// Starts a part unless a call-back in an earlier part stopped the whole action.
bool startPart(FiniteTimeAction* part, Node* target) {
    if (!target) return false;
    part->startWithTarget(target);
    return true;
}
}  // namespace

// --- ActionInterval ---------------------------------------------------------------

ActionInterval::ActionInterval(double duration) { duration_ = std::max(0.0, duration); }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

double ActionInterval::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ + kEps >= duration_) {
        done_ = true;
        update(1.0);
        return std::max(0.0, elapsed_ - duration_);
    }
    update(elapsed_ / duration_);
    return 0.0;
}

// --- DelayTime --------------------------------------------------------------------

Ref<DelayTime> DelayTime::create(double duration) { return makeRef<DelayTime>(duration); }
Ref<Action> DelayTime::clone() const { return create(duration_); }

// --- Sequence ---------------------------------------------------------------------

namespace {
double totalDuration(const std::vector<Ref<FiniteTimeAction>>& actions) {
    double d = 0.0;
    for (auto& a : actions) d += a ? a->getDuration() : 0.0;
    return d;
}
double longestDuration(const std::vector<Ref<FiniteTimeAction>>& actions) {
    double d = 0.0;
    for (auto& a : actions) d = std::max(d, a ? a->getDuration() : 0.0);
    return d;
}
std::vector<Ref<FiniteTimeAction>> withoutNulls(std::vector<Ref<FiniteTimeAction>> actions) {
    actions.erase(std::remove(actions.begin(), actions.end(), Ref<FiniteTimeAction>()), actions.end());
    return actions;
}
std::vector<Ref<FiniteTimeAction>> cloneAll(const std::vector<Ref<FiniteTimeAction>>& actions) {
    std::vector<Ref<FiniteTimeAction>> out;
    for (auto& a : actions) out.push_back(a->cloneFinite());
    return out;
}
}  // namespace

Ref<Sequence> Sequence::create(std::vector<Ref<FiniteTimeAction>> actions) {
    return makeRef<Sequence>(withoutNulls(std::move(actions)));
}

Sequence::Sequence(std::vector<Ref<FiniteTimeAction>> actions)
    : ActionInterval(totalDuration(actions)), actions_(std::move(actions)) {}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(double t) {
    double now = t * duration_;
    double partStart = 0.0;
    for (std::size_t i = 0; i < current_; ++i) partStart += actions_[i]->getDuration();
    while (current_ < actions_.size()) {
        FiniteTimeAction* part = actions_[current_].get();
        if (!currentStarted_) {
            if (!startPart(part, target_)) return;
            currentStarted_ = true;
        }
        double d = part->getDuration();
        bool finishes = t >= 1.0 || now + kEps >= partStart + d;
        if (!finishes) {
            part->update(d > 0.0 ? (now - partStart) / d : 1.0);
            return;
        }
        part->update(1.0);
        // A call-back may have stopped this very sequence.
        if (!target_) return;
        part->stop();
        partStart += d;
        ++current_;
        currentStarted_ = false;
    }
}

Ref<Action> Sequence::clone() const { return create(cloneAll(actions_)); }

// --- Spawn ------------------------------------------------------------------------

Ref<Spawn> Spawn::create(std::vector<Ref<FiniteTimeAction>> actions) {
    return makeRef<Spawn>(withoutNulls(std::move(actions)));
}

Spawn::Spawn(std::vector<Ref<FiniteTimeAction>> actions)
    : ActionInterval(longestDuration(actions)), actions_(std::move(actions)) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_)
        if (!startPart(a.get(), target_)) return;
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(double t) {
    double now = t * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!target_) return;
        if (finished_[i]) continue;
        double d = actions_[i]->getDuration();
        bool finishes = t >= 1.0 || now + kEps >= d;
        actions_[i]->update(finishes ? 1.0 : now / d);
        if (finishes && target_) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
}

Ref<Action> Spawn::clone() const { return create(cloneAll(actions_)); }

// --- Repeat -----------------------------------------------------------------------

Ref<Repeat> Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    return makeRef<Repeat>(action, times);
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * times), inner_(action), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) startPart(inner_.get(), target_);
}

void Repeat::stop() {
    if (completed_ < times_) inner_->stop();
    completed_ = times_;
    ActionInterval::stop();
}

void Repeat::update(double t) {
    if (times_ == 0) return;
    double d = inner_->getDuration();
    double now = t * duration_;
    // Finish every loop whose end has passed, restarting for the next one.
    while (completed_ < times_) {
        double loopEnd = d * (completed_ + 1);
        bool finishes = t >= 1.0 || now + kEps >= loopEnd;
        if (!finishes) {
            inner_->update(d > 0.0 ? (now - d * completed_) / d : 1.0);
            return;
        }
        inner_->update(1.0);
        if (!target_) return;
        inner_->stop();
        ++completed_;
        if (completed_ < times_ && !startPart(inner_.get(), target_)) return;
    }
}

Ref<Action> Repeat::clone() const { return create(inner_->cloneFinite(), times_); }

// --- RepeatForever ----------------------------------------------------------------

Ref<RepeatForever> RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    return makeRef<RepeatForever>(action);
}

RepeatForever::RepeatForever(ActionInterval* action) : inner_(action) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

double RepeatForever::step(double dt) {
    double left = dt;
    // A zero-length loop would spin for ever within one frame: one loop a frame.
    int loopsLeft = inner_->getDuration() > 0.0 ? 1000 : 1;
    while (target_ && loopsLeft-- > 0) {
        left = inner_->step(left);
        if (!inner_->isDone() || !target_) break;
        inner_->stop();
        inner_->startWithTarget(target_);
        if (left <= 0.0) break;
    }
    return 0.0;
}

Ref<Action> RepeatForever::clone() const { return create(refCast<ActionInterval>(inner_->clone())); }

// --- Speed ------------------------------------------------------------------------

Ref<Speed> Speed::create(Action* action, double speed) {
    if (!action) return nullptr;
    return makeRef<Speed>(action, speed);
}

Speed::Speed(Action* action, double speed) : inner_(action), speed_(speed) {}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

bool Speed::isDone() const { return inner_->isDone(); }

double Speed::step(double dt) {
    if (speed_ <= 0.0) return 0.0;
    return inner_->step(dt * speed_) / speed_;
}

Ref<Action> Speed::clone() const { return create(inner_->clone(), speed_); }

// --- MoveBy / MoveTo --------------------------------------------------------------

Ref<MoveBy> MoveBy::create(double duration, Vec2 delta) { return makeRef<MoveBy>(duration, delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(double t) {
    if (!target_) return;
    // Whatever moved the node since our last step moves our path with it.
    start_ += target_->getPosition() - previous_;
    Vec2 p = t >= 1.0 ? start_ + delta_ : Vec2{lerp(start_.x, start_.x + delta_.x, t), lerp(start_.y, start_.y + delta_.y, t)};
    target_->setPosition(p);
    previous_ = p;
}

Ref<Action> MoveBy::clone() const { return create(getDuration(), delta_); }

Ref<MoveTo> MoveTo::create(double duration, Vec2 position) { return makeRef<MoveTo>(duration, position); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(double t) {
    if (!target_) return;
    target_->setPosition(t >= 1.0 ? end_ : Vec2{lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)});
}

Ref<Action> MoveTo::clone() const { return create(getDuration(), end_); }

// --- JumpBy / JumpTo --------------------------------------------------------------

Ref<JumpBy> JumpBy::create(double duration, Vec2 delta, float height, int jumps) {
    return makeRef<JumpBy>(duration, delta, height, std::max(jumps, 1));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(double t) {
    if (!target_) return;
    start_ += target_->getPosition() - previous_;
    Vec2 p;
    if (t >= 1.0) {
        p = start_ + delta_;
    } else {
        double frac = std::fmod(t * jumps_, 1.0);
        double hop = height_ * 4.0 * frac * (1.0 - frac);
        p = {static_cast<float>(start_.x + delta_.x * t), static_cast<float>(start_.y + hop + delta_.y * t)};
    }
    target_->setPosition(p);
    previous_ = p;
}

Ref<Action> JumpBy::clone() const { return create(getDuration(), delta_, height_, jumps_); }

Ref<JumpTo> JumpTo::create(double duration, Vec2 position, float height, int jumps) {
    return makeRef<JumpTo>(duration, position, height, std::max(jumps, 1));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

void JumpTo::update(double t) {
    if (t >= 1.0 && target_) {
        target_->setPosition(end_);
        return;
    }
    JumpBy::update(t);
}

Ref<Action> JumpTo::clone() const { return create(getDuration(), end_, height_, jumps_); }

// --- ScaleTo / ScaleBy ------------------------------------------------------------

Ref<ScaleTo> ScaleTo::create(double duration, float scale) { return makeRef<ScaleTo>(duration, scale, scale); }
Ref<ScaleTo> ScaleTo::create(double duration, float sx, float sy) { return makeRef<ScaleTo>(duration, sx, sy); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(double t) {
    if (!target_) return;
    if (t >= 1.0) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
    }
}

Ref<Action> ScaleTo::clone() const { return create(getDuration(), endX_, endY_); }

Ref<ScaleBy> ScaleBy::create(double duration, float scale) { return makeRef<ScaleBy>(duration, scale, scale); }
Ref<ScaleBy> ScaleBy::create(double duration, float sx, float sy) { return makeRef<ScaleBy>(duration, sx, sy); }

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

Ref<Action> ScaleBy::clone() const { return create(getDuration(), byX_, byY_); }

// --- RotateTo / RotateBy ----------------------------------------------------------

Ref<RotateTo> RotateTo::create(double duration, float degrees) { return makeRef<RotateTo>(duration, degrees); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    diff_ = std::fmod(end_ - start_, 360.f);
    if (diff_ > 180.f) diff_ -= 360.f;
    if (diff_ < -180.f) diff_ += 360.f;
}

void RotateTo::update(double t) {
    if (!target_) return;
    target_->setRotation(t >= 1.0 ? end_ : static_cast<float>(start_ + diff_ * t));
}

Ref<Action> RotateTo::clone() const { return create(getDuration(), end_); }

Ref<RotateBy> RotateBy::create(double duration, float degrees) { return makeRef<RotateBy>(duration, degrees); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(double t) {
    if (!target_) return;
    target_->setRotation(t >= 1.0 ? start_ + delta_ : static_cast<float>(start_ + delta_ * t));
}

Ref<Action> RotateBy::clone() const { return create(getDuration(), delta_); }

// --- fades ------------------------------------------------------------------------

Ref<FadeTo> FadeTo::create(double duration, std::uint8_t opacity) { return makeRef<FadeTo>(duration, opacity); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(double t) {
    if (!target_) return;
    double o = t >= 1.0 ? end_ : start_ + (static_cast<double>(end_) - start_) * t;
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(o, 0.0, 255.0))));
}

Ref<Action> FadeTo::clone() const { return create(getDuration(), end_); }

Ref<FadeIn> FadeIn::create(double duration) { return makeRef<FadeIn>(duration); }
Ref<Action> FadeIn::clone() const { return create(getDuration()); }

Ref<FadeOut> FadeOut::create(double duration) { return makeRef<FadeOut>(duration); }
Ref<Action> FadeOut::clone() const { return create(getDuration()); }

}  // namespace quill
