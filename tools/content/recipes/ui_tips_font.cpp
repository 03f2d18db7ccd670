// The bitmap font of tips, fonts/Tips.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Recipe.h"
#include "ui_Pieces.h"

namespace {

namespace fs = std::filesystem;
using namespace content;
using namespace ui;

// Printable ASCII in the sentence face, white with the dark outline so a tip
// reads over the board, a toast or the sky. The page is a text .fnt with its
// PNG beside it.
bool writeTipsFont(const fs::path& fnt, const fs::path& png) {
    const double size = 24, outline = 2;
    const int pageW = 512;
    cairo_font_face_t* face = content::fontFace(bodyFontFile());
    if (!face) return false;
    // Measure first.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* pcr = cairo_create(probe);
    cairo_set_font_face(pcr, face);
    cairo_set_font_size(pcr, size);
    cairo_font_extents_t fe;
    cairo_font_extents(pcr, &fe);
    struct G {
        int code, x = 0, y = 0, w = 0, h = 0, xoff = 0, yoff = 0, adv = 0;
        // Offset from the pen origin on the baseline to the top-left of the padded cell; inkY is
        // usually negative because cairo's y grows downward.
        double inkX = 0, inkY = 0;
    };
    std::vector<G> glyphs;
    const int pad = static_cast<int>(std::ceil(outline)) + 1;
    int ascent = static_cast<int>(std::ceil(fe.ascent));
    int top = pad;  // the line's top sits pad above the tallest ascender
    for (int code = 32; code <= 126; ++code) {
        std::string ch(1, static_cast<char>(code));
        cairo_text_extents_t e;
        cairo_text_extents(pcr, ch.c_str(), &e);
        G g{code};
        // The outline adds to both sides; keep neighbouring outlines apart.
        g.adv = static_cast<int>(std::lround(e.x_advance)) + 2;
        // The space keeps zero width and height, so packing and drawing skip it, but it still gets
        // a char line with its advance.
        if (code != 32) {
            g.inkX = std::floor(e.x_bearing) - pad;
            g.inkY = std::floor(e.y_bearing) - pad;
            // Both ink edges snap outward to whole pixels, so no partly covered column is cut.
            // With bearing 1.3 and width 10.2 the edges become 1 and 12, and with pad 3 the cell
            // is 17 wide.
            g.w = static_cast<int>(std::ceil(e.x_bearing + e.width) - std::floor(e.x_bearing)) + 2 * pad;
            g.h = static_cast<int>(std::ceil(e.y_bearing + e.height) - std::floor(e.y_bearing)) + 2 * pad;
            g.xoff = static_cast<int>(g.inkX);
            // Turns the baseline-relative top into a distance from the line's top. With ascent 23
            // and a y bearing of -17.2, inkY is -21 and yoff is 3 + 23 - 21 = 5.
            g.yoff = top + ascent + static_cast<int>(g.inkY);
        }
        glyphs.push_back(g);
    }
    cairo_destroy(pcr);
    cairo_surface_destroy(probe);
    // Shelf-pack the glyphs.
    int x = 1, y = 1, shelf = 0;
    for (auto& g : glyphs) {
        if (g.w == 0) continue;
        // The extra pixel keeps a gap between cells and at the page edge, so filtered sampling
        // does not pick up a neighbour.
        if (x + g.w + 1 > pageW) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.w + 1;
        shelf = std::max(shelf, g.h);
    }
    // Doubling from 32 keeps the height a power of two: a last shelf at y 60 that is 30 tall needs
    // 91, which gives 128.
    int pageH = 32;
    while (pageH < y + shelf + 1) pageH *= 2;
    Canvas page(pageW, pageH);
    cairo_t* cr = page.cr();
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    for (auto& g : glyphs) {
        if (g.w == 0) continue;
        std::string ch(1, static_cast<char>(g.code));
        // Undoes the cell offset, which already includes pad: a cell at x 1 with inkX -2 puts the
        // pen at 3.
        double penX = g.x - g.inkX, baseY = g.y - g.inkY;
        cairo_move_to(cr, penX, baseY);
        cairo_text_path(cr, ch.c_str());
        // A stroke is centred on the path, so twice the outline width leaves the full outline
        // outside the letter. The fill comes second to cover the inner half, and it needs the path
        // still in place.
        stroke(cr, kOutline, outline * 2, true);
        // The gradient is in page coordinates, so each glyph needs its own, tied to its baseline.
        // Descenders below the baseline keep the last colour.
        cairo_pattern_t* grad = cairo_pattern_create_linear(0, baseY - fe.ascent, 0, baseY);
        cairo_pattern_add_color_stop_rgba(grad, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(grad, 1, 1, 0.95, 0.82, 1);
        cairo_set_source(cr, grad);
        cairo_fill(cr);
        cairo_pattern_destroy(grad);
    }
    if (!page.savePng(png)) return false;
    int lineHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent)) + 2 * pad;
    std::ofstream out(fnt);
    out << "info face=\"Tips\" size=" << static_cast<int>(size)
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=" << pad << "," << pad
        << "," << pad << "," << pad << " spacing=1,1 outline=" << static_cast<int>(outline) << "\n";
    // base must use the same top + ascent as yoff, or glyphs shift against the baseline.
    out << "common lineHeight=" << lineHeight << " base=" << top + ascent << " scaleW=" << pageW
        << " scaleH=" << pageH << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << png.filename().string() << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (auto& g : glyphs)
        out << "char id=" << g.code << " x=" << g.x << " y=" << g.y << " width=" << g.w << " height=" << g.h
            << " xoffset=" << g.xoff << " yoffset=" << g.yoff << " xadvance=" << g.adv << " page=0 chnl=15\n";
    return static_cast<bool>(out);
}

}  // namespace

CONTENT_RECIPE("ui-tips-font", ({}), ({"fonts/Tips/font.fnt", "fonts/Tips/font.png"}),
               [](const content::Context& c) {
                   return writeTipsFont(c.out("fonts/Tips/font.fnt"), c.out("fonts/Tips/font.png"));
               });
