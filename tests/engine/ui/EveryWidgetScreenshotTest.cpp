// Draws docs/samples/every-widget.json off screen and saves the picture as
// build/screenshots/every-widget.png, with art made here: rounded boxes,
// buttons, a digit strip and a bitmap font rendered from DejaVu Sans Bold.
// Look at the picture after changing how widgets draw.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace quill;
using namespace quill::test;

namespace {

// Used twice: opened directly to draw the digits and the bitmap font, and copied into the test's
// font directory. The copy throws if no file is here, so the test needs this font installed.
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Blends all four channels, alpha included. Clamping t lets callers pass a raw distance: below 0
// gives a, above 1 gives b. The bytes are promoted to int, so y - x may be negative: 200 towards
// 100 at 0.25 gives 175.
Color4B mix(Color4B a, Color4B b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Scales the alpha the colour already has instead of replacing it, so a translucent box stays
// translucent inside: 210 at full coverage stays 210, and at half coverage becomes 105.
Color4B withAlpha(Color4B c, float coverage) {
    c.a = static_cast<std::uint8_t>(std::lround(c.a * std::clamp(coverage, 0.f, 1.f)));
    return c;
}

// A rounded box lit from above: a gradient from top to bottom inside a dark
// outline, with a soft one-pixel edge.
struct Box {
    int w, h;
    float radius, border;
    Color4B top, bottom, outline;

    Color4B operator()(int x, int y) const {
        // The half pixel samples the pixel's centre, measured from the middle of the box, so that
        // opposite edges come out alike.
        float px = x + 0.5f - w * 0.5f, py = y + 0.5f - h * 0.5f;
        float qx = std::fabs(px) - (w * 0.5f - radius), qy = std::fabs(py) - (h * 0.5f - radius);
        // Signed distance to the rounded edge, negative inside. For a 120 x 50 box of radius 22,
        // pixel (60, 0) has qx = -37.5 and qy = 21.5, so d = 21.5 - 22 = -0.5, just inside the top
        // edge.
        float d = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
        Color4B fill = mix(top, bottom, static_cast<float>(y) / static_cast<float>(h));
        // Outline until the pixel is border deep, then fill, with a one-pixel blend. With a border
        // of 3, row 2 (d = -2.5) gives 0, pure outline, and row 3 (d = -3.5) gives 1, pure fill.
        Color4B c = mix(outline, fill, -d - border + 0.5f);
        return withAlpha(c, 0.5f - d);
    }
};

// A five-pointed star with a dark outline, supersampled.
Color4B star(int x, int y, int size) {
    // Outer points and inner notches alternate, 36 degrees apart, starting at the top. The centre
    // sits at 0.54 of the height because the lower points reach less far than the tip; at size 48
    // this leaves about 3 pixels above and below.
    Vec2 corner[10];
    for (int i = 0; i < 10; ++i) {
        float a = 3.14159265f * (0.5f + i / 5.f);  // point up, y down
        float r = size * (i % 2 == 0 ? 0.48f : 0.2f);
        corner[i] = {size * 0.5f + r * std::cos(a), size * 0.54f - r * std::sin(a)};
    }
    auto classify = [&](float px, float py) {
        bool in = false;
        float nearest = 1e9f;
        // j trails i by one and starts at the last corner, so the edge that closes the outline is
        // tested too.
        for (int i = 0, j = 9; i < 10; j = i++) {
            Vec2 a = corner[i], b = corner[j];
            // Even-odd test: each edge crossed to the right of the point flips the answer. The
            // first condition also rules out level edges, which would divide by zero in the
            // second.
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
            Vec2 ab = b - a, ap = Vec2{px, py} - a;
            // Clamping keeps the closest point on the edge itself, not on the line beyond its
            // ends.
            float t = std::clamp(ap.dot(ab) / ab.lengthSquared(), 0.f, 1.f);
            nearest = std::min(nearest, (ap - ab * t).length());
        }
        // 0 is outside, 1 is the outline within 2.5 pixels of an edge, and 2 is the fill.
        return !in ? 0 : nearest < 2.5f ? 1 : 2;
    };
    int fill = 0, line = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            int k = classify(x + (sx + 0.5f) / 4.f, y + (sy + 0.5f) / 4.f);
            fill += k == 2;
            line += k == 1;
        }
    // Returns before the division below, which would be 0 / 0 for a pixel wholly outside.
    if (fill + line == 0) return {0, 0, 0, 0};
    // Colour comes from the covered samples alone and coverage goes into alpha, so edges don't
    // darken. With 4 fill, 4 line and 8 outside samples, the colour is an even blend and the alpha
    // 128.
    Color4B c = mix(Color4B{122, 62, 18, 255}, Color4B{255, 214, 64, 255}, fill / float(fill + line));
    return withAlpha(c, (fill + line) / 16.f);
}

// Renders text with a dark outline under a coloured fill.
SDL_Surface* outlinedText(TTF_Font* font, const std::string& text, SDL_Color fill, SDL_Color outline,
                          int width) {
    // The outline is a setting on the font, so it is put back to 0 before the fill is rendered and
    // stays 0 for later users. The outlined surface is larger by width on each side, which is why
    // the fill is blitted at (width, width). The caller frees the result.
    TTF_SetFontOutline(font, width);
    SDL_Surface* back = TTF_RenderUTF8_Blended(font, text.c_str(), outline);
    TTF_SetFontOutline(font, 0);
    SDL_Surface* front = TTF_RenderUTF8_Blended(font, text.c_str(), fill);
    if (!back || !front) return nullptr;
    SDL_Rect at{width, width, front->w, front->h};
    SDL_SetSurfaceBlendMode(front, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(front, nullptr, back, &at);
    SDL_FreeSurface(front);
    return back;
}

// Takes over the surface and frees it whether or not the save works, so callers must not use it
// afterwards. A null surface gives false.
bool savePng(SDL_Surface* s, const std::string& path) {
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    return ok;
}

SDL_Surface* blankSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    return s;
}

// Ten 20 x 28 cells, "0" to "9".
bool writeDigitStrip(TTF_Font* font, const std::string& path) {
    SDL_Surface* strip = blankSurface(200, 28);
    for (int d = 0; d < 10; ++d) {
        SDL_Surface* g =
            outlinedText(font, std::string(1, char('0' + d)), {255, 226, 92, 255}, {110, 52, 10, 255}, 2);
        if (!g) return false;
        // Centres the glyph in its cell: one 18 wide starts 1 pixel in. A glyph wider than 20
        // would reach into the neighbouring cells, so check the widths when changing the font size
        // or outline.
        SDL_Rect at{d * 20 + (20 - g->w) / 2, (28 - g->h) / 2, g->w, g->h};
        // Copies colour and alpha unchanged. Blending onto the transparent strip would darken the
        // soft edges.
        SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(g, nullptr, strip, &at);
        SDL_FreeSurface(g);
    }
    return savePng(strip, path);
}

// A bitmap font of capitals, digits and space, one row of glyphs per line
// of the page.
bool writeBitmapFont(TTF_Font* font, const std::string& dir, const std::string& name) {
    const std::string chars = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    SDL_Surface* page = blankSurface(512, 256);
    std::string fnt;
    int x = 0, y = 0, lineHeight = 0;
    std::string charLines;
    for (char ch : chars) {
        SDL_Surface* g = outlinedText(font, std::string(1, ch), {255, 255, 255, 255}, {46, 90, 160, 255}, 2);
        if (!g) return false;
        lineHeight = std::max(lineHeight, g->h);
        // Starts a new row when the glyph would pass the right edge. The one-pixel gaps keep
        // neighbouring glyphs apart on the page.
        if (x + g->w > page->w) {
            x = 0;
            y += lineHeight + 1;
        }
        SDL_Rect at{x, y, g->w, g->h};
        SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(g, nullptr, page, &at);
        // The advance is 3 less than the width, so the outlines of adjacent letters overlap
        // instead of leaving wide gaps: a glyph 20 wide moves the pen 17.
        charLines += "char id=" + std::to_string(int(ch)) + " x=" + std::to_string(x) +
                     " y=" + std::to_string(y) + " width=" + std::to_string(g->w) +
                     " height=" + std::to_string(g->h) +
                     " xoffset=0 yoffset=0 xadvance=" + std::to_string(g->w - 3) + " page=0\n";
        x += g->w + 1;
        SDL_FreeSurface(g);
    }
    // Assembled after the loop because the header needs the final line height. The page is named
    // without a directory, as the picture is saved beside the .fnt file.
    fnt = "info face=\"Sample\" size=28\ncommon lineHeight=" + std::to_string(lineHeight) +
          " base=" + std::to_string(lineHeight - 6) + " scaleW=512 scaleH=256 pages=1\npage id=0 file=\"" +
          name + ".png\"\nchars count=" + std::to_string(chars.size()) + "\n" + charLines;
    writeText(dir + name + ".fnt", fnt);
    return savePng(page, dir + name + ".png");
}

// Must match the backdrop colour in the sample layout, since the test compares a drawn pixel with
// it.
const Color4B kSky{110, 198, 240, 255};
const Color4B kPanelOutline{122, 62, 18, 255};

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function, and
// one inside the box lambda leaves only that lambda.
void writeArt(const std::string& dir) {
    std::filesystem::create_directories(dir + "sample");
    std::filesystem::create_directories(dir + "fonts");
    std::filesystem::copy_file(kFontFile, dir + "fonts/Marker Felt.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    auto box = [&](const std::string& name, Box b) {
        ASSERT_TRUE(writePng(dir + "sample/" + name, b.w, b.h, b)) << name;
    };
    box("panel.png", {96, 96, 26.f, 5.f, {255, 240, 196, 255}, {255, 214, 128, 255}, kPanelOutline});
    box("row.png", {64, 64, 14.f, 2.f, {255, 253, 246, 255}, {246, 231, 200, 255}, {201, 154, 91, 255}});
    box("button.png", {120, 50, 22.f, 3.f, {130, 222, 92, 255}, {52, 160, 44, 255}, {28, 84, 24, 255}});
    box("button_pressed.png",
        {120, 50, 22.f, 3.f, {88, 176, 60, 255}, {36, 120, 30, 255}, {20, 64, 18, 255}});
    box("button_disabled.png",
        {120, 50, 22.f, 3.f, {196, 196, 196, 255}, {150, 150, 150, 255}, {90, 90, 90, 255}});
    box("track.png", {200, 16, 8.f, 2.f, {120, 88, 60, 255}, {150, 116, 82, 255}, {82, 52, 26, 255}});
    box("fill.png", {200, 16, 8.f, 2.f, {255, 196, 72, 255}, {240, 134, 30, 255}, {150, 70, 10, 255}});
    // A radius of half the side makes a circle, here and for the coin.
    box("thumb.png", {28, 28, 14.f, 3.f, {255, 255, 255, 255}, {220, 220, 230, 255}, {82, 52, 26, 255}});
    box("coin.png", {34, 34, 17.f, 3.f, {255, 230, 90, 255}, {230, 160, 20, 255}, {130, 70, 10, 255}});
    box("toast.png", {48, 48, 18.f, 0.f, {20, 20, 30, 210}, {20, 20, 30, 210}, {20, 20, 30, 210}});
    ASSERT_TRUE(writePng(dir + "sample/star.png", 48, 48, [](int x, int y) { return star(x, y, 48); }));

    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(kFontFile, 22);
    ASSERT_NE(font, nullptr);
    // EXPECT rather than ASSERT, so that the font is still closed and SDL_ttf shut down after a
    // failure.
    EXPECT_TRUE(writeDigitStrip(font, dir + "sample/digits.png"));
    EXPECT_TRUE(writeBitmapFont(font, dir + "sample/", "score"));
    TTF_CloseFont(font);
    TTF_Quit();

    // The buttons come from the frame cache, as the game's atlases do.
    for (const char* look : {"button", "button_pressed", "button_disabled"}) {
        Texture* t = TextureCache::getInstance()->addImage("sample/" + std::string(look) + ".png");
        ASSERT_NE(t, nullptr);
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(t),
                                                        "img/ui/" + std::string(look) + ".png");
    }
}

