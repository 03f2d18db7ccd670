#include "engine/render/TriangleRaster.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace quill {

namespace {
// Where an 8-bit channel sits in a 32-bit pixel; -1 when its mask is not one.
int shiftOfByte(Uint32 mask) {
    for (int shift = 0; shift <= 24; shift += 8)
        if (mask == 0xFFu << shift) return shift;
    return -1;
}
}  // namespace

bool PixelPlane::describe(std::uint32_t sdlFormat, void* data, int rowPitch, int w, int h) {
    // Asked for every batch drawn: the masks are worked out from the format
    // number, with no format allocated.
    *this = PixelPlane{};
    int bits = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (!data || w <= 0 || h <= 0 || !SDL_PixelFormatEnumToMasks(sdlFormat, &bits, &r, &g, &b, &a) ||
        SDL_BYTESPERPIXEL(sdlFormat) != 4)
        return false;
    const int rs = shiftOfByte(r), gs = shiftOfByte(g), bs = shiftOfByte(b), as = a ? shiftOfByte(a) : 0;
    if (rs < 0 || gs < 0 || bs < 0 || as < 0) return false;
    pixels = static_cast<std::uint8_t*>(data);
    pitch = rowPitch;
    width = w;
    height = h;
    format = sdlFormat;
    rShift = rs;
    gShift = gs;
    bShift = bs;
    aShift = as;
    hasAlpha = a != 0;
    return true;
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

// floor(n / d) for a fixed d > 0, worked out from a reciprocal and made exact
// by the remainder: a 64-bit division per row of every triangle was most of
// the cost of drawing one.
struct Divisor {
    long long d = 1;
    double inverse = 1.0;

    explicit Divisor(long long divisor = 1) : d(divisor), inverse(1.0 / static_cast<double>(divisor)) {}
    long long floorOf(long long n, long long& remainder) const {
        long long q = static_cast<long long>(static_cast<double>(n) * inverse);
        long long r = n - q * d;
        while (r < 0) {
            --q;
            r += d;
        }
        while (r >= d) {
            ++q;
            r -= d;
        }
        remainder = r;
        return q;
    }
    long long floorOf(long long n) const {
        long long r;
        return floorOf(n, r);
    }
};

// A quotient n / d kept as n steps by a constant, with no division per step:
// exactly what dividing afresh each time gives.
struct SteppedQuotient {
    long long q = 0, r = 0, dq = 0, dr = 0, d = 1;

    void prepare(long long step, const Divisor& divisor) {
        d = divisor.d;
        dq = divisor.floorOf(step, dr);
    }
    void start(long long n, const Divisor& divisor) { q = divisor.floorOf(n, r); }
    // Without a branch: which way the carry goes is as good as random, and a
    // mispredicted branch per pixel costs more than the whole step.
    void next() {
        r += dr;
        const long long carry = r >= d ? 1 : 0;
        q += dq + carry;
        r -= d & -carry;
    }
};

// One edge's limit on a row's covered pixels: the x where base + x * step >= 0.
struct EdgeLimit {
    long long step = 0;
    Divisor across;

    explicit EdgeLimit(long long edgeStep = 0)
        : step(edgeStep),
          across(edgeStep > 0   ? edgeStep
                 : edgeStep < 0 ? -edgeStep
                                : 1) {}
    void narrow(long long base, int& lo, int& hi) const {
        if (step == 0) {
            if (base < 0) hi = -1;
        } else if (step > 0) {
            lo = static_cast<int>(std::max<long long>(lo, -across.floorOf(base)));
        } else {
            hi = static_cast<int>(std::min<long long>(hi, base < 0 ? -1 : across.floorOf(base)));
        }
    }
};

std::uint32_t channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFFu;
}

// A colour's channel by number: red, green, blue, alpha.
std::uint8_t component(const Color4B& c, int ch) {
    return ch == 0 ? c.r : ch == 1 ? c.g : ch == 2 ? c.b : c.a;
}

// Channel positions of a pixel format, copied out of the planes so that the
// compiler need not reload them after every pixel written.
struct Channels {
    int r, g, b, a;
    bool alpha;
};

// Channel positions known only when drawing: any pair of 32-bit formats.
struct AnyFormats {
    Channels from, to;
};

