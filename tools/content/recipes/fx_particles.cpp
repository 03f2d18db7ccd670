// Particle effects of play and its dialogs: the ball burst, the fog that
// drifts over a fogged ball, breaking ice, the flying ball's trail, the stars
// of a won level and the heart that starts a level. Each effect is one plist
// in our particle format (docs/particles.md) with its sprite beside it, so
// the effect and its image travel together.
//
// The sprites are small and soft on purpose: a particle is drawn with the
// whole image, scaled to its size, and dozens of them overlap. Glows that
// blend additively are white with the light in their alpha, so the plist's
// colours tint them; the stars and hearts carry their own colours and the
// art's dark outline, since they read as little objects, not as light.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "Recipe.h"

namespace {

using content::Canvas;
using content::Rgba;

// --- the sprites ------------------------------------------------------------------

// A radial falloff: full light at the centre, none at the rim, bell-shaped
// so overlapping glows blend without showing rings.
void softDisc(cairo_t* cr, double cx, double cy, double radius, Rgba c, double coreAlpha = 1.0) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    const int steps = 10;
    const double edge = std::exp(-4.0);
    for (int i = 0; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        double a = coreAlpha * (std::exp(-4.0 * t * t) - edge) / (1.0 - edge);
        cairo_pattern_add_color_stop_rgba(g, t, c.r, c.g, c.b, c.a * a);
    }
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Round glow with a full body and a soft rim: the trail is a chain of these
// a frame of flight apart, and a fuller disc keeps the chain from beading.
bool drawGlow(const std::filesystem::path& out) {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
    for (int i = 0; i <= 10; ++i) {
        double t = i / 10.0, u = std::clamp((t - 0.3) / 0.7, 0.0, 1.0);
        cairo_pattern_add_color_stop_rgba(g, t, 1, 1, 1, 1.0 - u * u * (3 - 2 * u));
    }
    cairo_set_source(cr, g);
    cairo_arc(cr, 16, 16, 16, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return c.savePng(out);
}

// A four-pointed twinkle with a soft halo: the sparkle of a burst.
bool drawSparkle(const std::filesystem::path& out) {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    softDisc(cr, 16, 16, 13, {1, 1, 1, 1}, 0.55);
    // Long rays on the axes, short ones on the diagonals; concave sides keep
    // the points needle-fine like a glint.
    auto rays = [&](double len, double waist, double angle) {
        cairo_save(cr);
        cairo_translate(cr, 16, 16);
        cairo_rotate(cr, angle);
        cairo_move_to(cr, 0, -len);
        for (int k = 0; k < 4; ++k) {
            double a0 = k * M_PI / 2, a1 = a0 + M_PI / 2;
            double mid = (a0 + a1) / 2;
            cairo_curve_to(cr, waist * std::sin(mid) * 0.6, -waist * std::cos(mid) * 0.6,
                           waist * std::sin(mid) * 0.6, -waist * std::cos(mid) * 0.6, len * std::sin(a1),
                           -len * std::cos(a1));
        }
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
        cairo_restore(cr);
    };
    rays(15.5, 5.0, 0);
    rays(8.0, 3.0, M_PI / 4);
    softDisc(cr, 16, 16, 4.5, {1, 1, 1, 1});
    return c.savePng(out);
}

// A thin soft ring: the shock ring of a burst, grown by the particle size.
bool drawRing(const std::filesystem::path& out) {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(32, 32, 0, 32, 32, 32);
    cairo_pattern_add_color_stop_rgba(g, 0.00, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(g, 0.78, 1, 1, 1, 0.65);
    cairo_pattern_add_color_stop_rgba(g, 0.86, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(g, 0.93, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1.00, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    return c.savePng(out);
}

// A sliver of ice: pale cyan, lit from the top left, with a bright facet
// edge and a darker blue rim instead of the brown outline, which would read
// as dirt on something this small and glassy.
bool drawShard(const std::filesystem::path& out) {
    Canvas c(24, 24);
    cairo_t* cr = c.cr();
    const double pts[][2] = {{11, 1.5}, {18.5, 8}, {15.5, 22.5}, {6, 19}, {4, 9}};
    auto path = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, pts[0][0], pts[0][1]);
        for (int i = 1; i < 5; ++i) cairo_line_to(cr, pts[i][0], pts[i][1]);
        cairo_close_path(cr);
    };
    path();
    cairo_pattern_t* g = cairo_pattern_create_linear(4, 2, 18, 22);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1.00, 1.00, 1.00, 1.0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0.86, 0.96, 1.00, 1.0);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 0.62, 0.84, 0.97, 1.0);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0.13, 0.34, 0.56, 1.0);
    cairo_stroke(cr);
    // The facet: a bright line from the tip down the lit side.
    cairo_move_to(cr, 10.5, 3.5);
    cairo_line_to(cr, 7, 17);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_stroke(cr);
    return c.savePng(out);
}

