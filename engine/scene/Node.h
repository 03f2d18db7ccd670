#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Types.h"

namespace quill {

class Action;
class PhysicsBody;
class Renderer;
class Scene;

// A node of the scene graph. A parent owns its children; the parent pointer and
// every other back link are plain pointers.
//
// Geometry: position is in the parent's space (design points, y up); the anchor
// is a fraction of the content size and is the point that sits on the position
// and the centre of scale and rotation. Rotation is in degrees, clockwise.
class Node : public RefCounted {
public:
    static constexpr int INVALID_TAG = -1;

    [[nodiscard]] static Ref<Node> create();
    Node();
    ~Node() override;

    // --- geometry -----------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    // When set, the position places the node's bottom-left corner (layers and
    // scenes work this way); scale and rotation still turn around the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(Size s);
    Size getContentSize() const { return contentSize_; }

    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float s);
    void setScaleY(float s);
    // The x scale; callers that scale uniformly read it as "the" scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    // --- opacity and colour -------------------------------------------------
    // Displayed values multiply down the tree wherever cascading is enabled on
    // the parent; a node's own value is what it was told.
    virtual void setOpacity(std::uint8_t o);
    std::uint8_t getOpacity() const { return opacity_; }
    std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool e);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setColor(Color3B c);
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool e);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- identity -------------------------------------------------------------
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    // Untyped user pointer, never owned; and an owned user object.
    void setUserData(void* d) { userData_ = d; }
    void* getUserData() const { return userData_; }
    void setUserObject(Ref<RefCounted> o) { userObject_ = std::move(o); }
    RefCounted* getUserObject() const { return userObject_.get(); }

    // --- tree -----------------------------------------------------------------
    void addChild(Ref<Node> child);
    void addChild(Ref<Node> child, int localZOrder);
    void addChild(Ref<Node> child, int localZOrder, int tag);
    void addChild(Ref<Node> child, int localZOrder, const std::string& name);

    // cleanup stops the child's actions and timers (and its subtree's).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return parent_; }
    const std::vector<Ref<Node>>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first search below this node (not this node itself).
    Node* findDescendantByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // Sorts children by z-order; equal z-orders keep the order they were added in.
    void sortAllChildren();

    // The scene this node is in, or null.
    Scene* getScene() const;

    // --- transforms -------------------------------------------------------------
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The same, with the local origin at the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 world) const;
    Vec2 convertToWorldSpaceAR(Vec2 local) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- lifecycle ------------------------------------------------------------
    // onEnter: the node joined a running scene (its timers, actions and
    // listeners resume). onExit: it left (they pause). cleanup: stop them for good.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Pauses or resumes this node's timers, actions and event listeners.
    void pause();
    void resume();

    // --- scheduling -----------------------------------------------------------
    virtual void update(float dt);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // repeat counts the firings after the first (REPEAT_FOREVER for no end).
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- actions --------------------------------------------------------------
    Action* runAction(Ref<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- physics ----------------------------------------------------------------
    // The node owns its body; null detaches the current one.
    void setPhysicsBody(Ref<PhysicsBody> body);
    PhysicsBody* getPhysicsBody() const { return physicsBody_.get(); }

    // --- drawing --------------------------------------------------------------
    // Walks the subtree in draw order: children with z < 0, this node, the rest.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws this node alone with its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

protected:
    // Called when the displayed opacity or colour changed, for nodes that bake them.
    virtual void onDisplayedColorChanged() {}
    void updateDisplayedOpacity(std::uint8_t parentOpacity);
    void updateDisplayedColor(Color3B parentColor);
    void markTransformDirty();

private:
    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);
    std::uint8_t parentDisplayedOpacity() const;
    Color3B parentDisplayedColor() const;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchor_ = false;
    bool visible_ = true;

    std::uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_ = Color3B::WHITE, displayedColor_ = Color3B::WHITE;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    Ref<RefCounted> userObject_;

    Node* parent_ = nullptr;
    std::vector<Ref<Node>> children_;
    int localZ_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    bool reorderDirty_ = false;

    bool running_ = false;
    Ref<PhysicsBody> physicsBody_;

    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
};

}  // namespace quill
