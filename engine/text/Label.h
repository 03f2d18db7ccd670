#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TrueTypeText.h"

namespace quill {

class Texture;

// A line or block of text. Three kinds:
// - TrueType: a .ttf/.otf through SDL_ttf, rendered to a texture whenever the
//   string or style changes (and cached, so flipping back costs nothing);
// - BitmapFont: glyphs from a .fnt and its page images (docs/bitmap-font.md);
// - CharMap: a strip of equal cells for consecutive characters, used for the
//   score and level digits (docs/digit-atlas.md).
//
// The content size follows the text: the widest line by the lines' height,
// or the box given with setDimensions. The anchor starts at the centre.
// Characters the font or strip lacks are skipped. The node's displayed
// colour and opacity tint the glyphs like a sprite's.
//
// Factories log one line and return null when the font, .fnt or image cannot
// be used: a failed set-up yields no object.
class Label : public Node {
public:
    enum class Kind : std::uint8_t { TrueType, BitmapFont, CharMap };

    // fontFile goes through FileUtils (an absolute path works too). A width
    // in dimensions wraps lines to it; a height places the block by vAlign.
    [[nodiscard]] static Ref<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                                  float fontSize, Size dimensions = {},
                                                  TextHAlignment hAlign = TextHAlignment::Left,
                                                  TextVAlignment vAlign = TextVAlignment::Top);
    [[nodiscard]] static Ref<Label> createWithBMFont(const std::string& fntFile, const std::string& text,
                                                     TextHAlignment hAlign = TextHAlignment::Left,
                                                     float maxLineWidth = 0.f);
    // Cells of itemWidth x itemHeight points, the first showing startChar.
    [[nodiscard]] static Ref<Label> createWithCharMap(const std::string& imageFile, int itemWidth,
                                                      int itemHeight, int startChar);
    [[nodiscard]] static Ref<Label> createWithCharMap(Texture* texture, int itemWidth, int itemHeight,
                                                      int startChar);

    Label();

    // Setting the string it already shows does nothing at all.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Kind getKind() const { return kind_; }

    // 0 in either means "follow the text" on that axis.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    // The wrap width alone.
    void setMaxLineWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setAlignment(TextHAlignment h, TextVAlignment v);

    // The glyphs' own colour, under the node's tint. TrueType bakes it into
    // the rendered text; bitmap kinds multiply their pixels by it.
    void setTextColor(Color4B colour);
    Color4B getTextColor() const { return textColor_; }
    // TrueType only; the other kinds ignore them.
    void enableOutline(Color4B colour, int size);
    void enableShadow(Color4B colour = Color4B{0, 0, 0, 128}, Vec2 offset = Vec2{2.f, -2.f});
    void disableEffects();
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    // Distance between lines in points.
    float getLineHeight() const;
    // Glyphs laid out for the current string (bitmap kinds); characters the
    // font lacks are not counted.
    int getGlyphCount() const { return glyphCount_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    struct Batch {
        Texture* page = nullptr;       // held by the font
        std::vector<Vertex> vertices;  // local positions and texture coordinates
        std::vector<int> indices;
    };

    void relayout();
    void layoutTrueType();
    void layoutBitmap();
    Size boxFor(Size natural) const;
    void addQuad(Batch& b, Rect local, Rect texPixels, Texture* tex);

    Kind kind_ = Kind::TrueType;
    std::string text_;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_{255, 255, 255, 255};
    BlendMode blend_ = BlendMode::Normal;
    float fontSize_ = 0.f;
    int glyphCount_ = 0;

    TrueTypeText::Style style_;
    Ref<Texture> textTexture_;
    Ref<BitmapFont> font_;
    std::vector<Batch> batches_;
    std::vector<Vertex> scratch_;
};

}  // namespace quill
