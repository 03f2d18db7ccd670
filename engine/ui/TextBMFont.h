#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/LabelWidget.h"

namespace quill::ui {

// Text drawn with a bitmap font (.fnt and its page images).
class TextBMFont : public LabelWidget {
public:
    [[nodiscard]] static Ref<TextBMFont> create();
    // Null when the font cannot be used (the font loader logged why).
    [[nodiscard]] static Ref<TextBMFont> create(const std::string& text, const std::string& fntFile);
    TextBMFont();

    // False when the font cannot be used; the string is kept.
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return file_; }

private:
    std::string file_;
};

}  // namespace quill::ui
