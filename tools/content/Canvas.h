#pragma once

// A drawing surface for recipes: cairo underneath, y down, units in pixels
// (our art is drawn at 1 pixel per design point). Helpers cover what most of
// our art is made of: rounded shapes with a dark outline, soft top-left
// light, glossy spheres, stars and text in the game's fonts.

#include <cairo.h>

#include <filesystem>
#include <string>

namespace content {

struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
    Rgba lighter(double f) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
    Rgba darker(double f) const { return {r * (1 - f), g * (1 - f), b * (1 - f), a}; }
    Rgba withAlpha(double na) const { return {r, g, b, na}; }
};
Rgba hex(unsigned rgb, double a = 1.0);

// The outline colour of all our art: a deep warm brown, never pure black.
inline const Rgba kOutline = {0.20, 0.12, 0.10, 1.0};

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

}  // namespace content
