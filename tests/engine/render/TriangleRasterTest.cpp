/*
 * Draws random textured triangles twice, through SDL's software renderer and through
 * drawTexturedTriangle, and demands that the two target surfaces match byte for byte. Both sides
 * read the same texels and start each triangle from the same painted pixels, so one triangle's
 * result never leaks into the next. The random generators have fixed seeds, so the triangle number
 * in a failure trace leads back to the same input on the next run. A second, smaller test checks
 * that input which cannot be matched is refused with false and leaves the first pixel alone.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/render/TriangleRaster.h"

using namespace quill;

namespace {

constexpr int kW = 96, kH = 72;

struct Case {
    const char* name;
    Uint32 targetFormat;
    Uint32 textureFormat;
};

// Fills a surface with a pattern whose alpha varies too, so blending shows.
void paint(SDL_Surface* s, unsigned seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 p =
                SDL_MapRGBA(s->format, static_cast<Uint8>(x * 9 + y), static_cast<Uint8>(y * 5),
                            static_cast<Uint8>(rng()), static_cast<Uint8>(rng() % 4 == 0 ? 255 : rng()));
            // Rows start pitch bytes apart, which may be more than 4 * w, so the offset is built
            // from the pitch and not from the width.
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x, &p, 4);
        }
}

}  // namespace

// Triangles of every shape, place and colour, drawn by SDL's software
// renderer and by ours onto the same starting pixels, come out identical,
// for each blend, clip and pairing of channel orders the game meets.
TEST(TriangleRaster, drawsExactlyThePixelsSdlDraws) {
    const Case cases[] = {
        {"window", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888},
        {"offscreen", SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888},
        {"same order", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888},
        {"reversed order", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888},
    };
    // blends and ours are read with the same index b, so their entries must stay in the same
    // order.
    const SDL_BlendMode blends[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    const RasterBlend ours[] = {RasterBlend::Copy, RasterBlend::Blend, RasterBlend::Add};
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    int drawn = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* sdlTarget = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, c.targetFormat);
        SDL_Surface* ourTarget = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, c.targetFormat);
        ASSERT_TRUE(sdlTarget && ourTarget);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdlTarget);
        ASSERT_NE(renderer, nullptr);
        const int texW = 13, texH = 9;
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, c.textureFormat, SDL_TEXTUREACCESS_STREAMING, texW, texH);
        ASSERT_NE(texture, nullptr);
        void* texels = nullptr;
        int pitch = 0;
        ASSERT_EQ(SDL_LockTexture(texture, nullptr, &texels, &pitch), 0);
        SDL_Surface* texSurface =
            SDL_CreateRGBSurfaceWithFormatFrom(texels, texW, texH, 32, pitch, c.textureFormat);
        // Painting goes through a surface wrapped around the locked texels, so SDL's texture and
        // tex see the same bytes. It has to happen before the unlock.
        paint(texSurface, 3);
        PixelPlane tex, target;
        ASSERT_TRUE(tex.describe(c.textureFormat, texels, pitch, texW, texH));
        ASSERT_TRUE(target.describe(c.targetFormat, ourTarget->pixels, ourTarget->pitch, kW, kH));
        SDL_UnlockTexture(texture);

        for (int t = 0; t < 400; ++t) {
            SCOPED_TRACE("triangle " + std::to_string(t));
            paint(sdlTarget, 100 + t);
            std::memcpy(ourTarget->pixels, sdlTarget->pixels,
                        static_cast<std::size_t>(kH) * sdlTarget->pitch);
            // Some big, some thin, some partly off the target; fractional
            // and negative corners; corners of one colour and of three.
            RasterCorner k[3];
            // Corners fall between ox - size / 3 and ox + 2 * size / 3. With size 140 and ox = -10
            // that is about -57 to 83, so large triangles can hang over the left edge of the 96
            // pixel wide target.
            float size = t % 5 == 0 ? 140.f : t % 5 == 1 ? 8.f : 50.f;
            float ox = unit(rng) * kW - 10.f, oy = unit(rng) * kH - 10.f;
            bool oneColour = t % 3 != 0;
            Color4B shared{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                           static_cast<Uint8>(t % 4 == 0 ? 255 : rng())};
            // Opaque white leaves the texels unmodulated. The corners take it up only where
            // oneColour holds, as at t = 7 but not at t = 21.
            if (t % 7 == 0) shared = {255, 255, 255, 255};
            for (RasterCorner& corner : k) {
                corner.x = ox + unit(rng) * size - size / 3.f;
                corner.y = oy + unit(rng) * size - size / 3.f;
                // A corner on the texture's far edge.
                corner.u = t % 6 == 0 && &corner == k ? 1.f : unit(rng);
                corner.v = unit(rng);
                corner.colour = oneColour ? shared
                                          : Color4B{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                                                    static_cast<Uint8>(rng()), static_cast<Uint8>(rng())};
            }
            const int b = t % 3;
            PixelBox clip{0, 0, kW, kH};
            if (t % 4 == 1) {
                clip = {static_cast<int>(unit(rng) * 40), static_cast<int>(unit(rng) * 30), 0, 0};
                // x0 can reach 39 and the width 59, so x1 can be 98, past the 96 pixel target. SDL
                // gets the rectangle as it is, while our clip is cut to the target first.
                clip.x1 = clip.x0 + 10 + static_cast<int>(unit(rng) * 50);
                clip.y1 = clip.y0 + 10 + static_cast<int>(unit(rng) * 40);
                SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
                SDL_RenderSetClipRect(renderer, &r);
                clip = clip.clippedTo(kW, kH);
            } else {
                SDL_RenderSetClipRect(renderer, nullptr);
            }

            SDL_SetTextureBlendMode(texture, blends[b]);
            float xy[6], uv[6];
            SDL_Color colours[3];
            for (int i = 0; i < 3; ++i) {
                xy[2 * i] = k[i].x;
                xy[2 * i + 1] = k[i].y;
                uv[2 * i] = k[i].u;
                uv[2 * i + 1] = k[i].v;
                colours[i] = {k[i].colour.r, k[i].colour.g, k[i].colour.b, k[i].colour.a};
            }
            ASSERT_EQ(SDL_RenderGeometryRaw(renderer, texture, xy, 8, colours, 4, uv, 8, 3, nullptr, 0, 0),
                      0);
            // SDL may queue draw calls; without the flush the comparison could read sdlTarget
            // before the triangle is in it.
            SDL_RenderFlush(renderer);
            ASSERT_TRUE(drawTexturedTriangle(tex, c.textureFormat, target, clip, k[0], k[1], k[2], ours[b]));

            int differing = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const Uint8* a = static_cast<Uint8*>(sdlTarget->pixels) + y * sdlTarget->pitch + 4 * x;
                    const Uint8* o = static_cast<Uint8*>(ourTarget->pixels) + y * ourTarget->pitch + 4 * x;
                    // All four bytes count, so a wrong alpha or a changed unused byte in RGB888
                    // fails as well as a wrong colour.
                    differing += std::memcmp(a, o, 4) != 0;
                }
            ASSERT_EQ(differing, 0);
            ++drawn;
        }
        // texSurface only borrowed the texels, so freeing it leaves the texture intact. The
        // renderer draws into sdlTarget and therefore goes before that surface.
        SDL_FreeSurface(texSurface);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(sdlTarget);
        SDL_FreeSurface(ourTarget);
    }
    EXPECT_EQ(drawn, 1600);
}

// What SDL would treat its own way is left to SDL: coordinates outside the
// texture, and corners so far out that its integer sums would overflow.
TEST(TriangleRaster, leavesToSdlWhatItCannotMatch) {
    std::uint32_t texel = 0xFFFFFFFFu, pixels[4] = {};
    PixelPlane tex, target;
    ASSERT_TRUE(tex.describe(SDL_PIXELFORMAT_ARGB8888, &texel, 4, 1, 1));
    ASSERT_TRUE(target.describe(SDL_PIXELFORMAT_ARGB8888, pixels, 8, 2, 2));
    PixelPlane sixteenBit;
    EXPECT_FALSE(sixteenBit.describe(SDL_PIXELFORMAT_RGB565, &texel, 2, 1, 1));
    const PixelBox all{0, 0, 2, 2};
    auto corner = [](float x, float y, float u) { return RasterCorner{x, y, u, 0.5f, {255, 255, 255, 255}}; };
    EXPECT_FALSE(drawTexturedTriangle(tex, SDL_PIXELFORMAT_ARGB8888, target, all, corner(0, 0, 1.5f),
                                      corner(2, 0, 0), corner(0, 2, 0), RasterBlend::Blend));
    // Every u here is within 0 to 1, so only the distance can cause the refusal: 90000 * 90000 is
    // 8.1e9, far above the 2.1e9 a 32-bit int holds.
    EXPECT_FALSE(drawTexturedTriangle(tex, SDL_PIXELFORMAT_ARGB8888, target, all, corner(0, 0, 0),
                                      corner(90000, 0, 1), corner(0, 90000, 1), RasterBlend::Blend));
    EXPECT_EQ(pixels[0], 0u);
    // The same texture, target and blend with corners in range is accepted, which shows that the
    // refusals above came from the coordinates.
    EXPECT_TRUE(drawTexturedTriangle(tex, SDL_PIXELFORMAT_ARGB8888, target, all, corner(0, 0, 0),
                                     corner(2, 0, 1), corner(0, 2, 1), RasterBlend::Blend));
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
}
