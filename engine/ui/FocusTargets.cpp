#include "engine/ui/FocusTargets.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/DrawOrder.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Widget.h"

namespace quill::ui {

namespace {

Rect worldBox(const Node* node) {
    Size s = node->getContentSize();
    return node->getNodeToWorldTransform().applyRect(Rect{0.f, 0.f, s.width, s.height});
}

bool isLiveMenuItem(const MenuItem* item, const EventDispatcher& events) {
    const auto* menu = dynamic_cast<const Menu*>(item->getParent());
    return item->isEnabled() && menu && menu->isEnabled() && events.hasLiveTouchListener(menu, false);
}

// What a node means to a tap that reaches it.
enum class Role {
    None,     // nothing: the tap goes on down
    Covers,   // takes taps inside its box (and answers none of its own)
    Target,   // a control: takes and answers taps inside its box
    TakesAll  // takes every tap: nothing beneath is reachable
};

Role roleOf(const Node* node, const EventDispatcher& events) {
    if (const auto* w = dynamic_cast<const Widget*>(node)) {
        if (!w->isTouchEnabled() || !w->isEnabled() || !events.hasLiveTouchListener(w, false))
            return Role::None;
        if (w->hasTouchCallbacks()) return Role::Target;
        return w->isSwallowTouches() ? Role::Covers : Role::None;
    }
    if (const auto* item = dynamic_cast<const MenuItem*>(node))
        return isLiveMenuItem(item, events) ? Role::Target : Role::None;
    // A menu claims only touches on its items, which are asked for themselves.
    if (dynamic_cast<const Menu*>(node)) return Role::None;
    return events.hasLiveTouchListener(node, true) ? Role::TakesAll : Role::None;
}

bool reaches(const Node* node, Vec2 point) {
    if (const auto* w = dynamic_cast<const Widget*>(node)) return w->hitTest(point);
    return static_cast<const MenuItem*>(node)->hitTest(point);
}

}  // namespace

std::vector<FocusTarget> findFocusTargets(Node* root) {
    std::vector<FocusTarget> targets;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    if (!root || !events) return targets;
    std::vector<Node*> drawn = nodesInDrawOrder(root);
    std::vector<const Node*> above;  // what takes taps in its box, met so far
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        Node* node = *it;
        Role role = roleOf(node, *events);
        if (role == Role::TakesAll) break;
        if (role == Role::None) continue;
        if (role == Role::Target) {
            FocusTarget t{node, worldBox(node)};
            bool covered = false;
            for (const Node* over : above) covered = covered || reaches(over, t.centre());
            if (!covered && reaches(node, t.centre())) targets.push_back(t);
        }
        above.push_back(node);
    }
    return targets;
}

namespace {

// Reading order: boxes that overlap in height sit on one row, read left to
// right; rows are read from the top.
bool readsBefore(const Rect& a, const Rect& b) {
    bool sameRow = a.getMinY() < b.getMaxY() && b.getMinY() < a.getMaxY();
    return sameRow ? a.getMidX() < b.getMidX() : a.getMidY() > b.getMidY();
}

// The gap between the spans [a0, a1] and [b0, b1]; 0 when they overlap.
float gapBetween(float a0, float a1, float b0, float b1) {
    return std::max(0.f, std::max(b0 - a1, a0 - b1));
}

// Picks the cheapest target; equal costs go to the one read first.
template <typename Cost>
int cheapest(const std::vector<FocusTarget>& targets, Cost cost) {
    constexpr float kSame = 1e-3f;
    int best = -1;
    float bestCost = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
        std::optional<float> c = cost(targets[static_cast<std::size_t>(i)]);
        if (!c) continue;
        bool better = *c < bestCost - kSame ||
                      (*c <= bestCost + kSame && readsBefore(targets[static_cast<std::size_t>(i)].box,
                                                             targets[static_cast<std::size_t>(best)].box));
        if (better) {
            best = i;
            bestCost = std::min(bestCost, *c);
        }
    }
    return best;
}

}  // namespace

int nearestTo(const std::vector<FocusTarget>& targets, Vec2 point) {
    return cheapest(targets, [point](const FocusTarget& t) -> std::optional<float> {
        Vec2 d = t.centre() - point;
        return std::sqrt(d.x * d.x + d.y * d.y);
    });
}

int neighbourTowards(const std::vector<FocusTarget>& targets, int from, KeyCode arrow) {
    if (from < 0 || from >= static_cast<int>(targets.size())) return -1;
    const bool across = arrow == KeyCode::Left || arrow == KeyCode::Right;
    const float sign = arrow == KeyCode::Right || arrow == KeyCode::Up ? 1.f : -1.f;
    if (!across && arrow != KeyCode::Up && arrow != KeyCode::Down) return from;
    const FocusTarget& here = targets[static_cast<std::size_t>(from)];
    int best = cheapest(targets, [&](const FocusTarget& t) -> std::optional<float> {
        const Rect& a = here.box;
        const Rect& b = t.box;
        // Its middle past this one's edge: a button only a little to the
        // left of another one's middle, but far below it, is not to its left.
        float past = across ? sign * (t.centre().x - (sign > 0 ? a.getMaxX() : a.getMinX()))
                            : sign * (t.centre().y - (sign > 0 ? a.getMaxY() : a.getMinY()));
        if (t.node == here.node || past <= 0.f) return std::nullopt;
        Vec2 d = t.centre() - here.centre();
        float ahead = sign * (across ? d.x : d.y);
        float gap = across ? gapBetween(a.getMinY(), a.getMaxY(), b.getMinY(), b.getMaxY())
                           : gapBetween(a.getMinX(), a.getMaxX(), b.getMinX(), b.getMaxX());
        // The offset of the middles only parts otherwise equal neighbours.
        float offset = std::fabs(across ? d.y : d.x);
        return ahead + 4.f * gap + 0.1f * offset;
    });
    return best < 0 ? from : best;
}

}  // namespace quill::ui
