#pragma once

// The drawing kit every recipe draws with: a surface (cairo underneath, y
// down, units in pixels; our art is drawn at 1 pixel per design point), the
// art direction's palette, and the pieces most of our art is made of:
// rounded shapes with a dark outline, soft light from the top left, glossy
// spheres and highlights, stars, twinkles, hearts and text in the game's
// fonts. Recipes keep only what is their own subject.

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace content {

struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
    Rgba lighter(double f) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
    Rgba darker(double f) const { return {r * (1 - f), g * (1 - f), b * (1 - f), a}; }
    Rgba withAlpha(double na) const { return {r, g, b, na}; }
};
Rgba hex(unsigned rgb, double a = 1.0);

// Hue 0..1 (wrapping), saturation and value 0..1.
Rgba hsv(double h, double s, double v, double a = 1);

inline constexpr double kPi = 3.14159265358979323846;
inline double deg(double degrees) {
    return degrees * kPi / 180.0;
}

// --- the palette (docs/art.md) ----------------------------------------------------

// The outline colour of all our art: a deep warm brown, never pure black.
inline const Rgba kOutline = {0.20, 0.12, 0.10, 1.0};
inline const Rgba kWhite = {1, 1, 1, 1};
inline const Rgba kSkyTop = hex(0x7CC8F8);
inline const Rgba kSkyLow = hex(0xD8F1FF);
inline const Rgba kMeadowTop = hex(0x8ED65A);
inline const Rgba kMeadowLow = hex(0x4EA83A);
inline const Rgba kCream = hex(0xFFF4D6);  // panels
inline const Rgba kPanelEdge = hex(0xE7A95A);
inline const Rgba kPanelText = hex(0x6B3A1F);
inline const Rgba kGo = hex(0x5CCF4A);         // primary buttons: go, OK, play
inline const Rgba kSecondary = hex(0xFF9A3C);  // secondary buttons
inline const Rgba kClose = hex(0xE8453C);      // close, cancel
inline const Rgba kGold = hex(0xFFD23F);       // coins and stars
inline const Rgba kGoldShade = hex(0xE89A1C);

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    bool savePng(const std::filesystem::path& path) const;
    // Opaque JPEG (quality 0..100) for backgrounds.
    bool saveJpg(const std::filesystem::path& path, int quality = 90) const;
    // Renders an SVG file into the box.
    bool drawSvg(const std::filesystem::path& svg, double x, double y, double w, double h);

    void setColor(Rgba c) const;
    void roundedRect(double x, double y, double w, double h, double r) const;
    // Five-pointed star path centred at (cx, cy).
    void starPath(double cx, double cy, double outer, double inner, int points = 5) const;
    // Fill the current path with a top-left-lit vertical gradient and stroke a dark outline.
    void fillLit(Rgba base, double outline = 2.0) const;
    // A glossy sphere with highlight and rim, the look of every ball.
    void glossyBall(double cx, double cy, double radius, Rgba base) const;

    // Text in a TrueType file (a path), centred on (cx, cy) when centred is set.
    void text(const std::string& utf8, const std::filesystem::path& font, double size, double x, double y,
              Rgba fill, bool centred = true, double outline = 0.0, Rgba outlineColor = kOutline) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// A TrueType file as a cairo face, opened once and kept; null (and one line)
// when the file cannot be read.
cairo_font_face_t* fontFace(const std::filesystem::path& font);

// The game's two font faces as shipped in build/assets/fonts (copied from
// Debian packages by the fonts recipe); tools draw with the same files.
std::filesystem::path titleFontFile();
std::filesystem::path bodyFontFile();

enum class Align { Left, Centre, Right };

// Text with a top-to-bottom gradient fill and the dark outline under it,
// centred on its ink box vertically and aligned on x by its ink box too, so
// short words sit exactly where a badge or a button expects them. False when
// the font cannot be opened.
bool label(cairo_t* cr, const std::string& utf8, const std::filesystem::path& font, double size, double x,
           double cy, Rgba top, Rgba bottom, double outline, Align align = Align::Centre,
           Rgba line = kOutline);

// --- paths (added to the current path) ---------------------------------------------

void circlePath(cairo_t* cr, double cx, double cy, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A polygon whose corners are rounded by curves reaching `round` along each side.
void roundedPolygon(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, double round);
// A star of straight edges centred at (cx, cy), its first point up (turned
// clockwise by `turn` radians).
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5, double turn = 0);
// The straight four-pointed sparkle of bursts and shine.
void sparklePath(cairo_t* cr, double cx, double cy, double r, double turn = 0);
// A four-pointed twinkle with concave sides pulled in to `waist` of r.
void twinklePath(cairo_t* cr, double cx, double cy, double r, double waist = 0.22);
void heartPath(cairo_t* cr, double cx, double cy, double size);

// --- paint --------------------------------------------------------------------------

void setColour(cairo_t* cr, Rgba c);
void addStop(cairo_pattern_t* p, double at, Rgba c);
// A vertical linear gradient from y0 to y1.
cairo_pattern_t* vertical(double y0, double y1, std::initializer_list<std::pair<double, Rgba>> stops);
// Fills the current path with the pattern and destroys the pattern.
void fillWith(cairo_t* cr, cairo_pattern_t* p, bool preserve = false);
// Strokes the current path with round joins and caps.
void stroke(cairo_t* cr, Rgba c, double width, bool preserve = false);
// A stroked arc on a path of its own, with round caps.
void strokeArc(cairo_t* cr, double cx, double cy, double r, double a0, double a1, double width, Rgba c);
// Strokes the current path (kept) with the outline colour and a round join.
void outline(cairo_t* cr, double width, double alpha = 1.0);
// The outline of shapes made of several pieces: strokes the whole path at
// twice the width and keeps it, so the fill laid over it afterwards leaves
// only the outer half of each stroke and the pieces read as one silhouette.
void outlineUnder(cairo_t* cr, double width, Rgba colour = kOutline);

// --- light from the top left ----------------------------------------------------------

// Fills the current path with a gradient running down and slightly to the
// right and, with a width, strokes the dark outline in `line`. The slant
// follows the height, so wide bars stay even.
void fillV(cairo_t* cr, Rgba top, Rgba bottom, double outline = 0, Rgba line = kOutline);
// The same with three stops, for bodies that want a brighter middle.
void fillV3(cairo_t* cr, Rgba top, Rgba mid, Rgba bottom, double outline = 0);
// fillV from one base colour: light towards the top left, shade towards the
// bottom right.
void fillLitBase(cairo_t* cr, Rgba base, double outline);
// Fills the current path with a radial gradient lit from the top left of the
// box (cx, cy, r), then strokes the outline (0: none). Keeps no path.
void litFill(cairo_t* cr, Rgba base, double cx, double cy, double r, double outline, double light = 0.45,
             double dark = 0.25);
// A soft radial glow, colour fading to transparent at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgba colour, double innerAlpha = 1.0);
// The white highlight of round things: an ellipse fading to its rim.
void highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.8);
// The same with a shoulder, staying brighter further out: the gloss of
// buttons and badges.
void glossEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

// Deterministic randomness, so every build draws the same scene.
struct Rng {
    std::uint32_t s;
    explicit Rng(std::uint32_t seed) : s(seed ? seed : 1) {}
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xffffff) / double(0x1000000);
    }
    double range(double a, double b) { return a + (b - a) * next(); }
};

}  // namespace content
