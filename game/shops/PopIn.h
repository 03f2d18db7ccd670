#pragma once

namespace quill {
class Node;
}

// The entrance of the windows that pop rather than fall: the panel starts at
// half size and, after a moment, swells to 1.2, shrinks to 0.9 and settles
// at 1, turning about its centre.
namespace PopIn {

constexpr float kStartScale = 0.5f;
constexpr float kDelay = 0.01f;
constexpr float kStepSeconds = 0.2f;
// The whole pop, from the start to the settled panel.
constexpr float kSeconds = kDelay + 3 * kStepSeconds;

// Moves the anchor to the panel's centre and keeps the panel drawn where it
// was laid out, so the pop swells from its middle.
void anchorAtCentre(quill::Node* panel);
// Starts the pop, replacing a scale still running on the panel.
void run(quill::Node* panel);

}  // namespace PopIn
