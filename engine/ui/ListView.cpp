#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/events/Touch.h"
#include "engine/ui/ClipRenderer.h"

namespace quill::ui {

namespace {
// The release speed is the finger's speed over this last stretch of the drag,
// so a finger that stopped before lifting leaves the list still.
constexpr double kVelocityWindow = 0.1;
// Coasting speed falls by e every third of a second: a quick flick travels
// about a third of its speed in points.
constexpr float kDecayPerSecond = 3.f;
constexpr float kStopSpeed = 5.f;
constexpr float kMaxSpeed = 5000.f;

// Drawn after every other child of the list: tells the list its children are
// done, so it can show the inner container again (see ListView::draw).
class DrawEnd : public Node {
public:
    explicit DrawEnd(ListView* list) : list_(list) {}
    void draw(Renderer&, const AffineTransform&) override { list_->finishDraw(); }

private:
    ListView* list_;  // our parent
};
}  // namespace

Ref<ListView> ListView::create() {
    return makeRef<ListView>();
}

ListView::ListView() {
    container_ = Layout::create();
    container_->setAnchorPoint({0.f, 0.f});
    addChild(container_, 0);
    addChild(makeRef<DrawEnd>(this), std::numeric_limits<int>::max());
    setTouchEnabled(true);
}

// --- items --------------------------------------------------------------------------

void ListView::pushBackCustomItem(Ref<Widget> item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(Ref<Widget> item, std::size_t index) {
    if (!item || getIndex(item) >= 0) return;
    Ref<Widget> keep(item);
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    container_->addChild(item);
    pruneItems();
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    refreshView();
}

void ListView::removeItem(std::size_t index) {
    pruneItems();
    if (index >= items_.size()) return;
    Ref<Widget> item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    item->removeFromParent();
    refreshView();
}

void ListView::removeLastItem() {
    pruneItems();
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    std::vector<Ref<Widget>> gone;
    gone.swap(items_);
    for (auto& item : gone)
        if (item->getParent() == container_.get()) item->removeFromParent();
    refreshView();
}

Widget* ListView::getItem(std::size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
}

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> out;
    out.reserve(items_.size());
    for (auto& item : items_) out.push_back(item.get());
    return out;
}

int ListView::getIndex(const Widget* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

void ListView::setItemsMargin(float margin) {
    margin_ = std::max(0.f, margin);
    refreshView();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    refreshView();
}

// Items that game code removed by hand are no longer ours.
void ListView::pruneItems() {
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [this](const Ref<Widget>& w) { return w->getParent() != container_.get(); }),
                 items_.end());
}

float ListView::contentHeight() const {
    float h = 0.f;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->getParent() != container_.get()) continue;
        h += items_[i]->getBoundingBox().size.height + (i > 0 ? margin_ : 0.f);
    }
    return h;
}

void ListView::refreshView() {
    pruneItems();
    Size view = getContentSize();
    float content = contentHeight();
    float inner = std::max(content, view.height);
    container_->setContentSize({view.width, inner});
    float top = inner;
    for (auto& item : items_) {
        Rect box = item->getBoundingBox();
        Vec2 fromCorner = item->getPosition() - box.origin;
        float x = 0.f;
        if (gravity_ == Gravity::RIGHT)
            x = view.width - box.size.width;
        else if (gravity_ == Gravity::CENTER_HORIZONTAL)
            x = (view.width - box.size.width) * 0.5f;
        item->setPosition(Vec2{x, top - box.size.height} + fromCorner);
        top -= box.size.height + margin_;
    }
    laidOutHeight_ = content;
    setOffsetClamped(offset_);
}

void ListView::setContentSize(Size size) {
    Layout::setContentSize(size);
    if (container_) refreshView();
}

// --- scrolling ------------------------------------------------------------------------

float ListView::getMaxScrollOffset() const {
    return std::max(0.f, container_->getContentSize().height - getContentSize().height);
}

void ListView::placeContainer() {
    float view = getContentSize().height;
    container_->setPosition(0.f, view - container_->getContentSize().height + offset_);
}

void ListView::setOffsetClamped(float offset) {
    if (!std::isfinite(offset)) offset = 0.f;
    offset_ = std::clamp(offset, 0.f, getMaxScrollOffset());
    placeContainer();
}

void ListView::setScrollOffset(float offset) {
    velocity_ = 0.f;
    setOffsetClamped(offset);
}

void ListView::jumpToPercentVertical(float percent) {
    setScrollOffset(getMaxScrollOffset() * std::clamp(percent, 0.f, 100.f) / 100.f);
}