// The fog's frames: a cell of kFogCell pixels per frame, kFogColumns x
// kFogRows of them, played once over a particle's life. Each frame shows a
// lumpy puff (a few overlapping blobs with full bodies and soft rims) that
// fades in, swells, drifts and turns a little, and fades out again; two
// particles half a life apart overlap, so the fog never thins. The puff is
// wider than the ball, so what shows is a soft rim churning round the cover,
// and it stays inside its cell, short of the neighbours' centres.
constexpr int kFogCell = 72;
constexpr int kFogColumns = 6;
constexpr int kFogRows = 2;

void fogPuff(cairo_t* cr, Rgba tint) {
    const double blobs[][4] = {
        {0, 1, 24, 0.55}, {-10, -5, 15, 0.5}, {10, -7, 14, 0.5}, {9, 10, 15, 0.5}, {-9, 10, 13, 0.45}};
    for (const auto& b : blobs) {
        cairo_pattern_t* g = cairo_pattern_create_radial(b[0], b[1], 0, b[0], b[1], b[2]);
        for (int i = 0; i <= 10; ++i) {
            double t = i / 10.0, u = std::clamp((t - 0.25) / 0.75, 0.0, 1.0);
            cairo_pattern_add_color_stop_rgba(g, t, tint.r, tint.g, tint.b,
                                              b[3] * (1.0 - u * u * (3 - 2 * u)));
        }
        cairo_set_source(cr, g);
        cairo_arc(cr, b[0], b[1], b[2], 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

bool drawFogFrames(const std::filesystem::path& out) {
    Canvas c(kFogCell * kFogColumns, kFogCell * kFogRows);
    cairo_t* cr = c.cr();
    const int frames = kFogColumns * kFogRows;
    const Rgba tint{0.90, 0.92, 0.98, 1.0};
    for (int f = 0; f < frames; ++f) {
        // Mid-frame time keeps the first and last frames faint but not empty.
        double t = (f + 0.5) / frames;
        double fade = std::sin(M_PI * t);
        double cx = (f % kFogColumns) * kFogCell + kFogCell / 2.0;
        double cy = (f / kFogColumns) * kFogCell + kFogCell / 2.0;
        cairo_save(cr);
        cairo_rectangle(cr, cx - kFogCell / 2.0, cy - kFogCell / 2.0, kFogCell, kFogCell);
        cairo_clip(cr);
        // Three puffs round the centre, wheeling slowly and swelling as they fade.
        for (int k = 0; k < 3; ++k) {
            double a = content::deg(120 * k + 40 * t);
            cairo_save(cr);
            cairo_translate(cr, cx + 4.0 * std::cos(a), cy + 3.0 * std::sin(a));
            cairo_rotate(cr, content::deg(-15 + 30 * t + 50 * k));
            double size = 0.95 + 0.15 * t;
            cairo_scale(cr, size, size);
            cairo_push_group(cr);
            fogPuff(cr, tint);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.75 * fade);
            cairo_restore(cr);
        }
        cairo_restore(cr);
    }
    return c.savePng(out);
}

// A gold star like the stars of the level scale: outlined, lit from the top
// left, with a small highlight.
bool drawStar(const std::filesystem::path& out) {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    c.starPath(16, 17, 14, 6.3);
    c.fillLit(content::hex(0xFFD23F), 0);
    c.starPath(16, 17, 14, 6.3);
    cairo_pattern_t* shade = cairo_pattern_create_linear(6, 6, 26, 28);
    cairo_pattern_add_color_stop_rgba(shade, 0.0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 1.0, 0.91, 0.60, 0.11, 0.55);  // #E89A1C
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    c.starPath(16, 17, 14, 6.3);
    c.setColor(content::kOutline);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 12.5, 12.5);
    cairo_scale(cr, 1.0, 0.6);
    cairo_arc(cr, 0, 0, 3.0, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    return c.savePng(out);
}

// A small heart in the life colour, outlined, with a glossy highlight.
bool drawHeart(const std::filesystem::path& out) {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    auto heart = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 16, 27.5);
        cairo_curve_to(cr, 9, 22, 3, 17.5, 3.5, 11);
        cairo_curve_to(cr, 4, 6, 8.5, 3.5, 12, 4.5);
        cairo_curve_to(cr, 14, 5, 15.3, 6.5, 16, 8.5);
        cairo_curve_to(cr, 16.7, 6.5, 18, 5, 20, 4.5);
        cairo_curve_to(cr, 23.5, 3.5, 28, 6, 28.5, 11);
        cairo_curve_to(cr, 29, 17.5, 23, 22, 16, 27.5);
        cairo_close_path(cr);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    heart();
    c.fillLit(content::hex(0xF0506E), 1.5);
    cairo_save(cr);
    cairo_translate(cr, 9.5, 9.5);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1.0, 0.55);
    cairo_arc(cr, 0, 0, 3.2, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    return c.savePng(out);
}

// --- the plists -------------------------------------------------------------------

// One effect's parameters in file order; values are written as the reader
// documents them: numbers as <real>, vectors and colours as arrays.
class Effect {
public:
    Effect& integer(const std::string& key, int v) {
        body_ << "  <key>" << key << "</key><integer>" << v << "</integer>\n";
        return *this;
    }
    Effect& real(const std::string& key, double v) {
        body_ << "  <key>" << key << "</key><real>" << v << "</real>\n";
        return *this;
    }
    Effect& vec(const std::string& key, std::vector<double> values) {
        body_ << "  <key>" << key << "</key><array>";
        for (double v : values) body_ << "<real>" << v << "</real>";
        body_ << "</array>\n";
        return *this;
    }
    Effect& text(const std::string& key, const std::string& v) {
        body_ << "  <key>" << key << "</key><string>" << v << "</string>\n";
        return *this;
    }
    Effect& flag(const std::string& key, bool v) {
        body_ << "  <key>" << key << "</key>" << (v ? "<true/>" : "<false/>") << "\n";
        return *this;
    }
    bool write(const std::filesystem::path& out) const {
        std::ofstream f(out, std::ios::binary | std::ios::trunc);
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
          << body_.str() << "</dict>\n</plist>\n";
        return static_cast<bool>(f);
    }

private:
    std::ostringstream body_;
};

// The burst of a ball: a quick spray of glints that slow down and sink. The
// play layer keeps a hundred of these and restarts one per burst, so the
// effect must end by itself well inside the second it is lent for, and the
// glints are neutral warm white to sit on every ball colour.
Effect burstSparkle() {
    Effect e;
    e.integer("maxParticles", 18)
        .real("emissionRate", 240)
        .real("duration", 0.06)
        .real("life", 0.45)
        .real("lifeVariance", 0.15)
        .real("speed", 150)
        .real("speedVariance", 55)
        .real("angle", 90)
        .real("angleVariance", 180)
        .vec("gravity", {0, -160})
        .real("radialAccel", -120)
        .real("startSize", 15)
        .real("startSizeVariance", 5)
        .real("endSize", 3)
        .vec("startColor", {1.0, 0.98, 0.86, 1.0})
        .vec("startColorVariance", {0, 0.02, 0.1, 0})
        .vec("endColor", {1.0, 0.82, 0.40, 0.0})
        .real("startSpin", 0)
        .real("startSpinVariance", 45)
        .real("endSpin", 180)
        .real("endSpinVariance", 90)
        .vec("positionVariance", {6, 6})
        .text("positionType", "free")
        .text("texture", "sparkle.png")
        .flag("additive", true);
    return e;
}

// The burst's shock ring: two soft rings that swell past the ball and fade.
Effect burstRing() {
    Effect e;
    e.integer("maxParticles", 2)
        .real("emissionRate", 120)
        .real("duration", 0.02)
        .real("life", 0.32)
        .real("lifeVariance", 0.04)
        .real("startSize", 26)
        .real("endSize", 78)
        .real("endSizeVariance", 8)
        .vec("startColor", {1.0, 1.0, 0.95, 0.85})
        .vec("endColor", {1.0, 0.95, 0.8, 0.0})
        .text("positionType", "free")
        .text("texture", "ring.png")
        .flag("additive", true);
    return e;
}

// Fog over a fogged ball, for as long as the cover stays: pre-rendered
// frames of a drifting puff, two particles half a life apart so one fades in
// while the other fades out. A frame is copied as it is, upright, at its own
// size and untinted, which in software is the cheapest way to put a
// translucent picture on the screen, and it changes only when a particle
// moves on to its next frame. Warmed up, so the fog is there from the start.
Effect fogDrift() {
    Effect e;
    // A third, for the moment a long-lived particle overlaps the next two.
    e.integer("maxParticles", 3)
        .real("emissionRate", 1.0)
        .real("duration", -1)
        .real("life", 2.0)
        .real("lifeVariance", 0.1)
        .real("warmup", 2.5)
        .real("startSize", kFogCell)
        .vec("positionVariance", {2, 2})
        .vec("frames", {kFogColumns, kFogRows})
        .text("positionType", "free")
        .text("texture", "fog.png");
    return e;
}

// Ice breaking: shards thrown up and out, tumbling and falling, gone before
// the effect is taken away a second later.
Effect iceBreak() {
    Effect e;
    e.integer("maxParticles", 16)
        .real("emissionRate", 300)
        .real("duration", 0.05)
        .real("life", 0.7)
        .real("lifeVariance", 0.15)
        .real("speed", 160)
        .real("speedVariance", 50)
        .real("angle", 90)
        .real("angleVariance", 110)
        .vec("gravity", {0, -600})
        .real("startSize", 16)
        .real("startSizeVariance", 4)
        .real("endSize", 9)
        .vec("startColor", {1, 1, 1, 1})
        .vec("endColor", {0.9, 0.97, 1.0, 0.0})
        .real("startSpin", 0)
        .real("startSpinVariance", 180)
        .real("endSpin", 360)
        .real("endSpinVariance", 360)
        .vec("positionVariance", {9, 9})
        .text("positionType", "free")
        .text("texture", "shard.png");
    return e;
}

// The trail of the flying ball. It rides the ball as a child, so it must be
// free: what it emits stays where the ball was and fades, drawing a comet
// tail of about a sixth of a second of flight. A ball covers 22 points a
// frame at 1300 points per second and the emitter only emits where the ball
// is at each frame, so the glows stay wider than that step all their life
// and the tail tapers by fading, not by shrinking: a chain of shrinking
// glows reads as beads. Plain blending, not additive: over the bright sky
// added light clips to white and the soft edges turn into hard blobs.
Effect ballTrail() {
    Effect e;
    e.integer("maxParticles", 40)
        .real("emissionRate", 150)
        .real("duration", -1)
        .real("life", 0.16)
        .real("lifeVariance", 0.03)
        .real("startSize", 36)
        .real("startSizeVariance", 2)
        .real("endSize", 28)
        .vec("startColor", {1.0, 1.0, 1.0, 0.6})
        .vec("endColor", {1.0, 0.96, 0.86, 0.0})
        .vec("positionVariance", {3, 3})
        .text("positionType", "free")
        .text("texture", "glow.png");
    return e;
}

// Stars thrown out of a star of the won level, arcing down like confetti.
Effect winStars() {
    Effect e;
    e.integer("maxParticles", 20)
        .real("emissionRate", 160)
        .real("duration", 0.12)
        .real("life", 0.8)
        .real("lifeVariance", 0.2)
        .real("speed", 210)
        .real("speedVariance", 60)
        .real("angle", 90)
        .real("angleVariance", 180)
        .vec("gravity", {0, -380})
        .real("startSize", 18)
        .real("startSizeVariance", 5)
        .real("endSize", 8)
        .vec("startColor", {1, 1, 1, 1})
        .vec("endColor", {1, 1, 1, 0})
        .real("startSpin", 0)
        .real("startSpinVariance", 40)
        .real("endSpin", 0)
        .real("endSpinVariance", 360)
        .text("positionType", "free")
        .text("texture", "star.png");
    return e;
}

// The heart spent on a level lands and bursts into little hearts that float
// up a little as they fade, while the screen goes on to play.
Effect heartBurst() {
    Effect e;
    e.integer("maxParticles", 14)
        .real("emissionRate", 120)
        .real("duration", 0.1)
        .real("life", 0.65)
        .real("lifeVariance", 0.15)
        .real("speed", 120)
        .real("speedVariance", 40)
        .real("angle", 90)
        .real("angleVariance", 180)
        .vec("gravity", {0, 90})
        .real("radialAccel", -80)
        .real("startSize", 17)
        .real("startSizeVariance", 4)
        .real("endSize", 7)
        .vec("startColor", {1, 1, 1, 1})
        .vec("endColor", {1, 1, 1, 0})
        .real("startSpin", 0)
        .real("startSpinVariance", 25)
        .real("endSpin", 0)
        .real("endSpinVariance", 40)
        .text("positionType", "free")
        .text("texture", "heart.png");
    return e;
}

}  // namespace

