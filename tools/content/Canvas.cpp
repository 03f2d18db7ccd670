/*
 * Draws onto an in-memory cairo image and writes it out as PNG or JPEG. The Canvas methods share
 * one cairo context, so a path built by one call is what a later fillLit paints and uses up, and
 * line settings stay in force for the next call. Text is turned into a path, so it can be outlined
 * and filled like other shapes. Both text routines get their faces from the cache in fontFace,
 * which lasts for the whole run.
 */
#include "Canvas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <map>

namespace content {

// Takes 0xRRGGBB and scales each byte to 0..1: 0xFF9A3C becomes 1.0, 0.604, 0.235. Bits above the
// lowest 24 are masked away, so alpha comes only from `a`.
Rgba hex(unsigned rgb, double a) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

// The context is made from surface_, so surface_ must stay declared before cr_ in the class. A new
// image starts fully transparent.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

// This object holds the references released here, hence no copying. Pointers from cr() and
// surface() must not outlive it unless the caller took a reference.
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::savePng(const std::filesystem::path& path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool Canvas::saveJpg(const std::filesystem::path& path, int quality) const {
    // Pending drawing must reach memory before SDL reads the pixels directly. The SDL surface
    // below borrows that memory, and takes cairo's stride because rows may be padded.
    cairo_surface_flush(surface_);
    // cairo stores premultiplied BGRA in native order; SDL reads it as ARGB8888.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(surface_), width_,
                                                        height_, 32, cairo_image_surface_get_stride(surface_),
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = IMG_SaveJPG(s, path.c_str(), quality) == 0;
    // Frees only SDL's wrapper; the pixels still belong to the cairo surface.
    SDL_FreeSurface(s);
    return ok;
}

bool Canvas::drawSvg(const std::filesystem::path& svg, double x, double y, double w, double h) {
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &err);
    if (!handle) {
        std::fprintf(stderr, "contentgen: cannot read %s: %s\n", svg.c_str(), err ? err->message : "?");
        if (err) g_error_free(err);
        return false;
    }
    RsvgRectangle box{x, y, w, h};
    bool ok = rsvg_handle_render_document(handle, cr_, &box, &err);
    if (!ok) {
        std::fprintf(stderr, "contentgen: cannot draw %s: %s\n", svg.c_str(), err ? err->message : "?");
        if (err) g_error_free(err);
    }
    g_object_unref(handle);
    return ok;
}

void Canvas::setColor(Rgba c) const {
    setColour(cr_, c);
}

void Canvas::roundedRect(double x, double y, double w, double h, double r) const {
    content::roundedRect(cr_, x, y, w, h, r);
}

void Canvas::starPath(double cx, double cy, double outer, double inner, int points) const {
    content::starPath(cr_, cx, cy, outer, inner, points);
}

void Canvas::fillLit(Rgba base, double outline) const {
    double x1, y1, x2, y2;
    cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
    // The slant follows the width here: a 100 by 50 shape at the origin gets a gradient from (0,
    // 0) to (30, 50).
    cairo_pattern_t* g = cairo_pattern_create_linear(x1, y1, x1 + (x2 - x1) * 0.3, y2);
    Rgba top = base.lighter(0.35), bottom = base.darker(0.18);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, g);
    // Both branches use up the path. The stroke is centred on the edge, so half of its width
    // covers the fill.
    if (outline > 0) {
        cairo_fill_preserve(cr_);
        setColor(kOutline);
        cairo_set_line_width(cr_, outline);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr_);
    } else {
        cairo_fill(cr_);
    }
    cairo_pattern_destroy(g);
}