// The limit on blue tells a row from the panel: the row's fill keeps blue above 200, while the
// panel's is 196 at most.
bool nearWhite(Color4B c) {
    return c.r > 235 && c.g > 225 && c.b > 200;
}
bool greyish(Color4B c) {
    return std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8;
}

}  // namespace

TEST(EveryWidgetScreenshot, theSampleLayoutDrawsEveryWidgetKind) {
    PixelScene s;
    LogCapture logs;
    // The art and its sprite frames have to exist before the layout is loaded, and the log capture
    // before both.
    writeArt(s.dir());
    FileUtils::getInstance()->addSearchPath(FEATHERPOP_SOURCE_DIR "/docs/samples/");

    Ref<Node> root = ui::LayoutReader::createNodeWithFile("every-widget.json");
    ASSERT_TRUE(root);
    EXPECT_EQ(logs.joined(), "");  // every picture and font was found
    s.scene().addChild(root);
    s.harness().runFrames(1);
    s.draw();

    std::string shots = FEATHERPOP_BINARY_DIR "/screenshots/";
    std::filesystem::create_directories(shots);
    // Saved ahead of the colour checks, so there is a picture to look at when one of them fails.
    ASSERT_TRUE(s.target().saveScreenshot(shots + "every-widget.png"));

    // A few places whose colour follows from the layout and the art.
    EXPECT_TRUE(colourNear(s.at(5, 795), kSky));
    // The list (x 50..430, y 230..490) shows part of its fourth row and
    // cuts it at its bottom edge.
    EXPECT_TRUE(nearWhite(s.at(240, 240)));
    EXPECT_FALSE(nearWhite(s.at(240, 224)));
    // The locked button is grey, the play button green.
    EXPECT_TRUE(greyish(s.at(288, 536)));
    Color4B play = s.at(88, 536);
    EXPECT_GT(play.g, play.r + 40);
    // The loading bar (x 190..390 at y 152) is filled for its first 40 %.
    Color4B filled = s.at(200, 152), empty = s.at(380, 152);
    EXPECT_GT(filled.r, filled.b + 80);
    EXPECT_LT(empty.r, 170);
    // The text widgets all got their fonts.
    for (const char* name : {"Title", "ScoreLabel", "CoinNum", "ToastText", "Pack"}) {
        auto* w = ui::Helper::seekWidgetByName(root, name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_GT(w->getContentSize().width, 0.f) << name;
    }
    EXPECT_EQ(ui::Helper::seekByName<ui::ListView>(root, "ListView_1")->getItemCount(), 4u);
}
