/*
 * Builds the label for a bitmap-font text widget; a change of font makes a new label from the
 * current string.
 */
#include "engine/ui/TextBMFont.h"

namespace quill::ui {

Ref<TextBMFont> TextBMFont::create() {
    return makeRef<TextBMFont>();
}

Ref<TextBMFont> TextBMFont::create(const std::string& text, const std::string& fntFile) {
    Ref<TextBMFont> t = makeRef<TextBMFont>();
    // The text goes in first, because setFntFile() builds the label from getString().
    t->setString(text);
    if (!t->setFntFile(fntFile)) return nullptr;
    return t;
}

TextBMFont::TextBMFont() = default;

bool TextBMFont::setFntFile(const std::string& fntFile) {
    file_ = fntFile;
    Ref<Label> label = fntFile.empty() ? nullptr : Label::createWithBMFont(fntFile, getString());
    setLabel(label);
    return label != nullptr;
}

}  // namespace quill::ui