CONTENT_RECIPE(
    "fx-particles", ({}),
    ({"particles/hqiubao001.plist", "particles/hqiubao002.plist", "particles/miwu002.plist",
      "particles/bing002.plist", "particles/tuowei002.plist", "particles/stars003.plist",
      "particles/core001.plist", "particles/sparkle.png", "particles/ring.png", "particles/fog.png",
      "particles/shard.png", "particles/glow.png", "particles/star.png", "particles/heart.png"}),
    [](const content::Context& c) {
        bool ok = drawSparkle(c.out("particles/sparkle.png")) && drawRing(c.out("particles/ring.png")) &&
                  drawFogFrames(c.out("particles/fog.png")) && drawShard(c.out("particles/shard.png")) &&
                  drawGlow(c.out("particles/glow.png")) && drawStar(c.out("particles/star.png")) &&
                  drawHeart(c.out("particles/heart.png"));
        const std::pair<const char*, Effect> effects[] = {
            {"particles/hqiubao001.plist", burstSparkle()}, {"particles/hqiubao002.plist", burstRing()},
            {"particles/miwu002.plist", fogDrift()},        {"particles/bing002.plist", iceBreak()},
            {"particles/tuowei002.plist", ballTrail()},     {"particles/stars003.plist", winStars()},
            {"particles/core001.plist", heartBurst()},
        };
        for (const auto& [name, effect] : effects) ok = ok && effect.write(c.out(name));
        return ok;
    });
