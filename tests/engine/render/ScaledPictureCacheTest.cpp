#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/OffscreenRenderer.h"
#include "engine/render/ScaledPictureCache.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace quill;

namespace {

constexpr int kW = 200, kH = 120;

// Stripes one texel wide, in colour and alpha, so that both a shift and a
// filter that skips texels show.
Ref<Texture> stripes(int w, int h) {
    return test::textureOf(
        w, h,
        [h](int x, int y) {
            bool on = (x + y / 3) % 2 == 0;
            return Color4B{
                static_cast<std::uint8_t>(on ? 250 : 20), static_cast<std::uint8_t>(y * 255 / (h - 1)),
                static_cast<std::uint8_t>(on ? 30 : 200), static_cast<std::uint8_t>(x < 2 ? 120 : 255)};
        },
        "stripes");
}

// One picture of w x h texels drawn at scale, with its centre at a
// fractional place, over a grey clear.
void drawAt(OffscreenRenderer& r, Texture* t, float scale, Vec2 centre, std::uint8_t alpha) {
    r.beginFrame({90, 90, 90, 255}, {static_cast<float>(kW), static_cast<float>(kH)});
    float hw = t->getPixelsWide() * scale / 2.f, hh = t->getPixelsHigh() * scale / 2.f;
    Color4B c{255, 255, 255, alpha};
    Vertex v[4] = {{centre + Vec2{-hw, -hh}, c, {0.f, 1.f}},
                   {centre + Vec2{hw, -hh}, c, {1.f, 1.f}},
                   {centre + Vec2{hw, hh}, c, {1.f, 0.f}},
                   {centre + Vec2{-hw, hh}, c, {0.f, 0.f}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.drawTriangles(t, v, 4, idx, 6, BlendMode::Normal);
    r.endFrame();
}

struct Difference {
    int most = 0;
    double mean = 0.0;
};

Difference compare(OffscreenRenderer& a, OffscreenRenderer& b) {
    SDL_Surface *sa = a.getSurface(), *sb = b.getSurface();
    Difference d;
    long long sum = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < 4 * kW; ++x) {
            int e = std::abs(static_cast<Uint8*>(sa->pixels)[y * sa->pitch + x] -
                             static_cast<Uint8*>(sb->pixels)[y * sb->pitch + x]);
            d.most = std::max(d.most, e);
            sum += e;
        }
    d.mean = static_cast<double>(sum) / (4.0 * kW * kH);
    return d;
}

}  // namespace

TEST(ScaledPictures, lookAsSdlScalingThemEveryFrameAndSmallOnesKeepTheirAverage) {
    Ref<Texture> picture = stripes(40, 30);
    struct Case {
        float scale;
        std::uint8_t alpha;
        int most;     // largest channel difference allowed
        double mean;  // mean channel difference allowed
    } cases[] = {
        // Bilinear as SDL's blit does it: the same pixels.
        {0.94f, 255, 0, 0.0},
        {0.94f, 128, 0, 0.0},
        {0.6f, 255, 0, 0.0},
        {1.7f, 255, 0, 0.0},
        // Shrunk past half: box-filtered first, so single stripes average
        // out instead of being picked or skipped; close to SDL's overall.
        {0.3f, 255, 255, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " alpha " + std::to_string(c.alpha));
        OffscreenRenderer copies(kW, kH), direct(kW, kH);
        direct.setScaledCopies(false);
        // The first frame scales through SDL; the copy takes over from the second.
        for (Vec2 at : {Vec2{60.3f, 50.6f}, Vec2{121.5f, 70.25f}, Vec2{60.3f, 50.6f}}) {
            drawAt(copies, picture, c.scale, at, c.alpha);
            drawAt(direct, picture, c.scale, at, c.alpha);
            Difference d = compare(copies, direct);
            EXPECT_LE(d.most, c.most);
            EXPECT_LE(d.mean, c.mean);
        }
        EXPECT_EQ(copies.getScaledCopies().getCount(), 1u) << "one copy for one size, made once";
        EXPECT_EQ(direct.getScaledCopies().getCount(), 0u);
    }
}

TEST(ScaledPictures, copiesComeForSizesAskedTwiceInARowAndStayWithinTheBudget) {
    Ref<Texture> picture = stripes(40, 30);
    // Room for four 30x20 copies (2400 bytes each).
    ScaledPictureCache cache(12000);
    auto copyAt = [&](int width) { return cache.get(nullptr, *picture, 0, 0, 40, 30, width, 20); };
    EXPECT_EQ(copyAt(30), nullptr) << "asked once: no copy yet";
    cache.trim();
    Texture* first = copyAt(30);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 30);
    EXPECT_EQ(copyAt(30), first);
    // A size that changes every frame never gets a copy.
    for (int frame = 0; frame < 6; ++frame) {
        cache.trim();
        EXPECT_EQ(copyAt(30), first);
        EXPECT_EQ(copyAt(40 + frame), nullptr);
    }
    EXPECT_EQ(cache.getCount(), 1u);
    // Six sizes, each kept two frames: over budget, the least recently used go.
    for (int frame = 0; frame < 12; ++frame) {
        cache.trim();
        EXPECT_EQ(copyAt(30), first);
        copyAt(31 + frame / 2);
    }
    cache.trim();
    EXPECT_LE(cache.getBytes(), 12000u);
    EXPECT_EQ(copyAt(30), first) << "the one used every frame stayed";
    // Too big for a quarter of the budget, or outside the picture: no copy.
    for (int frame = 0; frame < 2; ++frame) {
        cache.trim();
        EXPECT_EQ(cache.get(nullptr, *picture, 0, 0, 40, 30, 60, 40), nullptr);
        EXPECT_EQ(cache.get(nullptr, *picture, 20, 0, 40, 30, 20, 20), nullptr);
    }
}
