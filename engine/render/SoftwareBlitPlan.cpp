#include "engine/render/SoftwareBlitPlan.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

using Plan = SoftwareBlitPlan;

Plan nothing() {
    Plan p;
    p.kind = Plan::Kind::Nothing;
    return p;
}

// One axis of a 1:1 blit (from s to d, len long) clipped to the clip's
// span from lo, extent long, as the blitter clips.
void clipPlainAxis(int& s, int& d, int& len, int lo, int extent) {
    if (lo - d > 0) {
        len -= lo - d;
        s += lo - d;
        d = lo;
    }
    if (d + len - lo - extent > 0) len -= d + len - lo - extent;
}

// One axis of a scaled blit (target d0..d1 from source s0..s1) clipped to
// 0..extent in the clip's own space, in doubles as the scaler clips.
void clipScaledAxis(double& d0, double& d1, double& s0, double& s1, double scale, int extent) {
    if (d0 < 0) {
        s0 -= d0 / scale;
        d0 = 0;
    }
    if (d1 > extent) {
        s1 -= (d1 - extent) / scale;
        d1 = extent;
    }
}

// A 1:1 blit from src to (x, y), clipped first to the picture (src already
// is) then to clip, as the blitter clips.
Plan plain(const SDL_Rect& src, int x, int y, const SDL_Rect& clip) {
    int sx = src.x, sy = src.y, w = src.w, h = src.h;
    clipPlainAxis(sx, x, w, clip.x, clip.w);
    clipPlainAxis(sy, y, h, clip.y, clip.h);
    if (w <= 0 || h <= 0) return nothing();
    Plan p;
    p.kind = Plan::Kind::Plain;
    p.sx = sx;
    p.sy = sy;
    p.sw = p.dw = w;
    p.sh = p.dh = h;
    p.dx = x;
    p.dy = y;
    return p;
}

// A scaled blit of src (inside a texW x texH picture) onto dst: the scaler
// clips in doubles, rounds both rectangles, then clips them again.
Plan scaled(const SDL_Rect& src, const SDL_Rect& dst, int texW, int texH, const SDL_Rect& clip) {
    const double scaleW = static_cast<double>(dst.w) / src.w, scaleH = static_cast<double>(dst.h) / src.h;
    double dx0 = dst.x, dy0 = dst.y, dx1 = dx0 + dst.w, dy1 = dy0 + dst.h;
    double sx0 = src.x, sy0 = src.y, sx1 = sx0 + src.w, sy1 = sy0 + src.h;
    // The source lies inside the picture already; the clip, in its own space.
    dx0 -= clip.x;
    dx1 -= clip.x;
    dy0 -= clip.y;
    dy1 -= clip.y;
    clipScaledAxis(dx0, dx1, sx0, sx1, scaleW, clip.w);
    clipScaledAxis(dy0, dy1, sy0, sy1, scaleH, clip.h);
    dx0 += clip.x;
    dx1 += clip.x;
    dy0 += clip.y;
    dy1 += clip.y;
    SDL_Rect fromRect{static_cast<int>(std::round(sx0)), static_cast<int>(std::round(sy0)),
                      static_cast<int>(std::round(sx1 - sx0)), static_cast<int>(std::round(sy1 - sy0))};
    SDL_Rect toRect{static_cast<int>(std::round(dx0)), static_cast<int>(std::round(dy0)),
                    static_cast<int>(std::round(dx1 - dx0)), static_cast<int>(std::round(dy1 - dy0))};
    const SDL_Rect picture{0, 0, texW, texH};
    SDL_IntersectRect(&picture, &fromRect, &fromRect);
    SDL_IntersectRect(&clip, &toRect, &toRect);
    if (toRect.w <= 0 || toRect.h <= 0 || fromRect.w <= 0 || fromRect.h <= 0) return nothing();
    constexpr int kMostScaled = 65535;  // SDL's scaler refuses more
    if (fromRect.w > kMostScaled || fromRect.h > kMostScaled || toRect.w > kMostScaled ||
        toRect.h > kMostScaled)
        return Plan{};
    Plan p;
    p.kind = Plan::Kind::Scaled;
    p.sx = fromRect.x;
    p.sy = fromRect.y;
    p.sw = fromRect.w;
    p.sh = fromRect.h;
    p.dx = toRect.x;
    p.dy = toRect.y;
    p.dw = toRect.w;
    p.dh = toRect.h;
    p.whole = SDL_RectEquals(&fromRect, &src) && SDL_RectEquals(&toRect, &dst);
    return p;
}

}  // namespace

SoftwareBlitSizes softwareBlitSizes(const float* xy, const float* uv, int a, int b, int texW, int texH) {
    const float fw = static_cast<float>(texW), fh = static_cast<float>(texH);
    SoftwareBlitSizes r;
    r.sx = static_cast<int>(uv[2 * a] * fw);
    r.sy = static_cast<int>(uv[2 * a + 1] * fh);
    r.sw = static_cast<int>(uv[2 * b] * fw - static_cast<float>(r.sx));
    r.sh = static_cast<int>(uv[2 * b + 1] * fh - static_cast<float>(r.sy));
    r.dw = static_cast<int>(xy[2 * b] - xy[2 * a]);
    r.dh = static_cast<int>(xy[2 * b + 1] - xy[2 * a + 1]);
    return r;
}

SoftwareBlitPlan planSoftwareBlit(const float* xy, const float* uv, int a, int b, int texW, int texH,
                                  int viewW, int viewH, const PixelBox& clipBox) {
    const SoftwareBlitSizes sizes = softwareBlitSizes(xy, uv, a, b, texW, texH);
    SDL_Rect src{sizes.sx, sizes.sy, sizes.sw, sizes.sh};
    // None across (SDL fills the rectangle with its colour) or mirrored.
    if (src.w <= 0 || src.h <= 0) return Plan{};
    const SDL_Rect whole{0, 0, texW, texH};
    if (!SDL_IntersectRect(&src, &whole, &src)) return nothing();
    const SDL_FRect d{xy[2 * a], xy[2 * a + 1], xy[2 * b] - xy[2 * a], xy[2 * b + 1] - xy[2 * a + 1]};
    const SDL_FRect view{0.f, 0.f, static_cast<float>(viewW), static_cast<float>(viewH)};
    if (!SDL_HasIntersectionF(&d, &view)) return nothing();
    const SDL_Rect dst{static_cast<int>(d.x), static_cast<int>(d.y), sizes.dw, sizes.dh};
    // The target's clip: the one asked for, inside the target.
    const SDL_Rect viewRect{0, 0, viewW, viewH};
    SDL_Rect clip{clipBox.x0, clipBox.y0, clipBox.x1 - clipBox.x0, clipBox.y1 - clipBox.y0};
    if (!SDL_IntersectRect(&viewRect, &clip, &clip)) return nothing();
    if (src.w == dst.w && src.h == dst.h) return plain(src, dst.x, dst.y, clip);
    // Scaled over the target's edge, SDL scales into a picture of its own
    // first and blits that: left to it.
    if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > viewW || dst.y + dst.h > viewH) return Plan{};
    return scaled(src, dst, texW, texH, clip);
}

}  // namespace quill
