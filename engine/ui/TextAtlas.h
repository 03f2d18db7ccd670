#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/LabelWidget.h"

namespace quill::ui {

// Text drawn from a strip of equal cells (the score and level digits): an
// image file, the cell size and the character of the first cell.
class TextAtlas : public LabelWidget {
public:
    [[nodiscard]] static Ref<TextAtlas> create();
    // Null (with one log line) when the strip cannot be used.
    [[nodiscard]] static Ref<TextAtlas> create(const std::string& text, const std::string& charMapFile,
                                               int itemWidth, int itemHeight,
                                               const std::string& startCharMap);
    TextAtlas();

    // startCharMap is the first cell's character ("0", or "." for strips that
    // begin with a dot). False (with one log line) when the strip cannot be
    // used; the string is kept.
    bool setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    const std::string& getCharMapFile() const { return file_; }

private:
    std::string file_;
};

}  // namespace quill::ui
