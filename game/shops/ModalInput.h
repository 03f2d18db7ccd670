#pragma once

#include <functional>

namespace quill {
class Node;
}

// What makes a shop window modal: it takes every touch that reaches it, and
// Back is its own, so the map, the HUD or the dialog beneath do not act on
// the same press. The listeners follow the window's running state and go
// with it.
namespace ModalInput {

// onBack runs when Back is released over the window.
void takeTouchesAndBack(quill::Node* window, std::function<void()> onBack);

}  // namespace ModalInput
