// The two digit strips: white numerals for scores, counters and prices, and
// gold ones for the map.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "Canvas.h"
#include "Recipe.h"
#include "ui_Pieces.h"

namespace {

namespace fs = std::filesystem;
using namespace content;
using namespace ui;

// Cells for '.', '/', '0'..'9' and ':' (consecutive in ASCII), bold rounded
// numerals with the dark outline, every glyph on one baseline.
constexpr double kDigitWiden = 1.38;

bool writeDigitStrip(const fs::path& out, int cellW, int cellH, double size, Rgba top, Rgba bottom,
                     double outline) {
    const std::string chars = "./0123456789:";
    Canvas c(cellW * static_cast<int>(chars.size()), cellH);
    cairo_t* cr = c.cr();
    cairo_font_face_t* face = content::fontFace(titleFontFile());
    if (!face) return false;
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t zero;
    cairo_text_extents(cr, "0", &zero);
    double baseline = cellH / 2.0 - zero.height / 2 - zero.y_bearing;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        std::string ch(1, chars[i]);
        cairo_text_extents_t e;
        cairo_text_extents(cr, ch.c_str(), &e);
        double mid = i * cellW + cellW / 2.0;
        cairo_save(cr);
        cairo_rectangle(cr, i * cellW, 0, cellW, cellH);
        cairo_clip(cr);
        // Widen the numerals into chunky, rounded figures. A wide glyph
        // ('4') is widened less, so it keeps a clear column on both sides
        // and never runs into the next cell. Labels advance by each
        // glyph's ink, so a narrow '1' needs no padding out.
        double widen = std::min(kDigitWiden, (cellW - 2.0) / (e.width + 2 * outline + 1));
        cairo_translate(cr, mid, 0);
        cairo_scale(cr, widen, 1);
        cairo_move_to(cr, -e.width / 2 - e.x_bearing, baseline);
        cairo_text_path(cr, ch.c_str());
        stroke(cr, kOutline, outline * 2, true);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, baseline + zero.y_bearing, 0, baseline);
        cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, 1);
        cairo_set_source(cr, g);
        // Fatten the strokes a little: the face is light for numbers this small.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    return c.savePng(out);
}

}  // namespace

CONTENT_RECIPE(
    "ui-digits", ({}),
    ({"img/num/shuzi11.png", "img/num/shuzi2.png", "img/num/shuzi3.png", "img/num/shuzi4.png"}),
    [](const content::Context& c) {
        // shuzi11: white numerals for scores, counters and prices; shuzi2: gold
        // ones for the map's coins, lives and stars; shuzi3 and shuzi4: the
        // big white and gold numbers of the end-of-play dialogs.
        return writeDigitStrip(c.out("img/num/shuzi11.png"), 18, 16, 15.5, kWhite, hex(0xFFF0C8), 1.6) &&
               writeDigitStrip(c.out("img/num/shuzi2.png"), 19, 17, 16.5, hex(0xFFF6B0), kGoldShade, 1.7) &&
               writeDigitStrip(c.out("img/num/shuzi3.png"), 24, 28, 25, kWhite, hex(0xFFF0C8), 2.2) &&
               writeDigitStrip(c.out("img/num/shuzi4.png"), 40, 50, 44, hex(0xFFF6B0), kGoldShade, 3);
    });
