/*
 * Turns elapsed seconds into progress, and progress into changes on a node. ActionInterval::step()
 * adds up dt and calls update(); simple actions read the node in startWithTarget() and write to it
 * in update(), while composites translate the progress into progress for their parts. Exactly 1.0
 * means the end and sets the exact final value, whereas an ease around the action may send values
 * below 0 or above 1 on the way. An action must therefore be started before it is updated, and
 * composites stop each part they finish. RepeatForever and Speed pass on step() instead.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/Node.h"

namespace quill {

namespace {
// Slack in seconds for comparing times: summed frame times may fall just short of a duration
// through rounding.
constexpr double kEps = ActionInterval::kTimeEpsilon;

// Only the end itself is exact: an overshooting ease passes values above 1
// that must still move the node past its target.
bool isEnd(double t) {
    return t == 1.0;
}

float lerp(float a, float b, double t) {
    // Worked out in double and narrowed once. t is not clamped, so from 0 to 100 a t of 1.2 gives
    // 120.
    return static_cast<float>(a + (static_cast<double>(b) - a) * t);
}
Vec2 lerp(Vec2 a, Vec2 b, double t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

std::uint8_t toChannel(double v) {
    // The clamp has to come before the cast, which would wrap: an overshoot to 290 becomes 255
    // instead of 34.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

Vec2 cubic(const BezierBy::Curve& c, double t) {
    // From (0, 0) through the two controls to the end.
    double u = 1.0 - t;
    // The weight of the start point is left out because that point is (0, 0). At t = 0.5 the three
    // weights are 0.375, 0.375 and 0.125.
    double b1 = 3.0 * u * u * t, b2 = 3.0 * u * t * t, b3 = t * t * t;
    return {static_cast<float>(b1 * c.control1.x + b2 * c.control2.x + b3 * c.end.x),
            static_cast<float>(b1 * c.control1.y + b2 * c.control2.y + b3 * c.end.y)};
}

double totalDuration(const std::vector<Ref<FiniteTimeAction>>& actions) {
    double d = 0.0;
    for (auto& a : actions) d += a->getDuration();
    return d;
}
double longestDuration(const std::vector<Ref<FiniteTimeAction>>& actions) {
    double d = 0.0;
    for (auto& a : actions) d = std::max(d, a->getDuration());
    return d;
}
std::vector<Ref<FiniteTimeAction>> withoutNulls(std::vector<Ref<FiniteTimeAction>> actions, const char* who) {
    // std::remove keeps the order of the remaining parts and does not shrink the vector, so size()
    // still counts the missing ones in the log below, until erase() drops them.
    auto end = std::remove(actions.begin(), actions.end(), Ref<FiniteTimeAction>());
    if (end != actions.end()) {
        log("%s: %zu of its %zu parts are missing; it runs without them", who,
            static_cast<std::size_t>(actions.end() - end), actions.size());
        actions.erase(end, actions.end());
    }
    return actions;
}
std::vector<Ref<FiniteTimeAction>> cloneAll(const std::vector<Ref<FiniteTimeAction>>& actions) {
    std::vector<Ref<FiniteTimeAction>> out;
    out.reserve(actions.size());
    // Parts hold their own target and progress, so a copy must not share them with the original.
    for (auto& a : actions) out.push_back(a->cloneFinite());
    return out;
}
// Reverses every part, or gives null when one cannot be (that part has said why).
bool reverseAll(const std::vector<Ref<FiniteTimeAction>>& actions, std::vector<Ref<FiniteTimeAction>>& out) {
    out.reserve(actions.size());
    for (auto& a : actions) {
        Ref<FiniteTimeAction> r = a->reverse();
        // out may already hold some reversed parts at this point; the callers give null and drop
        // them.
        if (!r) return false;
        out.push_back(std::move(r));
    }
    return true;
}
}  // namespace

Ref<FiniteTimeAction> FiniteTimeAction::reverse() const {
    // The default for actions without a reverse of their own. Composites pass the null on, so one
    // such part leaves a whole sequence without a reverse.
    log("Actions: an action towards a fixed value was reversed; it has no reverse and nothing runs");
    return nullptr;
}

// --- ActionInterval ---------------------------------------------------------------

ActionInterval::ActionInterval(double duration) {
    // Negated so that NaN, which fails every comparison, is caught along with negative values.
    if (!(duration >= 0.0)) {
        log("Actions: a duration of %g seconds is not a length; the action takes no time", duration);
        duration = 0.0;
    }
    duration_ = duration;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

double ActionInterval::step(double dt) {
    if (done_) return dt;
    if (!(dt > 0.0)) dt = 0.0;  // time never runs backwards through an action
    elapsed_ += dt;
    // Tested before the division below, so an action of zero length ends on its first step and
    // never divides by zero.
    if (elapsed_ + kEps >= duration_) {
        // Set before update(), because a call-back in there may restart this action, and the new
        // run must stay unfinished.
        done_ = true;
        update(1.0);
        // With a duration of 1 and 0.98 elapsed, a dt of 0.05 hands back 0.03. The max() covers an
        // end reached within kEps, and a restart that has put elapsed_ back to 0.
        return std::max(0.0, elapsed_ - duration_);
    }
    update(elapsed_ / duration_);
    return 0.0;
}

// --- DelayTime --------------------------------------------------------------------

Ref<DelayTime> DelayTime::create(double duration) {
    return makeRef<DelayTime>(duration);
}
Ref<Action> DelayTime::clone() const {
    return create(duration_);
}
Ref<FiniteTimeAction> DelayTime::reverse() const {
    return create(duration_);
}

// --- Sequence ---------------------------------------------------------------------

Ref<Sequence> Sequence::create(std::vector<Ref<FiniteTimeAction>> actions) {
    // Nulls are taken out here because the constructor reads the duration of every part.
    return makeRef<Sequence>(withoutNulls(std::move(actions), "Sequence"));
}

// The base class is initialised first, so totalDuration() still sees the parts before they are
// moved into actions_.
Sequence::Sequence(std::vector<Ref<FiniteTimeAction>> actions)
    : ActionInterval(totalDuration(actions)), actions_(std::move(actions)) {
    // closing_ ends up as the index of the last part that takes time: for durations 1, 0, 2, 0 it
    // is 2. update() lets that part show an overshoot.
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i]->getDuration() > 0.0) closing_ = i;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No part is started yet. update() starts a part when its turn comes, so that it reads the
    // node as the earlier parts left it.
    current_ = 0;
    currentStart_ = 0.0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the current part can be running: those before it were stopped as they ended, and those
    // after it have not begun.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Walks on from current_ and finishes every part whose end has passed, so one long frame may
// complete several. With parts of 1 s and 2 s, t = 0.5 is 1.5 s: the first gets 1.0 and is
// stopped, the second starts and gets 0.5 / 2 = 0.25. current_ does not go back; if an ease lowers
// t again, the current part gets a fraction below 0.
void Sequence::update(double t) {
    const bool end = isEnd(t);
    const double now = t * duration_;
    const std::uint32_t r = run();
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction* part = actions_[current_].get();
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double d = part->getDuration();
        // At the end each remaining part is completed whatever the sums say, so rounding cannot
        // leave one unplayed.
        bool reached = end || now + kEps >= currentStart_ + d;
        // Past 1, the last timed part is held open and instants after it wait for the real end.
        // With two parts of 1 s, t = 1.1 is 2.2 s and the second part gets 1.2; without this line
        // it would stop dead at its target and lose the overshoot.
        if (reached && t > 1.0 && current_ >= closing_) reached = false;
        if (!reached) {
            // Not yet (or an ease pulled back before it): only a timed part can show a fraction.
            if (d > 0.0) part->update((now - currentStart_) / d);
            return;
        }
        part->update(1.0);
        if (!stillRunning(r)) return;  // a call-back stopped or restarted this sequence
        part->stop();
        // Safe to advance only after the check above: a restart has set these fields back to the
        // first part, and moving on would skip it.
        currentStart_ += d;
        ++current_;
        currentStarted_ = false;
    }
}

Ref<Action> Sequence::clone() const {
    return create(cloneAll(actions_));
}

Ref<FiniteTimeAction> Sequence::reverse() const {
    std::vector<Ref<FiniteTimeAction>> parts;
    if (!reverseAll(actions_, parts)) return nullptr;
    // Reversing the parts alone is not enough: A then B has to become B back, then A back.
    std::reverse(parts.begin(), parts.end());
    return create(std::move(parts));
}

// --- Spawn ------------------------------------------------------------------------

Ref<Spawn> Spawn::create(std::vector<Ref<FiniteTimeAction>> actions) {
    return makeRef<Spawn>(withoutNulls(std::move(actions), "Spawn"));
}

Spawn::Spawn(std::vector<Ref<FiniteTimeAction>> actions)
    : ActionInterval(longestDuration(actions)), actions_(std::move(actions)) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All parts read the node now, before one of them has changed it; in a sequence each reads
    // what the previous one left.
    for (auto& a : actions_) a->startWithTarget(target_);
}

void Spawn::stop() {
    // The size test covers a stop before the first start, when there may be no flags yet.
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    // Marks every part as ended, so a second stop() does not stop the parts again.
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(double t) {
    const bool end = isEnd(t);
    const double now = t * duration_;
    const std::uint32_t r = run();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* part = actions_[i].get();
        const double d = part->getDuration();
        // A part ends by its own duration, not the whole one. With parts of 1 s and 2 s, t = 0.25
        // is 0.5 s, and they get 0.5 and 0.25.
        bool reached = end || now + kEps >= d;
        // Past 1, only parts as long as the whole are held open to show the overshoot. With parts
        // of 1 s and 2 s, t = 1.1 gives the longer one 1.1, while the shorter one is completed.
        if (reached && t > 1.0 && d + kEps >= duration_) reached = false;
        if (!reached) {
            if (d > 0.0) part->update(now / d);
            continue;
        }
        part->update(1.0);
        if (!stillRunning(r)) return;
        part->stop();
        finished_[i] = true;
    }
}

Ref<Action> Spawn::clone() const {
    return create(cloneAll(actions_));
}

Ref<FiniteTimeAction> Spawn::reverse() const {
    std::vector<Ref<FiniteTimeAction>> parts;
    if (!reverseAll(actions_, parts)) return nullptr;
    return create(std::move(parts));
}

// --- Repeat -----------------------------------------------------------------------

Ref<Repeat> Repeat::create(Ref<FiniteTimeAction> action, unsigned times) {
    if (!action) {
        log("Repeat: there is no action to repeat");
        return nullptr;
    }
    return makeRef<Repeat>(action, times);
}

// Zero times gives a length of zero and no loops: the inner action is neither started nor stopped.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * times), inner_(action), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target_);
}

void Repeat::stop() {
    // completed_ equals times_ once all loops are over, and the inner action was stopped with the
    // last of them. Setting it below keeps a second stop() from reaching the inner action.
    if (completed_ < times_) inner_->stop();
    completed_ = times_;
    ActionInterval::stop();
}

void Repeat::update(double t) {
    const bool end = isEnd(t);
    const double d = inner_->getDuration();
    const double now = t * duration_;
    const std::uint32_t r = run();
    // Finish every loop whose end has passed, restarting for the next one.
    while (completed_ < times_ && target_) {
        // Loop number completed_ ends at d * (completed_ + 1). With 4 loops of 0.5 s, t = 0.6 is
        // 1.2 s: two loops are finished and the third gets (1.2 - 1.0) / 0.5 = 0.4.
        bool reached = end || now + kEps >= d * (completed_ + 1);
        // Keeps the last loop open past 1, so an overshoot carries on beyond its end.
        if (reached && t > 1.0 && completed_ + 1 == times_) reached = false;
        if (!reached) {
            if (d > 0.0) inner_->update((now - d * completed_) / d);
            return;
        }
        inner_->update(1.0);
        if (!stillRunning(r)) return;
        inner_->stop();
        ++completed_;
        // A fresh start reads the node again, so a repeated MoveBy travels on from where the last
        // loop ended, while a repeated MoveTo stays at its goal.
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
}

Ref<Action> Repeat::clone() const {
    return create(inner_->cloneFinite(), times_);
}

Ref<FiniteTimeAction> Repeat::reverse() const {
    Ref<FiniteTimeAction> inner = inner_->reverse();
    // The part's own reverse() has already logged why, so null is returned without going through
    // create(), which would log again.
    return inner ? create(inner, times_) : nullptr;
}

// --- RepeatForever ----------------------------------------------------------------

Ref<RepeatForever> RepeatForever::create(Ref<ActionInterval> action) {
    if (!action) {
        log("RepeatForever: there is no action to repeat");
        return nullptr;
    }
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
    const std::uint32_t r = run();
    double left = dt;
    // A zero-length loop would spin for ever within one frame: one loop a frame.
    // A very short one is capped too, so one long frame cannot stall the game.
    int loopsLeft = inner_->getDuration() > 0.0 ? 1000 : 1;
    while (loopsLeft-- > 0) {
        // Time left over at the end of a loop goes into the next one, so loops do not drift
        // against the clock. With a loop of 0.3 s, a dt of 0.7 ends two loops and leaves the third
        // at 0.1 s.
        left = inner_->step(left);
        // The run is checked first: if a call-back stopped or restarted this action, stopping and
        // starting the inner one here would undo that.
        if (!stillRunning(r) || !inner_->isDone()) break;
        inner_->stop();
        inner_->startWithTarget(target_);
        if (left <= 0.0) break;
    }
    // No time is handed on; when the loop cap is reached, the rest of dt is dropped.
    return 0.0;
}

Ref<Action> RepeatForever::clone() const {
    return create(refCast<ActionInterval>(inner_->clone()));
}

// --- Speed ------------------------------------------------------------------------

namespace {
double checkedSpeed(double s) {
    // NaN fails the first test and infinity the second. Zero is accepted and means a pause.
    if (s >= 0.0 && std::isfinite(s)) return s;
    log("Speed: %g is not a speed; the action holds still", s);
    return 0.0;
}
}  // namespace

Ref<Speed> Speed::create(Ref<Action> action, double speed) {
    if (!action) {
        log("Speed: there is no action to play");
        return nullptr;
    }
    return makeRef<Speed>(action, speed);
}

Speed::Speed(Action* action, double speed) : inner_(action), speed_(checkedSpeed(speed)) {}

void Speed::setSpeed(double s) {
    // Progress is kept in the inner action, so a change of speed affects only the steps that
    // follow and causes no jump.
    speed_ = checkedSpeed(s);
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

bool Speed::isDone() const {
    return inner_->isDone();
}

double Speed::step(double dt) {
    // Also keeps the division below away from zero.
    if (speed_ <= 0.0) return 0.0;
    // Time is scaled on the way in and the spare part scaled back to the caller's seconds. At
    // speed 2 a dt of 0.5 counts as 1.0 inside; if 0.4 of that is not needed, 0.2 is returned.
    return inner_->step(dt * speed_) / speed_;
}

Ref<Action> Speed::clone() const {
    return create(inner_->clone(), speed_);
}

// --- MoveBy / MoveTo --------------------------------------------------------------

Ref<MoveBy> MoveBy::create(double duration, Vec2 delta) {
    return makeRef<MoveBy>(duration, delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ begins at the node's position, so the first update() sees no outside movement.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(double t) {
    if (!target_) return;
    // Whatever moved the node since our last step moves our path with it.
    start_ += target_->getPosition() - previous_;
    // With a delta of (100, 0) from x = 0, the node stands at 40 when t is 0.4. Pushed to 50 by
    // something else, it shifts start_ to 10, and t = 0.5 gives 60. This is also what lets two
    // MoveBy actions on one node add up.
    Vec2 p = isEnd(t) ? start_ + delta_ : lerp(start_, start_ + delta_, t);
    target_->setPosition(p);
    previous_ = p;
}

Ref<Action> MoveBy::clone() const {
    return create(getDuration(), delta_);
}
Ref<FiniteTimeAction> MoveBy::reverse() const {
    return create(getDuration(), -delta_);
}

Ref<MoveTo> MoveTo::create(double duration, Vec2 position) {
    return makeRef<MoveTo>(duration, position);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(double t) {
    if (!target_) return;
    // Both ends are fixed, so movement from elsewhere is overwritten at the next update, unlike in
    // MoveBy. The end uses end_ itself to avoid rounding.
    target_->setPosition(isEnd(t) ? end_ : lerp(start_, end_, t));
}

Ref<Action> MoveTo::clone() const {
    return create(getDuration(), end_);
}

// --- JumpBy / JumpTo --------------------------------------------------------------

namespace {
int checkedJumps(int jumps) {
    if (jumps >= 1) return jumps;
    log("JumpBy: %d hops is not a jump; it makes one", jumps);
    return 1;
}
}  // namespace

Ref<JumpBy> JumpBy::create(double duration, Vec2 delta, float height, int jumps) {
    return makeRef<JumpBy>(duration, delta, height, jumps);
}

JumpBy::JumpBy(double duration, Vec2 delta, float height, int jumps)
    : ActionInterval(duration), delta_(delta), height_(height), jumps_(checkedJumps(jumps)) {}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(double t) {
    if (!target_) return;
    start_ += target_->getPosition() - previous_;
    Vec2 p;
    if (isEnd(t)) {
        p = start_ + delta_;
    } else {
        // frac is the position within the current hop. With 2 jumps, t = 0.75 gives 1.5 - 1 = 0.5,
        // the middle of the second hop, where 4 * 0.5 * 0.5 = 1 yields the full height.
        double frac = t * jumps_ - std::floor(t * jumps_);
        double hop = height_ * 4.0 * frac * (1.0 - frac);
        p = {static_cast<float>(start_.x + delta_.x * t), static_cast<float>(start_.y + hop + delta_.y * t)};
    }
    target_->setPosition(p);
    previous_ = p;
}

Ref<Action> JumpBy::clone() const {
    return create(getDuration(), delta_, height_, jumps_);
}
Ref<FiniteTimeAction> JumpBy::reverse() const {
    return create(getDuration(), -delta_, height_, jumps_);
}

Ref<JumpTo> JumpTo::create(double duration, Vec2 position, float height, int jumps) {
    return makeRef<JumpTo>(duration, position, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The distance depends on where the node stands, so it is worked out again at each start;
    // clone() passes end_ for the same reason.
    delta_ = end_ - target->getPosition();
}

void JumpTo::update(double t) {
    if (isEnd(t) && target_) {
        // JumpBy follows outside pushes, which would shift the landing point as well; setting end_
        // directly makes the node land where it was told to.
        target_->setPosition(end_);
        return;
    }
    JumpBy::update(t);
}

Ref<Action> JumpTo::clone() const {
    return create(getDuration(), end_, height_, jumps_);
}
Ref<FiniteTimeAction> JumpTo::reverse() const {
    // Skips JumpBy's reverse, which would produce a relative jump, and uses the default that logs
    // and gives null.
    return FiniteTimeAction::reverse();
}

// --- BezierBy / BezierTo ----------------------------------------------------------

Ref<BezierBy> BezierBy::create(double duration, Curve curve) {
    return makeRef<BezierBy>(duration, curve);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(double t) {
    if (!target_) return;
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + (isEnd(t) ? curve_.end : cubic(curve_, t));
    target_->setPosition(p);
    previous_ = p;
}

Ref<Action> BezierBy::clone() const {
    return create(getDuration(), curve_);
}

Ref<FiniteTimeAction> BezierBy::reverse() const {
    // The same path walked from its end: offsets are taken from the end.
    Curve back{curve_.control2 - curve_.end, curve_.control1 - curve_.end, -curve_.end};
    // With controls (2, 5) and (8, 5) and the end (10, 0), the way back has controls (-2, 5) and
    // (-8, 5) and the end (-10, 0).
    return create(getDuration(), back);
}

Ref<BezierTo> BezierTo::create(double duration, Curve curve) {
    return makeRef<BezierTo>(duration, curve);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 s = target->getPosition();
    // BezierBy::update() works with offsets from the start. absolute_ keeps the points as given,
    // so a restart from another place and a clone both still aim at the same end.
    curve_ = {absolute_.control1 - s, absolute_.control2 - s, absolute_.end - s};
}

void BezierTo::update(double t) {
    if (isEnd(t) && target_) {
        target_->setPosition(absolute_.end);
        return;
    }
    BezierBy::update(t);
}

Ref<Action> BezierTo::clone() const {
    return create(getDuration(), absolute_);
}
Ref<FiniteTimeAction> BezierTo::reverse() const {
    return FiniteTimeAction::reverse();
}

// --- ScaleTo / ScaleBy ------------------------------------------------------------

Ref<ScaleTo> ScaleTo::create(double duration, float scale) {
    return makeRef<ScaleTo>(duration, scale, scale);
}
Ref<ScaleTo> ScaleTo::create(double duration, float sx, float sy) {
    return makeRef<ScaleTo>(duration, sx, sy);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(double t) {
    if (!target_) return;
    if (isEnd(t)) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
    }
}

Ref<Action> ScaleTo::clone() const {
    return create(getDuration(), endX_, endY_);
}

Ref<ScaleBy> ScaleBy::create(double duration, float scale) {
    return makeRef<ScaleBy>(duration, scale, scale);
}
Ref<ScaleBy> ScaleBy::create(double duration, float sx, float sy) {
    return makeRef<ScaleBy>(duration, sx, sy);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow ScaleTo's start, which reads startX_ and startY_. The factor becomes a fixed end
    // that ScaleTo::update() can use: from 0.5, a factor of 2 ends at 1.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

Ref<Action> ScaleBy::clone() const {
    return create(getDuration(), byX_, byY_);
}

Ref<FiniteTimeAction> ScaleBy::reverse() const {
    if (byX_ == 0.f || byY_ == 0.f) {
        log("ScaleBy: a scale by 0 cannot be reversed; nothing runs");
        return nullptr;
    }
    // Each axis is inverted on its own; a factor of 4 is undone by 0.25.
    return create(getDuration(), 1.f / byX_, 1.f / byY_);
}

// --- RotateTo / RotateBy ----------------------------------------------------------

Ref<RotateTo> RotateTo::create(double duration, float degrees) {
    return makeRef<RotateTo>(duration, degrees);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Picks the shorter way round. From 350 to 10 the difference of -340 becomes +20. fmod() keeps
    // it within one full turn, so a single correction is enough.
    diff_ = std::fmod(end_ - start_, 360.f);
    if (diff_ > 180.f) diff_ -= 360.f;
    if (diff_ < -180.f) diff_ += 360.f;
}

void RotateTo::update(double t) {
    if (!target_) return;
    // In that example the angle climbs towards 370, and the end then sets 10, the same direction
    // with the number that was asked for.
    target_->setRotation(isEnd(t) ? end_ : static_cast<float>(start_ + diff_ * t));
}

Ref<Action> RotateTo::clone() const {
    return create(getDuration(), end_);
}

Ref<RotateBy> RotateBy::create(double duration, float degrees) {
    return makeRef<RotateBy>(duration, degrees);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(double t) {
    if (!target_) return;
    // start_ is read once, so unlike MoveBy this overwrites a rotation set from elsewhere while it
    // runs.
    target_->setRotation(isEnd(t) ? start_ + delta_ : static_cast<float>(start_ + delta_ * t));
}

Ref<Action> RotateBy::clone() const {
    return create(getDuration(), delta_);
}
Ref<FiniteTimeAction> RotateBy::reverse() const {
    return create(getDuration(), -delta_);
}

// --- fades ------------------------------------------------------------------------

Ref<FadeTo> FadeTo::create(double duration, std::uint8_t opacity) {
    return makeRef<FadeTo>(duration, opacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(double t) {
    if (!target_) return;
    // The difference may be negative, so it is taken in double: from 200 to 100, a t of 0.25 gives
    // 175. toChannel() holds an overshoot within range.
    target_->setOpacity(isEnd(t) ? end_ : toChannel(start_ + (static_cast<double>(end_) - start_) * t));
}

Ref<Action> FadeTo::clone() const {
    return create(getDuration(), end_);
}

Ref<FadeIn> FadeIn::create(double duration) {
    return makeRef<FadeIn>(duration);
}
Ref<Action> FadeIn::clone() const {
    return create(getDuration());
}
Ref<FiniteTimeAction> FadeIn::reverse() const {
    return FadeOut::create(getDuration());
}

Ref<FadeOut> FadeOut::create(double duration) {
    return makeRef<FadeOut>(duration);
}
Ref<Action> FadeOut::clone() const {
    return create(getDuration());
}
Ref<FiniteTimeAction> FadeOut::reverse() const {
    return FadeIn::create(getDuration());
}

// --- tints ------------------------------------------------------------------------

Ref<TintTo> TintTo::create(double duration, Color3B color) {
    return makeRef<TintTo>(duration, color);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(double t) {
    if (!target_) return;
    if (isEnd(t)) {
        target_->setColor(end_);
        return;
    }
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
        return toChannel(a + (static_cast<double>(b) - a) * t);
    };
    target_->setColor({mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b)});
}

Ref<Action> TintTo::clone() const {
    return create(getDuration(), end_);
}

Ref<TintBy> TintBy::create(double duration, int dr, int dg, int db) {
    return makeRef<TintBy>(duration, dr, dg, db);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(double t) {
    if (!target_) return;
    double f = isEnd(t) ? 1.0 : t;
    // The shift is signed and may leave the range: 200 plus 100 shows as 255. The reverse starts
    // from the colour it finds, so from there it goes to 155, not back to 200.
    auto shift = [f](std::uint8_t a, int by) { return toChannel(a + by * f); };
    target_->setColor({shift(start_.r, dr_), shift(start_.g, dg_), shift(start_.b, db_)});
}

Ref<Action> TintBy::clone() const {
    return create(getDuration(), dr_, dg_, db_);
}
Ref<FiniteTimeAction> TintBy::reverse() const {
    return create(getDuration(), -dr_, -dg_, -db_);
}

// --- Blink ------------------------------------------------------------------------

namespace {
int checkedBlinks(int times) {
    if (times >= 1) return times;
    log("Blink: %d blinks is not a blink; it blinks once", times);
    return 1;
}
}  // namespace

Ref<Blink> Blink::create(double duration, int times) {
    return makeRef<Blink>(duration, times);
}

Blink::Blink(double duration, int times) : ActionInterval(duration), times_(checkedBlinks(times)) {}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originallyVisible_ = target->isVisible();
}

void Blink::stop() {
    // A blink stopped part way may be in its hidden half. This has to come before the base stop(),
    // which clears target_.
    if (target_) target_->setVisible(originallyVisible_);
    ActionInterval::stop();
}

void Blink::update(double t) {
    if (!target_) return;
    if (isEnd(t)) {
        target_->setVisible(originallyVisible_);
        return;
    }
    // Each blink is a hidden half followed by a shown half.
    double phase = t * times_ - std::floor(t * times_);
    // With 3 blinks, t = 0.4 gives a phase of 0.2 and hides the node, and t = 0.5 gives 0.5 and
    // shows it. A node hidden at the start flashes too, but ends hidden.
    target_->setVisible(phase >= 0.5);
}

Ref<Action> Blink::clone() const {
    return create(getDuration(), times_);
}
Ref<FiniteTimeAction> Blink::reverse() const {
    return create(getDuration(), times_);
}

// --- ActionFloat ------------------------------------------------------------------

Ref<ActionFloat> ActionFloat::create(double duration, float from, float to, Setter setter) {
    if (!setter) log("ActionFloat: there is no function to hand the values to; it only takes time");
    return makeRef<ActionFloat>(duration, from, to, std::move(setter));
}

ActionFloat::ActionFloat(double duration, float from, float to, Setter setter)
    : ActionInterval(duration), from_(from), to_(to), setter_(std::move(setter)) {}

void ActionFloat::update(double t) {
    if (!target_ || !setter_) return;
    // Nothing is touched after the setter returns, so it may stop or restart this action.
    setter_(isEnd(t) ? to_ : lerp(from_, to_, t));
}

Ref<Action> ActionFloat::clone() const {
    // Built without create(), so an empty setter is not logged again for each copy.
    return makeRef<ActionFloat>(getDuration(), from_, to_, setter_);
}
Ref<FiniteTimeAction> ActionFloat::reverse() const {
    return makeRef<ActionFloat>(getDuration(), to_, from_, setter_);
}

}  // namespace quill
