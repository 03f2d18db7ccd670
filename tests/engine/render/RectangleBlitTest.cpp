#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/render/RectangleBlit.h"

using namespace quill;

namespace {

// Random pixels, a third of them clear and a third opaque as in the game's
// pictures (whose margins are clear and whose insides are solid), so each
// of the blitter's cases shows; the target's unused top byte is random too.
void paint(SDL_Surface* s, std::mt19937& rng) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = rng();
            const unsigned kind = rng() % 3;
            if (kind == 0) p &= 0x00FFFFFFu;
            if (kind == 1) p |= 0xFF000000u;
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x, &p, 4);
        }
}

PixelPlane planeOf(SDL_Surface* s) {
    PixelPlane p;
    p.describe(s->format->format, s->pixels, s->pitch, s->w, s->h);
    return p;
}

}  // namespace

// Rectangles of every width (the blitter goes four pixels at a time) blended
// plain, tinted, faded and additively by SDL's own blit and by ours onto the
// same pixels come out identical, every byte of the target included.
TEST(RectangleBlit, blendsExactlyThePixelsSdlBlends) {
    struct Case {
        const char* name;
        SDL_BlendMode sdl;
        RasterBlend ours;
        Color4B tint;
    };
    const Case cases[] = {
        {"plain", SDL_BLENDMODE_BLEND, RasterBlend::Blend, {255, 255, 255, 255}},
        {"faded", SDL_BLENDMODE_BLEND, RasterBlend::Blend, {255, 255, 255, 140}},
        {"tinted", SDL_BLENDMODE_BLEND, RasterBlend::Blend, {255, 180, 60, 255}},
        {"tinted and faded", SDL_BLENDMODE_BLEND, RasterBlend::Blend, {30, 200, 255, 7}},
        {"added", SDL_BLENDMODE_ADD, RasterBlend::Add, {255, 255, 255, 255}},
        {"added, tinted and faded", SDL_BLENDMODE_ADD, RasterBlend::Add, {255, 120, 90, 200}},
    };
    std::mt19937 rng(3);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 41, 23, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sdlTarget = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* ourTarget = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(picture && sdlTarget && ourTarget);
    paint(picture, rng);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_SetSurfaceBlendMode(picture, c.sdl);
        SDL_SetSurfaceColorMod(picture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetSurfaceAlphaMod(picture, c.tint.a);
        paint(sdlTarget, rng);
        std::memcpy(ourTarget->pixels, sdlTarget->pixels, static_cast<std::size_t>(sdlTarget->pitch) * 48);
        for (int w = 1; w <= 41; ++w) {
            SDL_Rect from{static_cast<int>(rng() % static_cast<unsigned>(42 - w)),
                          static_cast<int>(rng() % 8), w, 1 + static_cast<int>(rng() % 15)};
            SDL_Rect to{static_cast<int>(rng() % static_cast<unsigned>(65 - w)), static_cast<int>(rng() % 30),
                        w, from.h};
            ASSERT_EQ(SDL_BlitSurface(picture, &from, sdlTarget, &to), 0) << SDL_GetError();
            ASSERT_TRUE(blitRectangle(planeOf(picture), planeOf(ourTarget), from.x, from.y, to.x, to.y, w,
                                      from.h, c.tint, c.ours));
        }
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                Uint32 theirs, mine;
                std::memcpy(&theirs, static_cast<Uint8*>(sdlTarget->pixels) + y * sdlTarget->pitch + 4 * x,
                            4);
                std::memcpy(&mine, static_cast<Uint8*>(ourTarget->pixels) + y * ourTarget->pitch + 4 * x, 4);
                ASSERT_EQ(mine, theirs) << "at " << x << "," << y;
            }
    }
    // What it does not know it leaves alone: copies, other formats.
    EXPECT_FALSE(blitRectangle(planeOf(picture), planeOf(ourTarget), 0, 0, 0, 0, 4, 4, {255, 255, 255, 255},
                               RasterBlend::Copy));
    EXPECT_FALSE(blitRectangle(planeOf(ourTarget), planeOf(sdlTarget), 0, 0, 0, 0, 4, 4, {255, 255, 255, 255},
                               RasterBlend::Blend));
    SDL_FreeSurface(picture);
    SDL_FreeSurface(sdlTarget);
    SDL_FreeSurface(ourTarget);
}
