#pragma once

#include <cstdint>

namespace quill::ui {

// What a widget's touch callback is told. ENDED means the finger lifted inside
// the widget (the tap counts); CANCELED means it lifted outside, the widget
// was disabled meanwhile, or a scroll view took the touch over for a drag.
enum class TouchEventType : std::uint8_t { BEGAN, MOVED, ENDED, CANCELED };

// Where a picture name is looked up: LOCAL is an image file found through the
// search paths, PLIST a sprite frame of an atlas already in the frame cache.
enum class TextureResType : std::uint8_t { LOCAL, PLIST };

// The margins of a stretchable picture that keep their size while the middle
// stretches, in the picture's own points. All four zero means a third of the
// picture on each side, which suits the rounded boxes our art uses.
struct CapInsets {
    float left = 0.f;
    float top = 0.f;
    float right = 0.f;
    float bottom = 0.f;

    bool isZero() const { return left == 0.f && top == 0.f && right == 0.f && bottom == 0.f; }
    bool operator==(const CapInsets&) const = default;
};

}  // namespace quill::ui
