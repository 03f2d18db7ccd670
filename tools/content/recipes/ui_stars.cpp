// The star-collection rewards: the sheet of the two star dialogs and of the
// reward package display (img/plistReward, loaded by those screens
// themselves), and the treasure chest that opens in the reward dialog
// (spine/JXreward). The layouts in assets/res/UIStarCollect*.csb place these
// pictures; their sizes and the layouts' numbers move together.
#include <cmath>

#include "AtlasWriter.h"
#include "Canvas.h"
#include "Recipe.h"
#include "skel_Kit.h"
#include "ui_EndDialogs.h"
#include "ui_Pieces.h"

namespace {

using namespace content;

const Rgba kDiamond = hex(0x4FC3F7);
const Rgba kDiamondShade = hex(0x1F78C8);
const Rgba kWood = hex(0xB5733A);
const Rgba kWoodShade = hex(0x7A4522);

// A little heap of gold coins: the coins of a reward.
void coinsIcon(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double pos[][2] = {{22, 44}, {42, 44}, {32, 30}};
    for (const auto& p : pos) {
        ellipsePath(cr, p[0], p[1], 15, 13);
        fillV(cr, hex(0xFFF08A), kGoldShade, 2.2);
        ellipsePath(cr, p[0], p[1], 9, 7.5);
        stroke(cr, kGoldShade, 2);
        highlight(cr, p[0] - 5, p[1] - 6, 4, 2.5, 0.8);
    }
}

// A cut gem: the diamonds of a reward.
void diamondIcon(const Canvas& c) {
    cairo_t* cr = c.cr();
    roundedPolygon(cr, {{14, 22}, {24, 10}, {40, 10}, {50, 22}, {32, 56}}, 2);
    fillV(cr, kDiamond.lighter(0.35), kDiamondShade, 2.4);
    cairo_move_to(cr, 14, 22);
    cairo_line_to(cr, 50, 22);
    cairo_move_to(cr, 24, 10);
    cairo_line_to(cr, 32, 56);
    cairo_line_to(cr, 40, 10);
    stroke(cr, {1, 1, 1, 0.55}, 1.6);
    highlight(cr, 26, 16, 5, 3, 0.9);
}

// The package the props fly into: a wrapped present with a bow.
void packageIcon(const Canvas& c) {
    cairo_t* cr = c.cr();
    roundedRect(cr, 10, 28, 48, 34, 6);
    fillV(cr, hex(0xFF7AA8), hex(0xC83A6E), 2.4);
    roundedRect(cr, 6, 20, 56, 14, 5);
    fillV(cr, hex(0xFF9CC0), hex(0xE0507F), 2.4);
    cairo_rectangle(cr, 29, 20, 10, 42);
    fillV(cr, kGold, kGoldShade, 1.6);
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, 34 + side * 10, 14, 10, 7);
        fillV(cr, kGold, kGoldShade, 2);
    }
    circlePath(cr, 34, 17, 5);
    fillV(cr, hex(0xFFF08A), kGoldShade, 1.6);
}

// The icon of a level worth another go: a round badge with two star slots
// and one more, which show as empty cups until the game lays stars in them.
void levelIcon(const Canvas& c) {
    cairo_t* cr = c.cr();
    circlePath(cr, 38, 34, 30);
    litFill(cr, hex(0x3D8FE0), 28, 22, 40, 2.4);
    circlePath(cr, 38, 34, 25);
    stroke(cr, hex(0xFFFFFF, 0.85), 2.5);
    roundedRect(cr, 6, 66, 64, 22, 11);
    fillV(cr, hex(0x6E4634, 0.92), hex(0x402519, 0.92), 1.6);
    for (int i = 0; i < 3; ++i) {
        starPath(cr, 17 + i * 21, 77, 8, 3.6);
        setColour(cr, {1, 1, 1, 0.25});
        cairo_fill(cr);
    }
}

void smallStar(const Canvas& c) {
    ui::softStar(c.cr(), c.width() / 2.0, c.height() / 2.0, 9, 4, hex(0xFFF08A), kGoldShade, 1.4);
}

void plusSign(const Canvas& c) {
    cairo_t* cr = c.cr();
    roundedRect(cr, 12, 3, 10, 28, 4);
    roundedRect(cr, 3, 12, 28, 10, 4);
    fillV(cr, hex(0xFFF08A), kGoldShade, 2.2);
}

