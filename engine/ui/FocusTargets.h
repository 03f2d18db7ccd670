#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/events/EventListener.h"

namespace quill {
class Node;
}

namespace quill::ui {

// A control the keys can focus: a node a tap would reach, with its box on
// the screen (world space; its middle is where a tap lands, as for a
// script's `press NAME`).
struct FocusTarget {
    Node* node = nullptr;
    Rect box;
    Vec2 centre() const { return {box.getMidX(), box.getMidY()}; }
};

// The controls of root that a tap on their middle would reach now, topmost
// first: touch-enabled, enabled widgets that answer taps and enabled items
// of enabled menus, all of them shown. The search runs down the draw order
// from the top and stops at the first node that takes every touch (a modal
// dialog's backdrop, the play field), so only the topmost dialog's buttons
// are listed; a control covered by a touchable widget or menu item above it
// is left out, and so is one that a list view has scrolled out of sight.
std::vector<FocusTarget> findFocusTargets(Node* root);

// Where an arrow key moves the focus from targets[from]: to a target whose
// middle lies that way past the edge of targets[from]'s box, the nearest counting a step aside four times as
// far as a step straight on, where only the gap between the boxes counts as aside (so a wide button below two
// small ones is straight below both). from itself when none lies that way; -1 when from is out of range.
int neighbourTowards(const std::vector<FocusTarget>& targets, int from, KeyCode arrow);

// The target whose middle is nearest to point (the middle of the screen: the
// focus starts on a dialog's main button); ties go to the one read first
// (higher, then further left). -1 for an empty list.
int nearestTo(const std::vector<FocusTarget>& targets, Vec2 point);

}  // namespace quill::ui
