// The map's level marker, "xuanguan001", and the glow under it,
// "xuanguanTX".
//
// The marker is a glossy pin with a star that stands on the selected level's
// badge: its origin is the badge's centre and its tip rests on the badge's
// top edge. "stand4" is its first idle after the map opens, "stand" the
// usual one, "stand2" the hop that takes it off a level and "stand3" the
// drop onto the next; the map plays the last two at 1.5 times speed.
#include <cmath>

#include "skel_Kit.h"

namespace {

using content::hex;
using skel::Anim;
using skel::Canvas;
using skel::Rgba;

// The badge's top edge above its centre, where the pin's tip rests.
constexpr double kTipY = 20;

void pinPicture(Canvas& cv) {
    cairo_t* cr = cv.cr();
    // Drawn with the tip at the origin, the head above it (y down).
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -8, -14, -21, -24, -21, -38);
    cairo_arc(cr, 0, -38, 21, M_PI, 2 * M_PI);
    cairo_curve_to(cr, 21, -24, 8, -14, 0, 0);
    cairo_close_path(cr);
    content::outlineUnder(cr, 2.4);
    content::litFill(cr, hex(0xFF7A3C), -7, -46, 26, 0);
    // A white disc holding a gold star.
    content::circlePath(cr, 0, -38, 12.5);
    content::fillV(cr, hex(0xFFFFFF), hex(0xFFF0D6), 1.6);
    content::starPath(cr, 0, -37.5, 9.5, 4.2);
    content::fillV(cr, content::kGold, content::kGoldShade, 1.2);
    content::highlight(cr, -9, -50, 6, 3.5, 0.75);
}

void shadowPicture(Canvas& cv) {
    cairo_save(cv.cr());
    cairo_scale(cv.cr(), 1, 0.3);
    content::glow(cv.cr(), 0, 0, 16, hex(0x33201A), 0.45);
    cairo_restore(cv.cr());
}

bool marker(const content::Context& c) {
    skel::Skeleton s("xuanguan001");
    s.region("pin", 52, 70, 26, 66, pinPicture);
    s.region("shadow", 40, 14, shadowPicture);
    s.part("root");
    s.part("shadow", "root").at(0, kTipY).img("shadow", 0);
    s.part("pin", "root").at(0, kTipY).img("pin", 1);

    // The usual idle: a slow bob with a squash as it touches down.
    const double d = 1.2;
    Anim& stand = s.anim("stand", d);
    stand.translate("pin").k(0, 0, 0, skel::kSine).k(d / 2, 0, 8, skel::kSine).k(d, 0, 0);
    stand.scale("pin").k(0, 1.08, 0.92, skel::kOut).k(0.15, 1, 1).k(d - 0.1, 1, 1).k(d, 1.08, 0.92);
    stand.scale("shadow").k(0, 1, skel::kSine).k(d / 2, 0.7, skel::kSine).k(d, 1);

    // The first idle after the map opens: the same bob with a little sway, a
    // hello to the player.
    const double d4 = 1.6;
    Anim& stand4 = s.anim("stand4", d4);
    stand4.translate("pin").k(0, 0, 0, skel::kSine).k(d4 / 2, 0, 10, skel::kSine).k(d4, 0, 0);
    stand4.rotate("pin")
        .k(0, 0, skel::kSine)
        .k(d4 / 4, 8, skel::kSine)
        .k(3 * d4 / 4, -8, skel::kSine)
        .k(d4, 0);
    stand4.scale("shadow").k(0, 1, skel::kSine).k(d4 / 2, 0.65, skel::kSine).k(d4, 1);

    // The hop away: crouch, spring up out of sight.
    const double d2 = 0.6;
    Anim& jump = s.anim("stand2", d2);
    jump.scale("pin").k(0, 1).k(0.12, 1.2, 0.8, skel::kOut).k(0.22, 0.85, 1.2).k(d2, 0.9, 1.1);
    jump.translate("pin").k(0, 0, 0).k(0.12, 0, 0, skel::kIn).k(d2, 0, 150);
    jump.color("pin").a(0, 1).a(0.35, 1).a(d2, 0);
    jump.scale("shadow").k(0, 1).k(0.12, 1.2).k(0.4, 0.3).k(d2, 0.3);

    // The drop onto the new level: fall in from above, squash, settle.
    const double d3 = 0.6;
    Anim& land = s.anim("stand3", d3);
    land.translate("pin").k(0, 0, 150, skel::kIn).k(0.28, 0, 0).k(d3, 0, 0);
    land.color("pin").a(0, 0).a(0.1, 1).a(d3, 1);
    land.scale("pin")
        .k(0, 0.9, 1.1)
        .k(0.28, 0.9, 1.1, skel::kOut)
        .k(0.36, 1.25, 0.75, skel::kBackOut)
        .k(d3, 1);
    land.scale("shadow").k(0, 0.3).k(0.28, 1.2).k(d3, 1);
    return s.write(c);
}

bool glow(const content::Context& c) {
    skel::Skeleton s("xuanguanTX");
    // A warm ring of light lying on the ground round the selected badge.
    s.region("glow", 110, 60, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_save(cr);
        cairo_scale(cr, 1, 0.52);
        content::glow(cr, 0, 0, 52, hex(0xFFE27A), 0.85);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_scale(cr, 1, 0.5);
        content::circlePath(cr, 0, 0, 40);
        cairo_restore(cr);
        content::stroke(cr, hex(0xFFFFFF, 0.8), 2.5);
    });
    s.region("spark", 16, 16, [](Canvas& cv) {
        content::twinklePath(cv.cr(), 0, 0, 7);
        content::fillV(cv.cr(), hex(0xFFFFFF), content::kGold);
    });
    s.part("root");
    s.part("glow", "root").at(0, -6).img("glow", 0);
    const double d = 1.2;
    Anim& a = s.anim("stand", d);
    a.scale("glow").k(0, 0.9, skel::kSine).k(d / 2, 1.1, skel::kSine).k(d, 0.9);
    a.color("glow").a(0, 0.6, skel::kSine).a(d / 2, 1, skel::kSine).a(d, 0.6);
    for (int i = 0; i < 3; ++i) {
        std::string p = "spark" + std::to_string(i + 1);
        double ang = i * 2.1;
        s.part(p, "root").at(40 * std::cos(ang), -6 + 20 * std::sin(ang)).img("spark", 1);
        skel::cyclePair(a.translate(p), d, i / 3.0, {{{0, 0, 0}}, {{0.5, 0, 14}}, {{1, 0, 24}}});
        skel::cycleAlpha(a.color(p), d, i / 3.0, {{{0, 0}}, {{0.3, 1}}, {{1, 0}}});
    }
    return s.write(c);
}

}  // namespace

CONTENT_RECIPE("skel-xuanguan001", ({}), (skel::outputsOf("xuanguan001")), marker);
CONTENT_RECIPE("skel-xuanguanTX", ({}), (skel::outputsOf("xuanguanTX")), glow);
