/*
 * Checks that redrawing only the changed parts of a frame leaves the same pixels as drawing it
 * whole. The first tests feed damageBetween two lists of hashed boxes and judge the rectangles it
 * returns. The later ones build frames from Picture records, which draw() turns into triangle
 * batches for a renderer. One pair of targets gets identical frames, one tracking damage and one
 * not, and their surfaces are compared after each frame. The last test counts how often a target
 * presents, to show when a frame is skipped and when the whole target is redrawn.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "engine/render/FrameDamage.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace quill;

namespace {

DrawnItem item(std::uint64_t hash, PixelBox box) {
    return {hash, box};
}

// Sums the areas one by one, so a pixel under two rectangles counts twice. The result is the
// number of covered pixels only when the rectangles do not overlap.
long long coveredArea(const std::vector<PixelBox>& rects) {
    long long a = 0;
    for (const PixelBox& r : rects) a += r.area();
    return a;
}

// Boxes are half-open: x1 and y1 lie just outside. Several rectangles may cover the box between
// them, and an empty box counts as covered.
bool covers(const std::vector<PixelBox>& rects, const PixelBox& box) {
    // Every pixel of box lies in some rectangle.
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            bool in = false;
            for (const PixelBox& r : rects) in = in || (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1);
            if (!in) return false;
        }
    return true;
}

}  // namespace

TEST(FrameDamage, onlyUnmatchedItemsAreDamagedAndMatchingKeepsOrder) {
    // a and b share the square from 15 to 20 on both axes, which gives the reordered case its
    // overlap. c and far touch nothing else, so damage there can only come from their own change.
    const PixelBox a{10, 10, 20, 20}, b{15, 15, 30, 30}, c{100, 100, 110, 110}, far{200, 10, 210, 20};
    const std::vector<DrawnItem> before{item(1, a), item(2, b), item(3, c)};
    struct Case {
        const char* name;
        std::vector<DrawnItem> now;
        std::vector<PixelBox> mustCover;
        std::vector<PixelBox> mustMiss;
    } cases[] = {
        {"unchanged", before, {}, {a, b, c}},
        {"moved", {item(1, a), item(2, b), item(4, far)}, {c, far}, {a, b}},
        {"appeared", {item(1, a), item(2, b), item(3, c), item(5, far)}, {far}, {a, b, c}},
        {"disappeared", {item(1, a), item(3, c)}, {b}, {c}},
        // b now under a: where they overlap the order changed.
        {"reordered", {item(2, b), item(1, a), item(3, c)}, {a}, {c}},
    };
    for (const Case& k : cases) {
        std::vector<PixelBox> damage = damageBetween(before, k.now, 320, 240);
        for (const PixelBox& r : k.mustCover) EXPECT_TRUE(covers(damage, r)) << k.name;
        // No damage rectangle may even touch these boxes, so joining distant changes too eagerly
        // fails here. The disappeared and reordered cases leave out whichever of a and b may
        // rightly be touched through their overlap.
        for (const PixelBox& r : k.mustMiss)
            for (const PixelBox& d : damage) EXPECT_FALSE(d.intersects(r)) << k.name;
        if (k.mustCover.empty()) {
            EXPECT_TRUE(damage.empty()) << k.name;
        }
        // A rectangle that clipping leaves unchanged already lies inside the target.
        for (const PixelBox& d : damage) EXPECT_EQ(d, d.clippedTo(320, 240)) << k.name;
    }
}

TEST(FrameDamage, scatteredChangesBecomeAFewRectanglesAndMostOfTheTargetAllOfIt) {
    std::vector<DrawnItem> sparks;
    for (int i = 0; i < 300; ++i) {
        // 37 shares no factor with 300, so all 300 boxes have different x. The largest corner is
        // 303, 223, inside 320x240, which matters because covers() would also demand pixels off
        // the target.
        int x = (i * 37) % 300, y = (i * 53) % 220;
        sparks.push_back(item(static_cast<std::uint64_t>(i + 1), {x, y, x + 4, y + 4}));
    }
    std::vector<PixelBox> damage = damageBetween({}, sparks, 320, 240);
    EXPECT_LE(damage.size(), 8u);
    for (const DrawnItem& s : sparks) EXPECT_TRUE(covers(damage, s.box));

    // The first box alone fills 60000 of the 76800 pixels, and the second starts outside the
    // target. The answer must be the exact target, neither the union of the two nor anything
    // reaching to -50.
    std::vector<PixelBox> most =
        damageBetween({}, {item(1, {0, 0, 300, 200}), item(2, {-50, -50, 10, 10})}, 320, 240);
    ASSERT_EQ(most.size(), 1u);
    EXPECT_EQ(most[0], (PixelBox{0, 0, 320, 240}));

    // Two boxes a few pixels apart are one rectangle; far apart ones are not.
    EXPECT_EQ(damageBetween({}, {item(1, {10, 10, 30, 30}), item(2, {34, 10, 50, 30})}, 320, 240).size(), 1u);
    // Each box is 20x20, so two separate rectangles give 400 + 400 = 800. One rectangle around
    // both would be 300x220, or 66000.
    EXPECT_EQ(
        coveredArea(damageBetween({}, {item(1, {0, 0, 20, 20}), item(2, {280, 200, 300, 220})}, 320, 240)),
        800);
}

namespace {

constexpr int kW = 160, kH = 120;

// A picture whose every texel differs, with soft alpha at its edges, so a
// picture drawn a pixel off or filtered differently shows.
Ref<Texture> patterned(int w, int h) {
    // Both sizes must be at least 2, since the colour ramps divide by w - 1 and h - 1. With w =
    // 24, column 12 gets red 12 * 255 / 23 = 133 and column 23 gets 255.
    return test::textureOf(
        w, h,
        [w, h](int x, int y) {
            bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            return Color4B{static_cast<std::uint8_t>(x * 255 / (w - 1)),
                           static_cast<std::uint8_t>(y * 255 / (h - 1)),
                           static_cast<std::uint8_t>((x * 7 + y * 13) % 256),
                           static_cast<std::uint8_t>(edge ? 96 : 255)};
        },
        "pattern");
}

struct Picture {
    int texture = 0;  // 0 none (a flat triangle fan), 1 pattern, 2 opaque
    Vec2 centre;
    // Sizes are in design units, which draw() makes equal to pixels; turn is in radians.
    float width = 20.f, height = 14.f, turn = 0.f;
    Color4B colour{255, 255, 255, 255};
    BlendMode blend = BlendMode::Normal;
    // Drawn in one call with the picture before, as a skeleton's parts are,
    // when both have the same texture and blend.
    bool joinPrevious = false;
};

// Collects pictures into one vertex and index list and sends it whenever the next picture cannot
// join, so the drawing order stays that of the frame.
void draw(Renderer& r, const std::vector<Picture>& frame, Texture* pattern, Texture* opaque, Color4B clear) {
    r.beginFrame(clear, {static_cast<float>(kW), static_cast<float>(kH)});
    std::vector<Vertex> v;
    std::vector<int> idx;
    Texture* callTexture = nullptr;
    BlendMode callBlend = BlendMode::Normal;
    // Sends the batch under callTexture and callBlend, then empties it. With nothing collected it
    // sends nothing, so the call before the first picture is harmless.
    auto submit = [&] {
        if (!idx.empty())
            r.drawTriangles(callTexture, v.data(), static_cast<int>(v.size()), idx.data(),
                            static_cast<int>(idx.size()), callBlend);
        v.clear();
        idx.clear();
    };
    for (const Picture& p : frame) {
        Texture* t = p.texture == 1 ? pattern : p.texture == 2 ? opaque : nullptr;
        // This has to come before the two assignments below, because submit() reads them and the
        // waiting batch belongs to the old texture and blend.
        if (!(p.joinPrevious && t && t == callTexture && p.blend == callBlend)) submit();
        callTexture = t;
        callBlend = p.blend;
        float c = std::cos(p.turn), s = std::sin(p.turn);
        auto corner = [&](float dx, float dy) { return p.centre + Vec2{dx * c - dy * s, dx * s + dy * c}; };
        float hw = p.width / 2.f, hh = p.height / 2.f;
        // Indices count from the start of the batch. A second joined picture has base 4 and uses
        // 4, 5, 6 and 4, 6, 7.
        const int base = static_cast<int>(v.size());
        // The corners with the smaller y take texture coordinate 1, as y grows upwards and the
        // picture's rows run downwards.
        v.insert(v.end(), {{corner(-hw, -hh), p.colour, {0.f, 1.f}},
                           {corner(hw, -hh), p.colour, {1.f, 1.f}},
                           {corner(hw, hh), p.colour, {1.f, 0.f}},
                           {corner(-hw, hh), p.colour, {0.f, 0.f}}});
        if (!t) {
            // A triangle, not a rectangle: rasterised, never blitted.
            v.pop_back();
            idx.insert(idx.end(), {base, base + 1, base + 2});
            // Sent at once, so a triangle is never in one call with another picture.
            submit();
        } else {
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    // The last batch is still waiting here and would be missing from the frame without this call.
    submit();
    r.endFrame();
}

// Counts rows with any difference, not pixels. It compares 4 * kW bytes a row, leaving out padding
// after the pixels, so both surfaces need the same four-byte format and at least kW by kH pixels.
long long differingRows(SDL_Surface* sa, SDL_Surface* sb) {
    long long n = 0;
    for (int y = 0; y < kH; ++y)
        n += std::memcmp(static_cast<Uint8*>(sa->pixels) + y * sa->pitch,
                         static_cast<Uint8*>(sb->pixels) + y * sb->pitch, 4 * kW) != 0;
    return n;
}

// 120 frames of pictures moving, appearing, going, changing places, turning,
// growing and fading, drawn by a target that redraws only what changed and
// draws with its own rasteriser and blitter, and by one drawing every frame
// whole with SDL alone: their pixels must never differ.
void expectRedrawsMatchWholeFrames(SdlRenderTarget& tracked, SdlRenderTarget& whole,
                                   SDL_Surface* trackedPixels, SDL_Surface* wholePixels) {
    Ref<Texture> pattern = patterned(24, 16);
    Ref<Texture> opaque = Texture::createSolid(24, 16, {30, 90, 200, 255}, "opaque");
    // Only the reference target is switched over, and before its first frame; tracked keeps the
    // settings it came with.
    whole.setDamageTracking(false);
    whole.setOwnDrawing(false);

    // A fixed seed repeats the same sequence on each run, so a failing frame number can be
    // reproduced.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    auto randomPicture = [&] {
        Picture p;
        p.texture = static_cast<int>(unit(rng) * 3.f);
        p.centre = {unit(rng) * kW, unit(rng) * kH};
        // 1:1, scaled, turned and 1:1 at a fractional place (which SDL may
        // blit a pixel narrower, so scaled) all show up.
        float kind = unit(rng);
        // The size is the pattern's own 24x16, and its halves are whole numbers. A centre at x 50
        // puts the edges at 38 and 62, exactly between pixels; the next branch gives 38.4 and 62.4
        // instead.
        if (kind < 0.3f) {
            p.width = 24.f;
            p.height = 16.f;
            p.centre = {std::round(p.centre.x), std::round(p.centre.y)};
        } else if (kind < 0.5f) {
            p.width = 24.f;
            p.height = 16.f;
            p.centre.x = std::floor(p.centre.x) + 0.4f;
        } else if (kind < 0.75f) {
            // The factors are drawn separately, so width runs from 12 to 36 and height from 8 to
            // 24, usually out of proportion.
            p.width = 24.f * (0.5f + unit(rng));
            p.height = 16.f * (0.5f + unit(rng));
        } else {
            p.turn = unit(rng) * 6.28f;
        }
        // Untinted as often as tinted: an untinted opaque picture is copied.
        const bool tinted = unit(rng) < 0.5f;
        p.colour = {255, static_cast<std::uint8_t>(tinted ? 128 + unit(rng) * 127 : 255), 255,
                    static_cast<std::uint8_t>(unit(rng) < 0.3f ? 140 : 255)};
        if (unit(rng) < 0.25f) p.blend = BlendMode::Additive;
        // Only a wish: draw() still starts a new call when the texture or blend differs, or for a
        // triangle.
        p.joinPrevious = unit(rng) < 0.5f;
        return p;
    };
    std::vector<Picture> frame;
    for (int i = 0; i < 24; ++i) frame.push_back(randomPicture());

    Color4B clear{10, 20, 30, 255};
    int partial = 0, unchanged = 0;
    for (int f = 0; f < 120; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        // One kind of change a frame, in a cycle of eight. Step 7 changes nothing, and step 6 only
        // at frame 46, so 29 of the 120 frames repeat the one before.
        int change = f % 8;
        std::size_t i = static_cast<std::size_t>(unit(rng) * static_cast<float>(frame.size()));
        if (change == 0) {
            frame[i].centre = frame[i].centre + Vec2{unit(rng) * 6.f - 3.f, unit(rng) * 6.f - 3.f};
        } else if (change == 1) {
            frame.insert(frame.begin() + static_cast<std::ptrdiff_t>(i), randomPicture());
        } else if (change == 2 && frame.size() > 4) {
            frame.erase(frame.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (change == 3) {
            // The remainder pairs the last picture with the first. Nothing moves here; only the
            // drawing order changes.
            std::swap(frame[i], frame[(i + 1) % frame.size()]);
        } else if (change == 4) {
            frame[i].turn += 0.3f;
            frame[i].width *= 1.1f;
        } else if (change == 5) {
            // Repeated fading settles at 40 and never reaches 0: 255 becomes 147, then 93, then
            // 66.
            frame[i].colour.a = static_cast<std::uint8_t>(frame[i].colour.a / 2 + 20);
        } else if (change == 6 && f == 46) {
            clear = {40, 0, 0, 255};  // a new clear colour draws everything
        }
        draw(tracked, frame, pattern, opaque, clear);
        draw(whole, frame, pattern, opaque, clear);
        // Compared after every frame, since a stale pixel could be painted over later. A failure
        // leaves only this helper, so the caller still goes on to its clean-up.
        ASSERT_EQ(differingRows(trackedPixels, wholePixels), 0);
        const std::vector<PixelBox>& damage = tracked.getDamageLastFrame();
        // A frame whose damage is the full target adds to neither count.
        if (damage.empty()) {
            ++unchanged;
        } else if (coveredArea(damage) < static_cast<long long>(kW) * kH) {
            ++partial;
        }
    }
    // The sequence must have exercised both the partial redraw and the
    // frame with nothing to draw, or it proved nothing.
    EXPECT_GT(partial, 40);
    EXPECT_GT(unchanged, 5);
}

}  // namespace

// In memory (RGBA, pictures kept by the renderer as uploaded) and in a
// window's XRGB surface (pictures streamed in the window's channel order),
// where the pictures SDL blends 1:1 are blended by our own blitter.
TEST(FrameDamage, redrawingOnlyWhatChangedGivesTheSamePixelsAsDrawingEverything) {
    {
        SCOPED_TRACE("off-screen");
        OffscreenRenderer tracked(kW, kH), whole(kW, kH);
        ASSERT_TRUE(tracked.isValid() && whole.isValid());
        expectRedrawsMatchWholeFrames(tracked, whole, tracked.getSurface(), whole.getSurface());
    }
    SCOPED_TRACE("window");
    // The hint must be set before the video subsystem starts, as the driver is chosen then. The
    // dummy driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* windows[2] = {SDL_CreateWindow("tracked", 0, 0, kW, kH, SDL_WINDOW_HIDDEN),
                              SDL_CreateWindow("whole", 0, 0, kW, kH, SDL_WINDOW_HIDDEN)};
    ASSERT_TRUE(windows[0] && windows[1]) << SDL_GetError();
    {
        // The inner block destroys both renderers before their windows are destroyed below.
        SdlRenderer tracked(windows[0], SdlRenderer::Kind::Software, false);
        SdlRenderer whole(windows[1], SdlRenderer::Kind::Software, false);
        ASSERT_TRUE(tracked.isValid() && whole.isValid());
        SDL_Surface* pixels[2] = {SDL_GetWindowSurface(windows[0]), SDL_GetWindowSurface(windows[1])};
        // Four bytes a pixel with the top one unused, the layout differingRows() relies on.
        ASSERT_EQ(pixels[0]->format->format, Uint32{SDL_PIXELFORMAT_RGB888});
        expectRedrawsMatchWholeFrames(tracked, whole, pixels[0], pixels[1]);
    }
    for (SDL_Window* w : windows) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

namespace {
// Adds one to presented for each onEndFrame() call, which is how the test below tells a skipped
// frame from a presented one.
class CountingTarget : public OffscreenRenderer {
public:
    CountingTarget() : OffscreenRenderer(kW, kH) {}
    int presented = 0;

protected:
    void onEndFrame() override { ++presented; }
};
}  // namespace

TEST(FrameDamage, anUnchangedFrameIsNotPresentedAndAChangedSettingDrawsEverything) {
    Ref<Texture> pattern = patterned(24, 16);
    // One textured picture and one triangle. No picture uses texture 2, so draw() can be given
    // pattern for both textures.
    const std::vector<Picture> still{{1, {40.f, 40.f}, 24.f, 16.f}, {0, {90.f, 60.f}}};
    const Color4B clear{0, 0, 0, 255};
    struct Case {
        const char* name;
        std::function<void(CountingTarget&)> between;
        Color4B clear;
        bool drawsAll;
    } cases[] = {
        {"nothing changed", [](CountingTarget&) {}, clear, false},
        {"picture lost", [](CountingTarget& t) { t.forgetPicture(); }, clear, true},
        {"new clear colour", [](CountingTarget&) {}, {0, 0, 60, 255}, true},
    };
    for (const Case& k : cases) {
        // A new target for each case, so presented starts at 0 and the first frame brings it to 1.
        CountingTarget t;
        draw(t, still, pattern, pattern, clear);
        EXPECT_EQ(t.presented, 1) << k.name;
        k.between(t);
        draw(t, still, pattern, pattern, k.clear);
        EXPECT_EQ(t.presented, k.drawsAll ? 2 : 1) << k.name;
        const std::vector<PixelBox>& d = t.getDamageLastFrame();
        EXPECT_EQ(d.size(), k.drawsAll ? 1u : 0u) << k.name;
        // The size check above does not stop the test, so an empty list must be ruled out before
        // d[0] is read.
        if (k.drawsAll && !d.empty()) {
            EXPECT_EQ(d[0], (PixelBox{0, 0, kW, kH})) << k.name;
        }
    }

    // A letterbox (another design rectangle for the same pixels) draws everything too.
    CountingTarget t;
    draw(t, still, pattern, pattern, clear);
    // The frame is empty, so vanished pictures alone would damage only their own boxes. Full
    // damage shows that the change from 160x120 to 200x120 counts by itself.
    t.beginFrame(clear, {200.f, 120.f});
    t.endFrame();
    ASSERT_EQ(t.getDamageLastFrame().size(), 1u);
    EXPECT_EQ(t.getDamageLastFrame()[0], (PixelBox{0, 0, kW, kH}));
}
