#pragma once

#include <functional>

#include "engine/actions/ActionInterval.h"

namespace quill {

// Happens at once, in the frame it is reached: alone it is done after one
// step; in a sequence it fires exactly when the part before it ends. It fires
// once per start, however often it is updated.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    double step(double dt) override;
    void update(double t) override;
    // The same instant: reversing a sequence moves it, not what it does.
    Ref<FiniteTimeAction> reverse() const override { return cloneFinite(); }

protected:
    virtual void execute() = 0;

private:
    bool done_ = false;
};

// Calls a function; the node and data variants hand over the running node and
// a pointer given at creation. An empty function is logged and does nothing.
class CallBack : public ActionInstant {
public:
    [[nodiscard]] static Ref<CallBack> create(std::function<void()> fn);
    static Ref<CallBack> withNode(std::function<void(Node*)> fn);
    static Ref<CallBack> withNodeAndData(std::function<void(Node*, void*)> fn, void* data);
    Ref<Action> clone() const override;

protected:
    void execute() override;

private:
    std::function<void()> plain_;
    std::function<void(Node*)> withNode_;
    std::function<void(Node*, void*)> withData_;
    void* data_ = nullptr;
};

// Removes the node from its parent (with cleanup unless told otherwise).
class RemoveSelf : public ActionInstant {
public:
    [[nodiscard]] static Ref<RemoveSelf> create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    Ref<Action> clone() const override;

protected:
    void execute() override;

private:
    bool cleanup_;
};

class Show : public ActionInstant {
public:
    [[nodiscard]] static Ref<Show> create();
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    [[nodiscard]] static Ref<Hide> create();
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    void execute() override;
};

class Place : public ActionInstant {
public:
    [[nodiscard]] static Ref<Place> create(Vec2 position);
    explicit Place(Vec2 p) : position_(p) {}
    Ref<Action> clone() const override;

protected:
    void execute() override;

private:
    Vec2 position_;
};

}  // namespace quill