// The pairs the game draws every frame, with shifts the compiler can fold:
// pictures in ARGB into a window's XRGB, or into the off-screen RGBA.
struct ArgbToXrgb {
    static constexpr Channels from{16, 8, 0, 24, true}, to{16, 8, 0, 24, false};
};
struct ArgbToRgba {
    static constexpr Channels from{16, 8, 0, 24, true}, to{0, 8, 16, 24, true};
};

enum class Mode { Raw, Convert, Uniform, Shaded };

// One row's run of covered pixels: texels stepped along by exact quotients,
// blended as SDL's generic blitter does.
struct Span {
    const std::uint8_t* tex = nullptr;
    int texPitch = 0;
    bool modulateColour = false, modulateAlpha = false;
    Color4B colour;
    SteppedQuotient u, v, channels[4];

    template <Mode M, RasterBlend B, class Formats>
    void draw(std::uint32_t* out, int count, const Formats& formats) {
        // Held in locals: the pixel stores may alias the members.
        SteppedQuotient su = u, sv = v;
        SteppedQuotient ch[4];
        if constexpr (M == Mode::Shaded) std::copy(channels, channels + 4, ch);
        const std::uint8_t* const texels = tex;
        const int pitch = texPitch;
        const Channels f = formats.from, t = formats.to;
        const bool modColour = modulateColour, modAlpha = modulateAlpha;
        std::uint32_t modR = colour.r, modG = colour.g, modB = colour.b, modA = colour.a;
        for (int i = 0; i < count; ++i, ++out) {
            const std::uint32_t sp = reinterpret_cast<const std::uint32_t*>(
                texels + static_cast<std::ptrdiff_t>(sv.q) * pitch)[su.q];
            su.next();
            sv.next();
            if constexpr (M == Mode::Raw) {
                *out = sp;
                continue;
            }
            std::uint32_t sr = channel(sp, f.r), sg = channel(sp, f.g), sb = channel(sp, f.b);
            std::uint32_t sa = f.alpha ? channel(sp, f.a) : 255u;
            if constexpr (M == Mode::Convert) {
                *out = (sr << t.r) | (sg << t.g) | (sb << t.b) | (t.alpha ? sa << t.a : 0u);
                continue;
            }
            if constexpr (M == Mode::Shaded) {
                modR = static_cast<std::uint32_t>(ch[0].q);
                modG = static_cast<std::uint32_t>(ch[1].q);
                modB = static_cast<std::uint32_t>(ch[2].q);
                modA = static_cast<std::uint32_t>(ch[3].q);
                for (SteppedQuotient& c : ch) c.next();
            }
            if (modColour) {
                sr = sr * modR / 255u;
                sg = sg * modG / 255u;
                sb = sb * modB / 255u;
            }
            if (modAlpha) sa = sa * modA / 255u;
            if constexpr (B == RasterBlend::Copy) {
                *out = (sr << t.r) | (sg << t.g) | (sb << t.b) | (t.alpha ? sa << t.a : 0u);
                continue;
            }
            // SDL weights only the translucent ones; at 255 it changes nothing,
            // and skipping it would be a branch the picture decides.
            sr = sr * sa / 255u;
            sg = sg * sa / 255u;
            sb = sb * sa / 255u;
            const std::uint32_t dp = *out;
            std::uint32_t dr = channel(dp, t.r), dg = channel(dp, t.g), db = channel(dp, t.b);
            std::uint32_t da = t.alpha ? channel(dp, t.a) : 255u;
            if constexpr (B == RasterBlend::Blend) {
                const std::uint32_t keep = 255u - sa;
                dr = sr + keep * dr / 255u;
                dg = sg + keep * dg / 255u;
                db = sb + keep * db / 255u;
                da = sa + keep * da / 255u;
            } else {
                dr = std::min(sr + dr, 255u);
                dg = std::min(sg + dg, 255u);
                db = std::min(sb + db, 255u);
            }
            *out = (dr << t.r) | (dg << t.g) | (db << t.b) | (t.alpha ? da << t.a : 0u);
        }
    }