void buildSheet(AtlasWriter& a) {
    a.draw("img/ui/starCollectPanel.png", 420, 460, [](const Canvas& c) { ui::dialogPanel(c, kGold, 260); });
    a.draw("img/ui/starLevelIcon.png", 76, 92, levelIcon);
    a.draw("img/ui/starSmall.png", 20, 20, smallStar);
    a.draw("img/ui/starPlus.png", 34, 34, plusSign);
    a.draw("img/ui/starGetButton.png", 200, 72, [](const Canvas& c) { ui::pillButton(c, kGo, "Get", 34); });
    a.draw("img/ui/jbjinbi004.png", 64, 64, coinsIcon);
    a.draw("img/ui/zhuanshi005.png", 64, 64, diamondIcon);
    a.draw("img/ui/menu18.png", 68, 68, packageIcon);
}

// The chest: a wooden box whose lid swings open with a burst of light
// ("animation", once), then glows and sparkles while it stands open
// ("animation2", looping). Its origin is the bottom middle of the box.
bool chest(const content::Context& c) {
    skel::Skeleton s("JXreward");
    s.region("box", 150, 90, 75, 90, [](skel::Canvas& cv) {
        cairo_t* cr = cv.cr();
        roundedRect(cr, -72, -88, 144, 86, 10);
        fillV(cr, kWood, kWoodShade, 3);
        cairo_rectangle(cr, -72, -60, 144, 12);
        fillV(cr, kGold, kGoldShade, 2);
        roundedRect(cr, -12, -66, 24, 26, 5);
        fillV(cr, hex(0xFFF08A), kGoldShade, 2);
    });
    s.region("lid", 156, 60, 78, 56, [](skel::Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, -76, 0);
        cairo_curve_to(cr, -76, -70, 76, -70, 76, 0);
        cairo_close_path(cr);
        fillV(cr, kWood.lighter(0.1), kWoodShade, 3);
        cairo_rectangle(cr, -10, -52, 20, 52);
        fillV(cr, kGold, kGoldShade, 2);
    });
    s.region("light", 200, 200, [](skel::Canvas& cv) {
        ui::rays(cv.cr(), 0, 0, 100, hex(0xFFF3B0, 0.8), 12);
        glow(cv.cr(), 0, 0, 60, hex(0xFFE27A), 0.9);
    });
    s.region("spark", 18, 18, [](skel::Canvas& cv) {
        twinklePath(cv.cr(), 0, 0, 8);
        fillV(cv.cr(), hex(0xFFFFFF), kGold);
    });
    s.part("root");
    s.part("light", "root").at(0, 90).img("light", 0);
    s.part("box", "root").img("box", 1);
    s.part("lid", "root").at(-70, 86).img("lid", 2).imgShift(70, 0);
    s.part("spark1", "root").at(-50, 130).img("spark", 3);
    s.part("spark2", "root").at(55, 150).img("spark", 3);

    const double d = 0.9;
    skel::Anim& open = s.anim("animation", d);
    open.rotate("lid").k(0, 0).k(0.25, -6).k(0.35, 4).k(0.6, 62, skel::kBackOut).k(d, 62);
    open.scale("box").k(0, 1).k(0.25, 1.06, 0.92).k(0.4, 0.96, 1.06).k(0.6, 1);
    open.scale("light").k(0, 0.1).k(0.35, 0.1).k(d, 1, skel::kOut);
    open.color("light").a(0, 0).a(0.35, 0).a(0.6, 1).a(d, 1);
    open.color("spark1").a(0, 0).a(0.6, 0).a(d, 1);
    open.color("spark2").a(0, 0).a(0.6, 0).a(d, 1);

    const double d2 = 1.6;
    skel::Anim& idle = s.anim("animation2", d2);
    idle.rotate("lid").k(0, 62).k(d2, 62);
    idle.rotate("light").k(0, 0).k(d2, 30);
    idle.scale("light").k(0, 1, skel::kSine).k(d2 / 2, 1.08, skel::kSine).k(d2, 1);
    idle.color("spark1").a(0, 1).a(d2 / 2, 0.2).a(d2, 1);
    idle.color("spark2").a(0, 0.2).a(d2 / 2, 1).a(d2, 0.2);
    return s.write(c);
}

}  // namespace

CONTENT_RECIPE("ui-star-rewards", ({}), ({"img/plistReward.plist", "img/plistReward.png"}),
               [](const content::Context& c) { return ui::writeAtlas(c, "img/plistReward", buildSheet); });
CONTENT_RECIPE("skel-JXreward", ({}), (skel::outputsOf("JXreward")), chest);
