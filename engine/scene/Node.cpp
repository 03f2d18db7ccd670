/*
 * Keeps a tree in which parents own their children through Ref and children point back with a
 * plain pointer. Geometry setters only mark the local matrix stale, and it is rebuilt on the next
 * read; colour and opacity are instead pushed down to descendants at once. Entering and leaving
 * run from parent to children and resume or pause each node's timers, actions and listeners, which
 * live in the Director's shared managers. visit() then walks the tree in z-order, handing the
 * world matrix down.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

namespace quill {

namespace {
// Grows with every insertion into any parent, so a larger number means added later. It settles the
// order of siblings with equal z.
std::uint64_t gNextArrival = 0;

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actions() {
    return Director::getInstance()->getActionManager();
}
EventDispatcher* events() {
    return Director::getInstance()->getEventDispatcher();
}
}  // namespace

Ref<Node> Node::create() {
    return makeRef<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Children may outlive us if something else holds them: cut their link.
    for (auto& c : children_) c->parent_ = nullptr;
    // Goes through the setter so the body is detached from this node, and told of the exit first
    // if the node is still running.
    setPhysicsBody(nullptr);
    Director* d = Director::getInstance();
    // Registrations made under this node's address must go before its memory does.
    d->getActionManager()->forgetTarget(this);
    d->getScheduler()->forgetTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    NotificationCenter::getInstance()->removeAllObservers(this);
}

// --- geometry -----------------------------------------------------------------

void Node::markTransformDirty() {
    transformDirty_ = true;
}

void Node::setPosition(Vec2 p) {
    if (p == position_) return;
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    if (a == anchor_) return;
    anchor_ = a;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size s) {
    if (s == contentSize_) return;
    contentSize_ = s;
    markTransformDirty();
}

void Node::setScale(float s) {
    setScale(s, s);
}
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}
void Node::setScaleX(float s) {
    setScale(s, scaleY_);
}
void Node::setScaleY(float s) {
    setScale(scaleX_, s);
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

// Rebuilds the cached matrix only when a setter marked it stale. A point maps to x' = a*x + c*y +
// tx and y' = b*x + d*y + ty. At 90 degrees and scale 1, a = 0 and b = -1, so (1, 0) turns to (0,
// -1), which is clockwise with y up.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        Vec2 anchorPts = getAnchorPointInPoints();
        Vec2 pos = position_;
        // Adding the anchor here cancels its subtraction below when the node is neither turned nor
        // scaled, so the bottom-left corner lands on the position while turning still pivots on
        // the anchor.
        if (ignoreAnchor_) pos += anchorPts;
        float rad = degreesToRadians(rotation_);
        float cs = std::cos(rad), sn = std::sin(rad);
        // Clockwise rotation in a y-up space, applied after scale, around the anchor.
        AffineTransform t;
        t.a = cs * scaleX_;
        t.b = -sn * scaleX_;
        t.c = sn * scaleY_;
        t.d = cs * scaleY_;
        // Chosen so that the anchor lands exactly on pos. With scale 2, no rotation, anchor x 10
        // and pos x 100, tx is 80, and 2 * 10 + 80 = 100.
        t.tx = pos.x - (t.a * anchorPts.x + t.c * anchorPts.y);
        t.ty = pos.y - (t.b * anchorPts.x + t.d * anchorPts.y);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The parent's matrix goes on the left because the local one must apply first. The product is
    // not cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return getWorldToNodeTransform().apply(world);
}
Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return getNodeToWorldTransform().apply(local);
}
// The AR pair measures from the anchor point instead of the bottom-left corner.
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(Vec2 local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

// In the parent's coordinates, and from this node's own content size only; children do not enlarge
// it.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect{0.f, 0.f, contentSize_.width, contentSize_.height});
}

// --- opacity and colour ---------------------------------------------------------

std::uint8_t Node::parentDisplayedOpacity() const {
    return parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
}

Color3B Node::parentDisplayedColor() const {
    return parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE;
}

void Node::setOpacity(std::uint8_t o) {
    opacity_ = o;
    updateDisplayedOpacity(parentDisplayedOpacity());
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // 255 is neutral and the division rounds down: 128 under a parent at 128 gives 16384 / 255 =
    // 64. The product is computed as int, so it does not overflow a byte.
    displayedOpacity_ = static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
    onDisplayedColorChanged();
    // Without cascading, children still get a call, with 255, so switching the cascade off
    // restores their own opacity.
    std::uint8_t down = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (auto& c : children_) c->updateDisplayedOpacity(down);
}

void Node::setCascadeOpacityEnabled(bool e) {
    cascadeOpacity_ = e;
    updateDisplayedOpacity(parentDisplayedOpacity());
}

void Node::setColor(Color3B c) {
    color_ = c;
    updateDisplayedColor(parentDisplayedColor());
}

void Node::updateDisplayedColor(Color3B p) {
    // Each channel is scaled as opacity is, with white as the neutral parent colour.
    displayedColor_ = {static_cast<std::uint8_t>(color_.r * p.r / 255),
                       static_cast<std::uint8_t>(color_.g * p.g / 255),
                       static_cast<std::uint8_t>(color_.b * p.b / 255)};
    onDisplayedColorChanged();
    Color3B down = cascadeColor_ ? displayedColor_ : Color3B::WHITE;
    for (auto& c : children_) c->updateDisplayedColor(down);
}

void Node::setCascadeColorEnabled(bool e) {
    cascadeColor_ = e;
    updateDisplayedColor(parentDisplayedColor());
}

// --- tree -------------------------------------------------------------------------

void Node::addChild(Ref<Node> child) {
    // Keeps the z-order the child already has. A null child passes through as 0 and is ignored by
    // insertChild.
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Ref<Node> child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Ref<Node> child, int localZOrder, int tag) {
    if (!child) return;
    // Set before insertion, because insertChild may run the child's onEnter, which can then read
    // the tag.
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Ref<Node> child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    if (!child || child == this) return;
    if (child->parent_) {
        // Adding a node that already has a parent is a programming error;
        // refusing it keeps the tree a tree.
        log("node: '%s' already has a parent; not added to '%s'", child->name_.c_str(), name_.c_str());
        return;
    }
    // The parent check above misses one case: a root has no parent, yet adding it under its own
    // grandchild would close a loop. Walking up from here finds it.
    for (const Node* p = this; p; p = p->parent_)
        if (p == child) {
            log("node: adding '%s' under '%s' would make a cycle; not added", child->name_.c_str(),
                name_.c_str());
            return;
        }
    children_.push_back(Ref<Node>(child));
    child->parent_ = this;
    child->localZ_ = z;
    // A node removed and added again gets a new number, so it goes above siblings of equal z.
    child->orderOfArrival_ = ++gNextArrival;
    reorderDirty_ = true;
    // Inherited colour and opacity are settled before onEnter can run.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    // Under a parent that is not running the child stays idle; the parent's own onEnter will start
    // it later.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Exit hooks and cleanup run while parent_ is still set, so overrides can still reach the parent
// and the scene. The local reference may be the last one, in which case the child dies on return.
void Node::detachChild(std::size_t index, bool doCleanup) {
    Ref<Node> child = children_[index];  // keeps it alive through onExit
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Node::removeChild(Node* child, bool doCleanup) {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, doCleanup);
            return;
        }
}

void Node::removeChildByTag(int tag, bool doCleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, doCleanup);
}

void Node::removeChildByName(const std::string& name, bool doCleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, doCleanup);
}

// Goes from the back so that erasing shifts no other children, and rechecks for emptiness so that
// children added by an exit hook go too.
void Node::removeAllChildrenWithCleanup(bool doCleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, doCleanup);
}

void Node::removeFromParentAndCleanup(bool doCleanup) {
    // The parent may hold the last reference, so this node can be gone once the call returns;
    // nothing may touch it afterwards.
    if (parent_) parent_->removeChild(this, doCleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // An empty name matches nothing, so unnamed nodes are not found by accident.
    if (name.empty()) return nullptr;
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    // Depth first: a match inside the first child's subtree wins over a later sibling of that
    // child.
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* found = c->findDescendantByName(name)) return found;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    // Only flags the parent; the list is put in order by the next sortAllChildren.
    if (parent_) parent_->reorderDirty_ = true;
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    // Lower z first, then earlier arrival. Arrivals 5 and 7 at z 0 with arrival 9 at z -1 sort as
    // 9, 5, 7.
    std::stable_sort(children_.begin(), children_.end(), [](const Ref<Node>& a, const Ref<Node>& b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a subtree not yet attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- lifecycle --------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are entered, so a child added meanwhile is entered by insertChild;
    // the running_ check in the loop then keeps it from entering twice.
    running_ = true;
    resume();
    if (physicsBody_) physicsBody_->onNodeEnter();
    // Index loop: a child's onEnter may add siblings.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // Holds the child in case its onEnter removes it from the tree.
        Ref<Node> c = children_[i];
        if (!c->running_) c->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Ref<Node> c = children_[i];
        c->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Ref<Node> c = children_[i];
        c->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Timers, actions and listeners are paused, not dropped, so a node removed without cleanup
    // picks them up again when it next enters.
    pause();
    running_ = false;
    if (physicsBody_) physicsBody_->onNodeExit();
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Ref<Node> c = children_[i];
        if (c->running_) c->onExit();
    }
}

// Drops actions and scheduled callbacks for the whole subtree. Event listeners are left alone; the
// destructor removes those.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Ref<Node> c = children_[i];
        c->cleanup();
    }
}

// Affects this node only; its children keep running.
void Node::pause() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
    events()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
    events()->resumeEventListenersForTarget(this);
}

// --- scheduling -------------------------------------------------------------------

void Node::update(float) {}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // Outside a running tree the entry starts paused, and the resume() in onEnter sets it going.
    // schedule() and runAction() do the same.
    scheduler()->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0.f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat of 0 means a single run, after delay.
    schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

// --- actions ----------------------------------------------------------------------

Action* Node::runAction(Ref<Action> action) {
    actions()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actions()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actions()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actions()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actions()->getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return actions()->getNumberOfRunningActionsInTarget(this);
}

// --- physics ----------------------------------------------------------------------

void Node::setPhysicsBody(Ref<PhysicsBody> body) {
    // Setting the body already held does nothing, which spares it a detach and attach.
    if (body == physicsBody_.get()) return;
    if (physicsBody_) {
        // The old body exits before it is detached, and the new one is attached before it enters;
        // both enter and exit are reported only while the node is running.
        if (running_) physicsBody_->onNodeExit();
        physicsBody_->detachFromNode();
    }
    physicsBody_ = body;
    if (physicsBody_) {
        physicsBody_->attachToNode(this);
        if (running_) physicsBody_->onNodeEnter();
    }
}

// --- drawing ----------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, since the children are reached only from here.
    if (!visible_) return;
    // Passing the product down costs one multiplication per node, where getNodeToWorldTransform
    // would climb to the root each time.
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    sortAllChildren();
    std::size_t i = 0;
    // Sorting put negative z first, so this loop draws the children behind the node and the last
    // loop those in front.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

// A plain node draws nothing itself and serves to group and place its children.
void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace quill
