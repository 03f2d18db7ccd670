#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/text/TextAlignment.h"
#include "engine/ui/LabelWidget.h"

namespace quill::ui {

// A line or block of TrueType text. Its content size is the text's size, or
// the text area when one is set (lines then wrap to its width).
class Text : public LabelWidget {
public:
    [[nodiscard]] static Ref<Text> create();
    // Null when the font cannot be used (the label logged why).
    [[nodiscard]] static Ref<Text> create(const std::string& text, const std::string& fontFile,
                                          float fontSize);
    Text();

    // A font that cannot be used logs one line; the string waits for a
    // font that works.
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    float getFontSize() const { return size_; }
    // The glyphs' colour, under the node's colour.
    void setTextColor(Color4B colour);
    Color4B getTextColor() const { return colour_; }
    // Zero width follows the text; a width wraps lines to it.
    void setTextAreaSize(Size size);
    Size getTextAreaSize() const { return area_; }
    void setTextHorizontalAlignment(TextHAlignment a);
    TextHAlignment getTextHorizontalAlignment() const { return hAlign_; }
    void setTextVerticalAlignment(TextVAlignment a);
    TextVAlignment getTextVerticalAlignment() const { return vAlign_; }
    void enableOutline(Color4B colour, int size);
    void enableShadow(Color4B colour = Color4B{0, 0, 0, 128}, Vec2 offset = Vec2{2.f, -2.f});
    void disableEffects();

private:
    void rebuild();
    void applyStyle();

    std::string font_;
    float size_ = 24.f;
    Color4B colour_{255, 255, 255, 255};
    Size area_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    int outline_ = 0;
    Color4B outlineColour_{0, 0, 0, 255};
    bool shadow_ = false;
    Color4B shadowColour_{0, 0, 0, 128};
    Vec2 shadowOffset_{2.f, -2.f};
};

}  // namespace quill::ui
