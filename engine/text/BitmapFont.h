#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/render/Texture.h"

namespace quill {

// Glyphs drawn from images: a font read from a .fnt file (the AngelCode text
// layout, see docs/bitmap-font.md) or a digit strip of equal cells
// (docs/digit-atlas.md). Labels lay text out from it; page pixels decode on
// first draw.
class BitmapFont : public RefCounted {
public:
    struct Glyph {
        // Cell in the page, in pixels from its top left.
        int x = 0, y = 0, width = 0, height = 0;
        // From the pen position to the cell's top left, y down from the line top.
        int xoffset = 0, yoffset = 0;
        int xadvance = 0;
        int page = 0;
    };

    // A .fnt through FileUtils, cached by full path. Null with one log line
    // when the file is missing, is not a font or its page image is unusable.
    [[nodiscard]] static Ref<BitmapFont> load(const std::string& fntFile);
    // Parses .fnt text; page files are relative to fntPath's folder. Null with
    // one log line naming source.
    [[nodiscard]] static Ref<BitmapFont> parse(const std::string& text, const std::string& fntPath);
    // A strip (or grid) of itemWidth x itemHeight cells, left to right then
    // top to bottom, for consecutive characters from firstChar. Each glyph
    // advances by the width it is drawn in plus a small gap, at most a cell
    // (the pixels are decoded for this). Null (and one log line) when the
    // cells do not fit the image.
    [[nodiscard]] static Ref<BitmapFont> createCharMap(Texture* texture, int itemWidth, int itemHeight,
                                                       std::uint32_t firstChar);
    static void purgeCache();

    BitmapFont() = default;

    // Null for characters the font lacks.
    const Glyph* getGlyph(std::uint32_t codepoint) const;
    int getKerning(std::uint32_t first, std::uint32_t second) const;
    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    int getSize() const { return size_; }
    int getPageCount() const { return static_cast<int>(pages_.size()); }
    Texture* getPage(int index) const;
    std::size_t getGlyphCount() const { return glyphs_.size(); }

private:
    int lineHeight_ = 0;
    int base_ = 0;
    int size_ = 0;
    std::vector<Ref<Texture>> pages_;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, int> kerning_;
};

}  // namespace quill
