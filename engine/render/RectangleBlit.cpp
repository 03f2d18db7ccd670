#include "engine/render/RectangleBlit.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {

namespace {

// x / 255 rounded down, for x up to 255 * 255: the division SDL writes,
// without dividing.
inline std::uint32_t div255(std::uint32_t x) {
    return (x + 1u + (x >> 8)) >> 8;
}

// SDL's generic blit of a tinted, faded or additive ARGB pixel onto an XRGB
// one: the picture's colour and alpha scaled by the tint, the colour weighted
// by its alpha, then blended or added. Its XRGB result leaves the top byte 0.
inline std::uint32_t modulatedPixel(std::uint32_t s, std::uint32_t d, const std::uint32_t mod[4], bool add) {
    const std::uint32_t a = div255((s >> 24) * mod[3]);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        std::uint32_t sc = div255(((s >> shift) & 0xFFu) * mod[shift / 8]);
        sc = div255(sc * a);
        const std::uint32_t dc = (d >> shift) & 0xFFu;
        const std::uint32_t r = add ? std::min(sc + dc, 255u) : sc + div255((255u - a) * dc);
        out |= r << shift;
    }
    return out;
}

void modulatedRow(const std::uint32_t* src, std::uint32_t* dst, int w, Color4B tint, bool add) {
    // Lanes run blue, green, red, alpha, as the bytes of a pixel do.
    const std::uint32_t mod[4] = {tint.b, tint.g, tint.r, tint.a};
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
    const __m128i tints =
        _mm_setr_epi16(static_cast<short>(mod[0]), static_cast<short>(mod[1]), static_cast<short>(mod[2]),
                       static_cast<short>(mod[3]), static_cast<short>(mod[0]), static_cast<short>(mod[1]),
                       static_cast<short>(mod[2]), static_cast<short>(mod[3]));
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    auto divide = [&](__m128i x) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    // Two pixels in 16-bit lanes: tinted, weighted by their alpha, and for a
    // blend the target's share added.
    auto half = [&](__m128i s, __m128i d) {
        s = divide(_mm_mullo_epi16(s, tints));
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        s = divide(_mm_mullo_epi16(s, a));
        if (add) return s;
        return _mm_add_epi16(s, divide(_mm_mullo_epi16(_mm_sub_epi16(full, a), d)));
    };
    for (; i + 4 <= w; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i r = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                     half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        if (add) r = _mm_adds_epu8(r, d);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(r, colourBytes));
    }
#endif
    for (; i < w; ++i) dst[i] = modulatedPixel(src[i], dst[i], mod, add);
}

#if defined(__SSE2__)
// SDL's SIMD blend of a plain ARGB pixel: a clear one leaves the target as it
// was, an opaque one replaces it whole (its alpha byte too), and the rest mix
// every byte in 16 bits as (s * a >> 8) + (d * (255 - a) >> 8), the alpha
// byte taking its own at full weight.
inline std::uint32_t plainPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t weight = shift == 24 ? 255u : a;
        const std::uint32_t r =
            ((((s >> shift) & 0xFFu) * weight) >> 8) + ((((d >> shift) & 0xFFu) * (255u - a)) >> 8);
        out |= r << shift;
    }
    return out;
}

void plainRow(const std::uint32_t* src, std::uint32_t* dst, int w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255), inverse = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    auto half = [&](__m128i s, __m128i d) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i mine = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_or_si128(a, alphaLane)), 8);
        const __m128i theirs = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_xor_si128(a, inverse)), 8);
        return _mm_add_epi16(mine, theirs);
    };
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero), whole = _mm_cmpeq_epi32(a, opaque);
        // No branch on what the picture holds here: clear margins, solid
        // insides and soft edges alternate too often to be guessed.
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(out);
        __m128i r = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                     half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        r = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, whole), r),
                         _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(whole, s)));
        _mm_storeu_si128(out, r);
    }
    for (; i < w; ++i) dst[i] = plainPixel(src[i], dst[i]);
}
#endif

}  // namespace

bool blitRectangle(const PixelPlane& picture, const PixelPlane& target, int sx, int sy, int dx, int dy, int w,
                   int h, Color4B tint, RasterBlend blend) {
    const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const bool copy = blend == RasterBlend::Copy;
    if (copy ? picture.format != target.format || !untinted
             : picture.format != SDL_PIXELFORMAT_ARGB8888 || target.format != SDL_PIXELFORMAT_RGB888)
        return false;
    if (w <= 0 || h <= 0) return true;
    if (sx < 0 || sy < 0 || sx + w > picture.width || sy + h > picture.height || dx < 0 || dy < 0 ||
        dx + w > target.width || dy + h > target.height)
        return false;
    const bool plain = blend == RasterBlend::Blend && untinted;
#if !defined(__SSE2__)
    // Elsewhere SDL blends plain pictures with blitters of its own whose
    // rounding this does not copy.
    if (plain) return false;
#endif
    for (int row = 0; row < h; ++row) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(
                              picture.pixels + static_cast<std::ptrdiff_t>(sy + row) * picture.pitch) +
                          sx;
        auto* dst = reinterpret_cast<std::uint32_t*>(target.pixels +
                                                     static_cast<std::ptrdiff_t>(dy + row) * target.pitch) +
                    dx;
        if (copy) {
            // As SDL copies a picture in the target's own format, but with
            // stores that leave the rows in the cache: SDL's stream past it,
            // so whatever is drawn over a backdrop next read it back from
            // memory.
            std::memcpy(dst, src, 4 * static_cast<std::size_t>(w));
            continue;
        }
#if defined(__SSE2__)
        if (plain) {
            plainRow(src, dst, w);
            continue;
        }
#endif
        modulatedRow(src, dst, w, tint, blend == RasterBlend::Add);
    }
    return true;
}

}  // namespace quill
