#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture.h"
#include "engine/text/TextAlignment.h"

namespace quill {

// Turns a string into a texture with SDL_ttf: line breaking, alignment,
// outline and drop shadow. Fonts open once per (file, size), SDL_ttf starts
// on first use, and rendered strings are kept in a small most-recently-used
// cache keyed by everything that shapes the pixels, so a score label that
// flips between a few values renders each of them once.
class TrueTypeText {
public:
    struct Style {
        std::string fontPath;  // full path
        int size = 12;
        Color4B color{255, 255, 255, 255};
        // Lines break at spaces (and between CJK characters) to fit; 0 breaks
        // only at '\n'.
        int wrapWidth = 0;
        TextHAlignment align = TextHAlignment::Left;
        int outline = 0;
        Color4B outlineColor{0, 0, 0, 255};
        bool shadow = false;
        Vec2 shadowOffset{2.f, -2.f};  // points, y up
        Color4B shadowColor{0, 0, 0, 128};
    };

    // True when the font opens (it is then kept open); logs one line if not.
    [[nodiscard]] static bool openFont(const std::string& fontPath, int size);
    // The rendered text, or null for empty text or a font that will not open.
    // width is the wrap width when set, else the widest line; outline and
    // shadow add their margins.
    static Ref<Texture> render(const Style& style, const std::string& text);
    // Distance between baselines of consecutive lines; 0 when the font fails.
    static int lineSkip(const std::string& fontPath, int size);
    // Drops the rendered strings (fonts stay open).
    static void clearCache();
    static std::size_t cachedCount();
};

}  // namespace quill