    template <Mode M, class Formats>
    void draw(std::uint32_t* out, int count, RasterBlend blend, const Formats& formats) {
        switch (blend) {
            case RasterBlend::Copy:
                draw<M, RasterBlend::Copy>(out, count, formats);
                break;
            case RasterBlend::Blend:
                draw<M, RasterBlend::Blend>(out, count, formats);
                break;
            case RasterBlend::Add:
                draw<M, RasterBlend::Add>(out, count, formats);
                break;
        }
    }

    template <class Formats>
    void draw(std::uint32_t* out, int count, bool straightCopy, bool texIsHeld, bool uniform,
              RasterBlend blend, const Formats& formats) {
        if (straightCopy && texIsHeld)
            draw<Mode::Raw, RasterBlend::Copy>(out, count, formats);
        else if (straightCopy)
            draw<Mode::Convert, RasterBlend::Copy>(out, count, formats);
        else if (uniform)
            draw<Mode::Uniform>(out, count, blend, formats);
        else
            draw<Mode::Shaded>(out, count, blend, formats);
    }
};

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
            std::max({s[0].x, s[1].x, s[2].x}) >= tex.width ||
            std::max({s[0].y, s[1].y, s[2].y}) >= tex.height)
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
    const long long s2AreaX = static_cast<long long>(s[2].x) * area,
                    s2AreaY = static_cast<long long>(s[2].y) * area;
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
    Span span;
    span.tex = tex.pixels;
    span.texPitch = tex.pitch;
    const AnyFormats anyFormats{{tex.rShift, tex.gShift, tex.bShift, tex.aShift, tex.hasAlpha},
                                {dst.rShift, dst.gShift, dst.bShift, dst.aShift, dst.hasAlpha}};
    const bool argbTexture = tex.format == SDL_PIXELFORMAT_ARGB8888;
    const bool toXrgb = argbTexture && dst.format == SDL_PIXELFORMAT_RGB888;
    const bool toRgba = argbTexture && dst.format == SDL_PIXELFORMAT_ABGR8888;
    const bool texIsHeld = tex.format == heldFormat;
    span.modulateColour = modulateColour;
    span.modulateAlpha = modulateAlpha;
    span.colour = k0;
    const long long du = ex[0] * su[0] + ex[1] * su[1], dv = ex[0] * sv[0] + ex[1] * sv[1];
    // A corner-weighted sum of one colour channel: weights w, or the steps of the weights.
    auto weighted = [&](const long long* w, int ch) {
        return w[0] * component(k0, ch) + w[1] * component(k1, ch) + w[2] * component(k2, ch);
    };

    const Divisor byArea(area);
    span.u.prepare(du, byArea);
    span.v.prepare(dv, byArea);
    if (!uniform)
        for (int ch = 0; ch < 4; ++ch) span.channels[ch].prepare(weighted(ex, ch), byArea);
    const EdgeLimit edges[3] = {EdgeLimit(ex[0]), EdgeLimit(ex[1]), EdgeLimit(ex[2])};

    for (int y = by0; y < by1; ++y, row[0] += ey[0], row[1] += ey[1], row[2] += ey[2]) {
        int lo = 0, hi = bx1 - bx0 - 1;
        for (int i = 0; i < 3; ++i) edges[i].narrow(row[i] + bias[i], lo, hi);
        if (lo > hi) continue;
        const long long w[3] = {row[0] + ex[0] * lo, row[1] + ex[1] * lo, row[2] + ex[2] * lo};
        span.u.start(w[0] * su[0] + w[1] * su[1] + s2AreaX, byArea);
        span.v.start(w[0] * sv[0] + w[1] * sv[1] + s2AreaY, byArea);
        if (!uniform)
            for (int ch = 0; ch < 4; ++ch) span.channels[ch].start(weighted(w, ch), byArea);
        auto* out =
            reinterpret_cast<std::uint32_t*>(dst.pixels + static_cast<std::ptrdiff_t>(y) * dst.pitch) + bx0 +
            lo;
        const int count = hi - lo + 1;
        if (toXrgb)
            span.draw(out, count, straightCopy, texIsHeld, uniform, blend, ArgbToXrgb{});
        else if (toRgba)
            span.draw(out, count, straightCopy, texIsHeld, uniform, blend, ArgbToRgba{});
        else
            span.draw(out, count, straightCopy, texIsHeld, uniform, blend, anyFormats);
    }
    return true;
}

}  // namespace quill