// Paints body, outline, rim light and highlight in that order, each over the last. Start without a
// current point, or cairo_arc joins it to the ball with a line. The alpha of `base` is ignored.
void Canvas::glossyBall(double cx, double cy, double radius, Rgba base) const {
    // Body: radial gradient lit from the top left.
    cairo_pattern_t* body =
        cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.1, cx, cy, radius);
    Rgba light = base.lighter(0.45), dark = base.darker(0.35);
    cairo_pattern_add_color_stop_rgba(body, 0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(body, 0.55, base.r, base.g, base.b, 1);
    cairo_pattern_add_color_stop_rgba(body, 1, dark.r, dark.g, dark.b, 1);
    // One pixel in, so the 1.6 wide outline ends at radius - 0.2 and stays within the ball's
    // radius.
    cairo_arc(cr_, cx, cy, radius - 1, 0, 2 * M_PI);
    cairo_set_source(cr_, body);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(body);
    setColor(kOutline.withAlpha(0.85));
    cairo_set_line_width(cr_, 1.6);
    cairo_stroke(cr_);
    // Rim light at the bottom right, bounced from the board.
    cairo_arc(cr_, cx, cy, radius * 0.82, M_PI * 0.05, M_PI * 0.55);
    setColor(base.lighter(0.5).withAlpha(0.45));
    cairo_set_line_width(cr_, radius * 0.12);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr_);
    // Specular highlight: a soft ellipse near the top left.
    cairo_save(cr_);
    cairo_translate(cr_, cx - radius * 0.36, cy - radius * 0.42);
    // Squashes circle and gradient together into an ellipse 0.42 of the radius wide and 0.273
    // high, measured from its centre.
    cairo_scale(cr_, 1.0, 0.65);
    cairo_pattern_t* highlight = cairo_pattern_create_radial(0, 0, 0, 0, 0, radius * 0.42);
    cairo_pattern_add_color_stop_rgba(highlight, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(highlight, 1, 1, 1, 1, 0);
    cairo_arc(cr_, 0, 0, radius * 0.42, 0, 2 * M_PI);
    cairo_set_source(cr_, highlight);
    cairo_fill(cr_);
    cairo_pattern_destroy(highlight);
    cairo_restore(cr_);
}

cairo_font_face_t* fontFace(const std::filesystem::path& font) {
    static FT_Library lib = nullptr;
    static std::map<std::string, cairo_font_face_t*> faces;
    if (!lib && FT_Init_FreeType(&lib) != 0) return nullptr;
    auto it = faces.find(font.string());
    if (it != faces.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, font.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "contentgen: cannot open font %s\n", font.c_str());
        // Failures are cached as null too, so a bad path is tried and reported only once.
        return faces[font.string()] = nullptr;
    }
    // The cairo face uses the FT_Face without owning it, so that is left open for as long as the
    // cached face lives. Callers must not destroy the result.
    return faces[font.string()] = cairo_ft_font_face_create_for_ft_face(face, 0);
}

void Canvas::text(const std::string& utf8, const std::filesystem::path& font, double size, double x, double y,
                  Rgba fill, bool centred, double outline, Rgba outlineColor) const {
    cairo_font_face_t* face = fontFace(font);
    if (!face) return;
    cairo_save(cr_);
    cairo_set_font_face(cr_, face);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, utf8.c_str(), &ext);
    // Centres the ink, not the advance width: with x 100, width 40 and bearing 2 the origin is 78,
    // so ink runs from 80 to 120. Uncentred, (x, y) is the start of the baseline.
    double px = centred ? x - ext.width / 2 - ext.x_bearing : x;
    double py = centred ? y - ext.height / 2 - ext.y_bearing : y;
    cairo_move_to(cr_, px, py);
    cairo_text_path(cr_, utf8.c_str());
    if (outline > 0) {
        setColor(outlineColor);
        // Doubled because the fill drawn next hides the inner half: an outline of 3 strokes 6 and
        // shows 3 outside the letters.
        cairo_set_line_width(cr_, outline * 2);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr_);
    }
    setColor(fill);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

bool label(cairo_t* cr, const std::string& utf8, const std::filesystem::path& font, double size, double x,
           double cy, Rgba top, Rgba bottom, double outline, Align align, Rgba line) {
    cairo_font_face_t* face = fontFace(font);
    if (!face) return false;
    cairo_save(cr);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8.c_str(), &e);
    double left = align == Align::Left ? x : align == Align::Right ? x - e.width : x - e.width / 2;
    double px = left - e.x_bearing, py = cy - e.height / 2 - e.y_bearing;
    cairo_move_to(cr, px, py);
    cairo_text_path(cr, utf8.c_str());
    if (outline > 0) stroke(cr, line, outline * 2, true);
    // The gradient spans exactly the ink box: for cy 50 and height 20 it runs from 40 to 60,
    // whatever the letters' bearings.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, py + e.y_bearing, 0, py + e.y_bearing + e.height);
    addStop(g, 0, top);
    addStop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    return true;
}

std::filesystem::path titleFontFile() {
    return "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
}
std::filesystem::path bodyFontFile() {
    return "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
}

}  // namespace content
