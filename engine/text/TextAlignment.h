#pragma once

#include <cstdint>

namespace quill {

// Where lines sit across a label's box.
enum class TextHAlignment : std::uint8_t { Left, Center, Right };
// Where the block of lines sits down a label's box (when it has a height).
enum class TextVAlignment : std::uint8_t { Top, Center, Bottom };

}  // namespace quill
