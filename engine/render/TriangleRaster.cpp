#include "engine/render/TriangleRaster.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace quill {

bool PixelPlane::describe(std::uint32_t sdlFormat, void* data, int rowPitch, int w, int h) {
    *this = PixelPlane{};
    SDL_PixelFormat* f = SDL_AllocFormat(sdlFormat);
    if (!f) return false;
    bool eightBit = f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
                    (f->Amask == 0 || f->Aloss == 0);
    if (eightBit && data && w > 0 && h > 0) {
        pixels = static_cast<std::uint8_t*>(data);
        pitch = rowPitch;
        width = w;
        height = h;
        format = sdlFormat;
        rShift = f->Rshift;
        gShift = f->Gshift;
        bShift = f->Bshift;
        aShift = f->Ashift;
        hasAlpha = f->Amask != 0;
    }
    SDL_FreeFormat(f);
    return pixels != nullptr;
}

namespace {

// Corner positions in SDL's fixed point: whole pixels, one fraction bit.
struct Point {
    int x, y;
};

long long cross(const Point& a, const Point& b, long long cx, long long cy) {
    return static_cast<long long>(b.x - a.x) * (cy - a.y) - static_cast<long long>(b.y - a.y) * (cx - a.x);
}

bool isTopLeft(const Point& a, const Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

long long floorDiv(long long n, long long d) {
    long long q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

// A quotient n / d (n >= 0, d > 0) kept as it steps by a constant, with no
// division per step: exactly what dividing afresh each time gives.
struct SteppedQuotient {
    long long q = 0, r = 0, dq = 0, dr = 0, d = 1;

    void start(long long n, long long step, long long divisor) {
        d = divisor;
        q = n / d;
        r = n % d;
        dq = floorDiv(step, d);
        dr = step - dq * d;
    }
    void next() {
        q += dq;
        r += dr;
        if (r >= d) {
            r -= d;
            ++q;
        }
    }
};

// Within [0, width), the x where base + x * step >= 0 holds, narrowed into [lo, hi].
void narrowSpan(long long base, long long step, int& lo, int& hi) {
    if (step == 0) {
        if (base < 0) hi = -1;
    } else if (step > 0) {
        if (base < 0) lo = static_cast<int>(std::max<long long>(lo, (-base + step - 1) / step));
    } else if (base < 0) {
        hi = -1;
    } else {
        hi = static_cast<int>(std::min<long long>(hi, base / -step));
    }
}

std::uint32_t channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFFu;
}

}  // namespace

bool drawTexturedTriangle(const PixelPlane& tex, std::uint32_t heldFormat, const PixelPlane& dst,
                          const PixelBox& clip, const RasterCorner& c0, const RasterCorner& c1,
                          const RasterCorner& c2, RasterBlend blend) {
    if (!tex.pixels || !dst.pixels) return false;
    const RasterCorner* c[3] = {&c0, &c1, &c2};
    Point d[3], s[3];
    for (int i = 0; i < 3; ++i) {
        if (!(c[i]->u >= 0.f && c[i]->u <= 1.f && c[i]->v >= 0.f && c[i]->v <= 1.f)) return false;
        // SDL truncates each corner to a whole pixel, then doubles it.
        float x = c[i]->x, y = c[i]->y;
        if (!(std::abs(x) < 1e6f && std::abs(y) < 1e6f)) return false;
        d[i] = {static_cast<int>(x) * 2, static_cast<int>(y) * 2};
        s[i] = {static_cast<int>(c[i]->u * static_cast<float>(tex.width)),
                static_cast<int>(c[i]->v * static_cast<float>(tex.height))};
    }
    long long area = cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return true;  // a flat triangle covers no pixel
    const Color4B k0 = c0.colour, k1 = c1.colour, k2 = c2.colour;
    const bool uniform = k0 == k1 && k1 == k2;

    // The texel at a corner's far edge is one in: coordinates run up to the
    // last texel included.
    {
        int minX = std::min({s[0].x, s[1].x, s[2].x}), maxX = std::max({s[0].x, s[1].x, s[2].x});
        int minY = std::min({s[0].y, s[1].y, s[2].y}), maxY = std::max({s[0].y, s[1].y, s[2].y});
        for (Point& p : s) {
            if (maxX > minX && p.x == maxX) --p.x;
            if (maxY > minY && p.y == maxY) --p.y;
        }
        if (std::min({s[0].x, s[1].x, s[2].x}) < 0 || std::min({s[0].y, s[1].y, s[2].y}) < 0 ||
            std::max({s[0].x, s[1].x, s[2].x}) >= tex.width || std::max({s[0].y, s[1].y, s[2].y}) >= tex.height)
            return false;
    }

    // The bounding box in whole pixels, inside the target and the clip.
    int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    int bx0 = minX >> 1, by0 = minY >> 1;
    int bx1 = bx0 + ((maxX - minX) >> 1), by1 = by0 + ((maxY - minY) >> 1);
    bx0 = std::max({bx0, 0, clip.x0});
    by0 = std::max({by0, 0, clip.y0});
    bx1 = std::min({bx1, dst.width, clip.x1});
    by1 = std::min({by1, dst.height, clip.y1});
    if (bx1 <= bx0 || by1 <= by0) return true;

    const bool clockwise = area > 0;
    area = std::abs(area);
    const int sign = clockwise ? 1 : -1;
    // How each edge function changes one pixel right and one pixel down.
    const long long ex[3] = {2LL * (d[1].y - d[2].y) * sign, 2LL * (d[2].y - d[0].y) * sign,
                             2LL * (d[0].y - d[1].y) * sign};
    const long long ey[3] = {2LL * (d[2].x - d[1].x) * sign, 2LL * (d[0].x - d[2].x) * sign,
                             2LL * (d[1].x - d[0].x) * sign};
    const long long px = 2LL * bx0 + 1, py = 2LL * by0 + 1;
    long long row[3] = {cross(d[1], d[2], px, py) * sign, cross(d[2], d[0], px, py) * sign,
                        cross(d[0], d[1], px, py) * sign};
    const int bias[3] = {isTopLeft(d[1], d[2], clockwise) ? 0 : -1, isTopLeft(d[2], d[0], clockwise) ? 0 : -1,
                         isTopLeft(d[0], d[1], clockwise) ? 0 : -1};
    // SDL keeps these sums in 32-bit integers; past that its pixels are not
    // worth copying.
    const long long s2AreaX = static_cast<long long>(s[2].x) * area, s2AreaY = static_cast<long long>(s[2].y) * area;
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    if (area > kIntMax || s2AreaX > kIntMax || s2AreaY > kIntMax) return false;
    for (int i = 0; i < 3; ++i) {
        long long far = std::abs(row[i]) + std::abs(ex[i]) * (bx1 - bx0) + std::abs(ey[i]) * (by1 - by0);
        if (far > kIntMax) return false;
    }
    const long long su[2] = {s[0].x - s[2].x, s[1].x - s[2].x};
    const long long sv[2] = {s[0].y - s[2].y, s[1].y - s[2].y};

    const bool modulateColour = k0.r != 255 || k1.r != 255 || k2.r != 255 || k0.g != 255 || k1.g != 255 ||
                                k2.g != 255 || k0.b != 255 || k1.b != 255 || k2.b != 255;
    const bool modulateAlpha = k0.a != 255 || k1.a != 255 || k2.a != 255;
    const bool straightCopy = blend == RasterBlend::Copy && heldFormat == dst.format && uniform &&
                              !modulateColour && !modulateAlpha;
    const bool texIsHeld = tex.format == heldFormat;

    for (int y = by0; y < by1; ++y, row[0] += ey[0], row[1] += ey[1], row[2] += ey[2]) {
        int lo = 0, hi = bx1 - bx0 - 1;
        for (int i = 0; i < 3; ++i) narrowSpan(row[i] + bias[i], ex[i], lo, hi);
        if (lo > hi) continue;
        const long long w0 = row[0] + ex[0] * lo, w1 = row[1] + ex[1] * lo, w2 = row[2] + ex[2] * lo;
        SteppedQuotient u, v;
        u.start(w0 * su[0] + w1 * su[1] + s2AreaX, ex[0] * su[0] + ex[1] * su[1], area);
        v.start(w0 * sv[0] + w1 * sv[1] + s2AreaY, ex[0] * sv[0] + ex[1] * sv[1], area);
        SteppedQuotient mr, mg, mb, ma;
        if (!uniform) {
            auto startChannel = [&](SteppedQuotient& q, std::uint8_t a, std::uint8_t b, std::uint8_t cc) {
                q.start(w0 * a + w1 * b + w2 * cc, ex[0] * a + ex[1] * b + ex[2] * cc, area);
            };
            startChannel(mr, k0.r, k1.r, k2.r);
            startChannel(mg, k0.g, k1.g, k2.g);
            startChannel(mb, k0.b, k1.b, k2.b);
            startChannel(ma, k0.a, k1.a, k2.a);
        }
        auto* out = reinterpret_cast<std::uint32_t*>(dst.pixels + static_cast<std::ptrdiff_t>(y) * dst.pitch) +
                    bx0 + lo;
        for (int x = lo; x <= hi; ++x, ++out) {
            const auto* texRow = reinterpret_cast<const std::uint32_t*>(
                tex.pixels + static_cast<std::ptrdiff_t>(v.q) * tex.pitch);
            const std::uint32_t sp = texRow[u.q];
            u.next();
            v.next();
            std::uint32_t sr = channel(sp, tex.rShift), sg = channel(sp, tex.gShift), sb = channel(sp, tex.bShift);
            std::uint32_t sa = tex.hasAlpha ? channel(sp, tex.aShift) : 255u;
            if (straightCopy) {
                *out = texIsHeld ? sp
                                 : (sr << dst.rShift) | (sg << dst.gShift) | (sb << dst.bShift) |
                                       (dst.hasAlpha ? sa << dst.aShift : 0u);
                continue;
            }
            std::uint32_t modR = k0.r, modG = k0.g, modB = k0.b, modA = k0.a;
            if (!uniform) {
                modR = static_cast<std::uint32_t>(mr.q);
                modG = static_cast<std::uint32_t>(mg.q);
                modB = static_cast<std::uint32_t>(mb.q);
                modA = static_cast<std::uint32_t>(ma.q);
                mr.next();
                mg.next();
                mb.next();
                ma.next();
            }
            if (modulateColour) {
                sr = sr * modR / 255u;
                sg = sg * modG / 255u;
                sb = sb * modB / 255u;
            }
            if (modulateAlpha) sa = sa * modA / 255u;
            const std::uint32_t dp = *out;
            std::uint32_t dr = channel(dp, dst.rShift), dg = channel(dp, dst.gShift), db = channel(dp, dst.bShift);
            std::uint32_t da = dst.hasAlpha ? channel(dp, dst.aShift) : 255u;
            if (blend != RasterBlend::Copy && sa < 255u) {
                sr = sr * sa / 255u;
                sg = sg * sa / 255u;
                sb = sb * sa / 255u;
            }
            switch (blend) {
                case RasterBlend::Copy:
                    dr = sr;
                    dg = sg;
                    db = sb;
                    da = sa;
                    break;
                case RasterBlend::Blend:
                    dr = sr + (255u - sa) * dr / 255u;
                    dg = sg + (255u - sa) * dg / 255u;
                    db = sb + (255u - sa) * db / 255u;
                    da = sa + (255u - sa) * da / 255u;
                    break;
                case RasterBlend::Add:
                    dr = std::min(sr + dr, 255u);
                    dg = std::min(sg + dg, 255u);
                    db = std::min(sb + db, 255u);
                    break;
            }
            *out = (dr << dst.rShift) | (dg << dst.gShift) | (db << dst.bShift) |
                   (dst.hasAlpha ? da << dst.aShift : 0u);
        }
    }
    return true;
}

}  // namespace quill
