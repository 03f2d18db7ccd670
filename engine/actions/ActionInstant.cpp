/*
 * Actions that do their work once, in the frame they are reached. Whether run alone through step()
 * or driven by a composite, they all arrive at update(), which calls execute() once and then
 * ignores further updates until the next start. The subclasses supply execute() and carry their
 * settings over in clone().
 */
#include "engine/actions/ActionInstant.h"

#include "engine/platform/Log.h"
#include "engine/scene/Node.h"

namespace quill {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

double ActionInstant::step(double dt) {
    update(1.0);
    return dt;
}

void ActionInstant::update(double) {
    if (done_ || !target_) return;
    // Set before execute(): a call-back that updates this action again finds it done, and one that
    // restarts it does not have its new state overwritten afterwards.
    done_ = true;
    execute();
}

namespace {
template <class F>
void checkFunction(const F& fn) {
    // Only logs; the empty function is still stored, and execute() passes over it.
    if (!fn) log("CallBack: there is no function to call; it does nothing");
}
}  // namespace

Ref<CallBack> CallBack::create(std::function<void()> fn) {
    checkFunction(fn);
    auto a = makeRef<CallBack>();
    a->plain_ = std::move(fn);
    return a;
}

Ref<CallBack> CallBack::withNode(std::function<void(Node*)> fn) {
    checkFunction(fn);
    auto a = makeRef<CallBack>();
    a->withNode_ = std::move(fn);
    return a;
}

Ref<CallBack> CallBack::withNodeAndData(std::function<void(Node*, void*)> fn, void* data) {
    checkFunction(fn);
    auto a = makeRef<CallBack>();
    a->withData_ = std::move(fn);
    a->data_ = data;
    return a;
}

void CallBack::execute() {
    // Hold the node: the call-back may remove it from the scene.
    Ref<Node> node(target_);
    // The factories fill one of the three at most, so a single function runs.
    if (plain_) plain_();
    if (withNode_) withNode_(node.get());
    if (withData_) withData_(node.get(), data_);
}

Ref<Action> CallBack::clone() const {
    auto a = makeRef<CallBack>();
    a->plain_ = plain_;
    a->withNode_ = withNode_;
    a->withData_ = withData_;
    a->data_ = data_;
    return a;
}

Ref<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return makeRef<RemoveSelf>(cleanup);
}
void RemoveSelf::execute() {
    // target_ needs no test here, because update() made it before calling execute().
    target_->removeFromParentAndCleanup(cleanup_);
}
Ref<Action> RemoveSelf::clone() const {
    return create(cleanup_);
}

Ref<Show> Show::create() {
    return makeRef<Show>();
}
void Show::execute() {
    target_->setVisible(true);
}
Ref<Action> Show::clone() const {
    return create();
}
Ref<FiniteTimeAction> Show::reverse() const {
    return Hide::create();
}

Ref<Hide> Hide::create() {
    return makeRef<Hide>();
}
void Hide::execute() {
    target_->setVisible(false);
}
Ref<Action> Hide::clone() const {
    return create();
}
Ref<FiniteTimeAction> Hide::reverse() const {
    return Show::create();
}

Ref<Place> Place::create(Vec2 position) {
    return makeRef<Place>(position);
}
void Place::execute() {
    target_->setPosition(position_);
}
Ref<Action> Place::clone() const {
    return create(position_);
}

}  // namespace quill