float ListView::getScrolledPercentVertical() const {
    float max = getMaxScrollOffset();
    return max > 0.f ? offset_ / max * 100.f : 0.f;
}

void ListView::beginTracking(Touch* touch) {
    if (!isTouchEnabled() || !isEnabled()) return;
    tracking_ = true;
    dragging_ = false;
    velocity_ = 0.f;  // a finger on a coasting list stops it
    startY_ = convertToNodeSpace(touch->getLocation()).y;
    startOffset_ = offset_;
    samples_.clear();
    samples_.push_back({time_, offset_});
}

void ListView::trackMove(Widget* sender, Touch* touch) {
    if (!tracking_) return;
    float dy = convertToNodeSpace(touch->getLocation()).y - startY_;
    if (!dragging_) {
        if (std::fabs(dy) < kDragThreshold || getMaxScrollOffset() <= 0.f) return;
        dragging_ = true;
        // The item under the finger is no longer being tapped.
        if (sender && sender != this) sender->cancelTouch();
    }
    setOffsetClamped(startOffset_ + dy);
    samples_.push_back({time_, offset_});
    while (samples_.size() > 2 && time_ - samples_.front().time > 4 * kVelocityWindow)
        samples_.erase(samples_.begin());
}

void ListView::endTracking(bool coast) {
    if (!tracking_) return;
    tracking_ = false;
    bool wasDragging = dragging_;
    dragging_ = false;
    velocity_ = 0.f;
    if (!wasDragging || !coast || !inertia_) return;
    // The newest sample at least one window old, or the oldest there is.
    const Sample* from = &samples_.front();
    for (auto it = samples_.rbegin(); it != samples_.rend(); ++it) {
        if (time_ - it->time >= kVelocityWindow) {
            from = &*it;
            break;
        }
    }
    double dt = time_ - from->time;
    if (dt <= 1e-6) return;
    float v = static_cast<float>((offset_ - from->offset) / dt);
    velocity_ = std::fabs(v) < kStopSpeed ? 0.f : std::clamp(v, -kMaxSpeed, kMaxSpeed);
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            beginTracking(touch);
            break;
        case TouchEventType::MOVED:
            trackMove(sender, touch);
            break;
        case TouchEventType::ENDED:
            endTracking(true);
            break;
        case TouchEventType::CANCELED:
            endTracking(false);
            break;
    }
}

bool ListView::handleTouchBegan(Touch* touch) {
    if (!Layout::handleTouchBegan(touch)) return false;
    beginTracking(touch);
    return true;
}

void ListView::handleTouchMoved(Touch* touch) {
    Layout::handleTouchMoved(touch);
    trackMove(this, touch);
}

void ListView::handleTouchEnded(Touch* touch) {
    Layout::handleTouchEnded(touch);
    endTracking(true);
}

void ListView::handleTouchCancelled(Touch* touch) {
    Layout::handleTouchCancelled(touch);
    endTracking(false);
}

// --- frames -----------------------------------------------------------------------------

void ListView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
    refreshView();
}

void ListView::update(float dt) {
    time_ += dt;
    pruneItems();
    if (contentHeight() != laidOutHeight_) refreshView();
    if (tracking_ || velocity_ == 0.f) return;
    float before = offset_;
    setOffsetClamped(offset_ + velocity_ * dt);
    bool atEnd = (velocity_ > 0.f && offset_ >= getMaxScrollOffset()) || (velocity_ < 0.f && offset_ <= 0.f);
    velocity_ *= std::exp(-kDecayPerSecond * dt);
    if (atEnd || offset_ == before || std::fabs(velocity_) < kStopSpeed) velocity_ = 0.f;
}

// The renderers know no clip rectangle, so the list draws its inner
// container itself, through a renderer that cuts triangles at the list's
// edges, and hides the container from the ordinary walk of its children; the
// DrawEnd child, drawn last, shows it again so that hit tests and game code
// never see it hidden.
void ListView::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Layout::draw(renderer, nodeToWorld);
    restoreContainer_ = false;
    // Game code that emptied the list with removeAllChildren took the
    // container (and DrawEnd) away: there is nothing of ours to draw.
    if (container_->getParent() != this || !container_->isVisible()) return;
    Size s = getContentSize();
    ClipRenderer clip(renderer, nodeToWorld.applyRect(Rect{0.f, 0.f, s.width, s.height}));
    container_->visit(clip, nodeToWorld);
    container_->setVisible(false);
    restoreContainer_ = true;
}

void ListView::finishDraw() {
    if (!restoreContainer_) return;
    restoreContainer_ = false;
    container_->setVisible(true);
}

}  // namespace quill::ui
