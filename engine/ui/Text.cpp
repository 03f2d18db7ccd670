/*
 * Keeps every text setting in fields of its own and applies it to a label that may not exist.
 * Setting a new font rebuilds the label from those fields, and applyStyle() then restores colour
 * and effects. Other setters store first and touch the label only if there is one, so values set
 * before a font are not lost.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace quill::ui {

Ref<Text> Text::create() {
    return makeRef<Text>();
}

Ref<Text> Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    Ref<Text> t = makeRef<Text>();
    // Set before the font, so the label is built once at the right size.
    t->size_ = std::clamp(fontSize, 1.f, 512.f);
    t->setString(text);
    t->setFontName(fontFile);
    if (!t->getLabel()) return nullptr;
    return t;
}

Text::Text() = default;

void Text::setFontName(const std::string& fontFile) {
    // The same name is tried again while there is no label, so a font that failed earlier gets
    // another chance.
    if (fontFile == font_ && getLabel()) return;
    font_ = fontFile;
    rebuild();
}

void Text::rebuild() {
    if (font_.empty()) {
        setLabel(nullptr);
        return;
    }
    Ref<Label> label = Label::createWithTTF(getString(), font_, size_, area_, hAlign_, vAlign_);
    setLabel(label);  // null when the font failed; the label logged it
    applyStyle();
}

void Text::applyStyle() {
    Label* l = getLabel();
    if (!l) return;
    l->setTextColor(colour_);
    // Cleared first because the lines below only switch effects on; an outline set back to 0 would
    // otherwise remain.
    l->disableEffects();
    if (outline_ > 0) l->enableOutline(outlineColour_, outline_);
    if (shadow_) l->enableShadow(shadowColour_, shadowOffset_);
    // An outline or shadow can follow a change of label, so the widget's size is taken again last.
    syncSize();
}

void Text::setFontSize(float size) {
    size_ = std::clamp(size, 1.f, 512.f);
    if (Label* l = getLabel()) {
        l->setFontSize(size_);
        syncSize();
    }
}

void Text::setTextColor(Color4B colour) {
    colour_ = colour;
    if (Label* l = getLabel()) l->setTextColor(colour);
}

void Text::setTextAreaSize(Size size) {
    area_ = size;
    if (Label* l = getLabel()) {
        l->setDimensions(size.width, size.height);
        syncSize();
    }
}

void Text::setTextHorizontalAlignment(TextHAlignment a) {
    hAlign_ = a;
    if (Label* l = getLabel()) l->setHorizontalAlignment(a);
}

void Text::setTextVerticalAlignment(TextVAlignment a) {
    vAlign_ = a;
    if (Label* l = getLabel()) l->setVerticalAlignment(a);
}

void Text::enableOutline(Color4B colour, int size) {
    outlineColour_ = colour;
    outline_ = std::clamp(size, 0, 64);
    applyStyle();
}

void Text::enableShadow(Color4B colour, Vec2 offset) {
    shadow_ = true;
    shadowColour_ = colour;
    shadowOffset_ = offset;
    applyStyle();
}

void Text::disableEffects() {
    outline_ = 0;
    shadow_ = false;
    applyStyle();
}

}  // namespace quill::ui
