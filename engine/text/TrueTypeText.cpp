/*
 * Turns UTF-8 strings into textures through SDL_ttf. A request is first looked up in a bounded
 * cache under a key made from style and text. On a miss, characters the font lacks are dropped,
 * the rest is broken into lines, and each line is rendered white, then tinted and blended onto one
 * canvas as shadow, outline and fill. Open fonts, the font files' bytes and finished textures sit
 * in process-wide tables that have no locks, so calls must not overlap on different threads.
 */
#include "engine/text/TrueTypeText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/text/Utf8.h"

namespace quill {

namespace {

// Enough for every label on a busy screen plus the values a counter flips
// between; each entry is one small texture.
constexpr std::size_t kCacheCapacity = 128;

// The static initialiser runs once, so a failed start is logged once and remembered: later calls
// return false without trying again.
bool ensureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        log("text: cannot start SDL_ttf: %s", TTF_GetError());
        return false;
    }();
    return ok;
}

// Open fonts by "path|size". The table is never deleted, so no destructor runs on it at exit and
// code running that late can still use it.
std::unordered_map<std::string, TTF_Font*>& fonts() {
    static auto* map = new std::unordered_map<std::string, TTF_Font*>();
    return *map;
}

// The font files' bytes, read through FileUtils so a font in the app's
// bundle opens like one in a folder. SDL_ttf reads glyphs from them for as
// long as a font is open, so they stay for the life of the process (a map's
// elements never move).
std::unordered_map<std::string, std::string>& fontFiles() {
    static auto* map = new std::unordered_map<std::string, std::string>();
    return *map;
}

// 4 << 20 is 4,194,304 bytes; a size within this cap fits the int that SDL_RWFromConstMem takes.
constexpr std::size_t kMaxFontBytes = 4u << 20;

// Opens one size of a font. The bytes are read once per path, so a second size of the same file
// reuses them.
TTF_Font* openFontAt(const std::string& path, int size) {
    auto it = fontFiles().find(path);
    if (it == fontFiles().end()) {
        std::string bytes;
        if (!FileUtils::getInstance()->readFileAt(path, bytes, kMaxFontBytes)) {
            // fontFor prints TTF_GetError, which is SDL's error string, so the read error is
            // stored there to reach the log line.
            SDL_SetError("%s", FileUtils::describeReadError(errno));
            return nullptr;
        }
        it = fontFiles().emplace(path, std::move(bytes)).first;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(it->second.data(), static_cast<int>(it->second.size()));
    // The 1 makes SDL_ttf close rw itself, also when opening fails. That frees only the stream;
    // the bytes remain in fontFiles.
    return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
}

// Looks up or opens a font. A failure is not stored, so the next call for that path and size tries
// again; logFailure lets a caller ask without a log line each time.
TTF_Font* fontFor(const std::string& path, int size, bool logFailure) {
    if (!ensureTtf()) return nullptr;
    std::string key = path + "|" + std::to_string(size);
    auto it = fonts().find(key);
    if (it != fonts().end()) return it->second;
    TTF_Font* f = path.empty() ? nullptr : openFontAt(path, size);
    if (!f) {
        if (logFailure)
            log("text: cannot open font %s at size %d: %s", path.empty() ? "(none)" : path.c_str(), size,
                path.empty() ? "no file" : TTF_GetError());
        return nullptr;
    }
    fonts()[key] = f;
    return f;
}

// Least-recently-used store: the list holds the entries in order of use, the index maps each key
// to its list node. Both must hold the same keys.
struct TextCache {
    std::list<std::pair<std::string, Ref<Texture>>> order;  // most recent first
    std::unordered_map<std::string, std::list<std::pair<std::string, Ref<Texture>>>::iterator> index;

    Ref<Texture> get(const std::string& key) {
        auto it = index.find(key);
        if (it == index.end()) return nullptr;
        // splice relinks the node without copying it, so the iterators in the index stay valid.
        order.splice(order.begin(), order, it->second);
        return it->second->second;
    }
    // The key must not be present yet. render calls this only after get missed; a duplicate would
    // leave an older node whose eviction removes the newer one's index entry.
    void put(const std::string& key, Ref<Texture> tex) {
        order.emplace_front(key, std::move(tex));
        index[key] = order.begin();
        while (order.size() > kCacheCapacity) {
            // The index entry goes first because its key is read from the node that pop_back
            // destroys.
            index.erase(order.back().first);
            order.pop_back();
        }
    }
    void clear() {
        index.clear();
        order.clear();
    }
};

TextCache& textCache() {
    static auto* cache = new TextCache();
    return *cache;
}

// Names everything that affects the pixels; a new Style field that does so must be added here, or
// render returns a stale texture. The text goes last, so a '|' in it cannot shift the fields
// before it.
std::string cacheKey(const TrueTypeText::Style& s, const std::string& text) {
    auto c = [](Color4B k) {
        return std::to_string(k.r) + "," + std::to_string(k.g) + "," + std::to_string(k.b) + "," +
               std::to_string(k.a);
    };
    std::string key = s.fontPath + "|" + std::to_string(s.size) + "|" + c(s.color) + "|" +
                      std::to_string(s.wrapWidth) + "|" + std::to_string(static_cast<int>(s.align)) + "|" +
                      std::to_string(s.outline) + "|" + c(s.outlineColor) + "|";
    // Offsets are rounded as in render, so x offsets 2.1 and 2.4 share one entry, both drawn at 2.
    // Without a shadow its settings stay out of the key and changing them still hits.
    if (s.shadow)
        key += std::to_string(std::lround(s.shadowOffset.x)) + "," +
               std::to_string(std::lround(s.shadowOffset.y)) + "," + c(s.shadowColor);
    key += "|";
    key += text;
    return key;
}

// Width in pixels at the font's current outline setting. A measuring failure gives 0, which
// breakLines takes as fitting.
int widthOf(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Chinese, Japanese and Korean text has no spaces; a line may break between
// any two of these characters.
bool breaksAnywhere(std::uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Splits a paragraph into pieces that may end a line: words with their
// trailing spaces, and single CJK characters.
std::vector<std::string> segments(const std::string& para) {
    // "to be" followed by a CJK character and "x" gives "to ", "be", the character, "x". Joined
    // again, the pieces give the paragraph unchanged.
    std::vector<std::string> out;
    std::string cur;
    bool inSpaces = false;
    for (std::size_t i = 0; i < para.size();) {
        std::size_t start = i;
        std::uint32_t cp = utf8::next(para, i);
        std::string ch = para.substr(start, i - start);
        if (breaksAnywhere(cp)) {
            if (!cur.empty()) out.push_back(cur);
            out.push_back(ch);
            cur.clear();
            inSpaces = false;
            continue;
        }
        if (cp == ' ') {
            inSpaces = true;
        } else if (inSpaces) {
            // The first character after a run of spaces closes the piece, so the spaces stay with
            // the word before them.
            out.push_back(cur);
            cur.clear();
            inSpaces = false;
        }
        cur += ch;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Fills lines greedily. There is at least one line in the result, even for empty text, and a final
// '\n' adds an empty one; render relies on this when it computes lines.size() - 1.
std::vector<std::string> breakLines(TTF_Font* f, const std::string& text, int wrap) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (true) {
        std::size_t nl = text.find('\n', from);
        std::string para = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        // Drops the '\r' of a "\r\n" line end.
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (wrap <= 0) {
            lines.push_back(para);
        } else {
            std::string line;
            for (const std::string& seg : segments(para)) {
                std::string trial = line + seg;
                // The whole trial line is measured, since kerning means widths of pieces need not
                // add up. Trailing spaces are not counted, so a word is not pushed down by the
                // space after it.
                if (widthOf(f, rtrim(trial)) <= wrap) {
                    line = trial;
                    continue;
                }
                if (!line.empty()) {
                    lines.push_back(rtrim(line));
                    line.clear();
                }
                if (widthOf(f, rtrim(seg)) <= wrap) {
                    line = seg;
                    continue;
                }
                // A word wider than the box: cut it where it overflows.
                for (std::size_t i = 0; i < seg.size();) {
                    std::size_t start = i;
                    utf8::next(seg, i);
                    std::string ch = seg.substr(start, i - start);
                    // The empty-line test puts at least one character on each line, however narrow
                    // the box. With wrap 50 and characters 20 wide, two fit (40) and the third
                    // (60) starts a new line.
                    if (!line.empty() && widthOf(f, rtrim(line + ch)) > wrap) {
                        lines.push_back(rtrim(line));
                        line.clear();
                    }
                    line += ch;
                }
            }
            // Also runs for an empty paragraph, which keeps blank lines in the text. What is left
            // of a cut word is in line too, so following words could join it.
            lines.push_back(rtrim(line));
        }
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    return lines;
}

// Characters the font has no glyph for are left out, as every label kind
// does, rather than drawn as the font's empty box.
std::string withoutMissingGlyphs(TTF_Font* f, const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        std::uint32_t cp = utf8::next(text, i);
        // Line ends are kept for breakLines, glyph or not. U+FFFD is what utf8::next returns for
        // malformed bytes, so those are dropped even if the font can draw that character.
        if (cp == '\n' || cp == '\r' || (cp != 0xFFFD && TTF_GlyphIsProvided32(f, cp)))
            out.append(text, start, i - start);
    }
    return out;
}

// Straight-alpha "over" of coverage (the alpha of a glyph surface) tinted by
// colour onto an RGBA canvas.
void blendOver(SDL_Surface* canvas, SDL_Surface* glyphs, int x0, int y0, Color4B colour) {
    // glyphs must have 4 bytes per pixel, as renderLine delivers, and canvas must be RGBA32. A
    // null glyph surface draws nothing, and pixels outside the canvas are skipped.
    if (!glyphs) return;
    SDL_LockSurface(glyphs);
    auto* dst = static_cast<Uint8*>(canvas->pixels);
    for (int y = 0; y < glyphs->h; ++y) {
        int cy = y0 + y;
        if (cy < 0 || cy >= canvas->h) continue;
        const auto* row = static_cast<const Uint8*>(glyphs->pixels) + y * glyphs->pitch;
        for (int x = 0; x < glyphs->w; ++x) {
            int cx = x0 + x;
            if (cx < 0 || cx >= canvas->w) continue;
            Uint32 p;
            SDL_memcpy(&p, row + x * 4, 4);
            Uint8 r, g, b, a;
            SDL_GetRGBA(p, glyphs->format, &r, &g, &b, &a);
            float sa = (a / 255.f) * (colour.a / 255.f);
            // Besides saving work, this keeps oa above zero for the division in mix.
            if (sa <= 0.f) continue;
            Uint8* d = dst + cy * canvas->pitch + cx * 4;  // RGBA32: bytes r, g, b, a
            float da = d[3] / 255.f;
            // White at alpha 0.5 over black at alpha 0.5: oa = 0.5 + 0.5 * 0.5 = 0.75, each colour
            // byte becomes 255 * 0.5 / 0.75 = 170, and the alpha byte 191.
            float oa = sa + da * (1.f - sa);
            auto mix = [&](float s, Uint8 dc) {
                return static_cast<Uint8>(std::lround((s * sa + dc * da * (1.f - sa)) / oa));
            };
            d[0] = mix(colour.r, d[0]);
            d[1] = mix(colour.g, d[1]);
            d[2] = mix(colour.b, d[2]);
            d[3] = static_cast<Uint8>(std::lround(oa * 255.f));
        }
    }
    SDL_UnlockSurface(glyphs);
}

// The caller frees the result, which is null for an empty line or a failure. White is enough
// because blendOver reads only the alpha, so one surface serves both shadow and fill.
SDL_Surface* renderLine(TTF_Font* f, const std::string& line) {
    if (line.empty()) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

}  // namespace

bool TrueTypeText::openFont(const std::string& fontPath, int size) {
    return fontFor(fontPath, std::max(1, size), true) != nullptr;
}

int TrueTypeText::lineSkip(const std::string& fontPath, int size) {
    TTF_Font* f = fontFor(fontPath, std::max(1, size), false);
    return f ? TTF_FontLineSkip(f) : 0;
}

Ref<Texture> TrueTypeText::render(const Style& style, const std::string& text) {
    if (text.empty()) return nullptr;
    std::string key = cacheKey(style, text);
    if (Ref<Texture> hit = textCache().get(key)) return hit;
    TTF_Font* f = fontFor(style.fontPath, std::max(1, style.size), true);
    if (!f) return nullptr;
    // The font is shared by all styles of this path and size, and the outline is state on it;
    // measuring and fills need it at 0.
    TTF_SetFontOutline(f, 0);

    std::vector<std::string> lines = breakLines(f, withoutMissingGlyphs(f, text), style.wrapWidth);
    int skip = TTF_FontLineSkip(f), height = TTF_FontHeight(f);
    std::vector<SDL_Surface*> fills;
    int widest = 0;
    for (const std::string& l : lines) {
        // Blank lines push null, which keeps fills and lines matched by index.
        fills.push_back(renderLine(f, l));
        if (fills.back()) widest = std::max(widest, fills.back()->w);
    }
    int contentW = style.wrapWidth > 0 ? std::max(style.wrapWidth, 1) : widest;
    // Three lines with skip 20 and height 18 need 2 * 20 + 18 = 58 pixels.
    int contentH = static_cast<int>(lines.size() - 1) * skip + height;
    int o = std::max(0, style.outline);
    int dx = style.shadow ? static_cast<int>(std::lround(style.shadowOffset.x)) : 0;
    // The offset has y up while surface rows run down, hence the minus: (2, -2) gives dx 2, dy 2.
    int dy = style.shadow ? static_cast<int>(-std::lround(style.shadowOffset.y)) : 0;
    // The outline adds a margin on both sides, the shadow on one: 100x20 with outline 2 and that
    // shadow makes 106x26.
    int w = contentW + 2 * o + std::abs(dx), h = contentH + 2 * o + std::abs(dy);
    if (widest <= 0 || w <= 0 || h <= 0) {
        // SDL_FreeSurface accepts the nulls of blank lines.
        for (SDL_Surface* s : fills) SDL_FreeSurface(s);
        return nullptr;  // only spaces or characters the font lacks
    }

    std::vector<SDL_Surface*> outlines(lines.size(), nullptr);
    if (o > 0) {
        TTF_SetFontOutline(f, o);
        for (std::size_t i = 0; i < lines.size(); ++i) outlines[i] = renderLine(f, lines[i]);
        TTF_SetFontOutline(f, 0);
    }

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) {
        for (SDL_Surface* s : fills) SDL_FreeSurface(s);
        for (SDL_Surface* s : outlines) SDL_FreeSurface(s);
        log("text: cannot make a %dx%d surface: %s", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(canvas, nullptr, 0);
    // A shadow to the left or upwards pushes the text the other way. With o = 1 and dx = -3,
    // originX is 4 and the outline's shadow starts at 4 - 1 - 3 = 0.
    int originX = o + std::max(0, -dx), originY = o + std::max(0, -dy);
    auto lineX = [&](int lw) {
        switch (style.align) {
            case TextHAlignment::Center:
                return (contentW - lw) / 2;
            case TextHAlignment::Right:
                return contentW - lw;
            default:
                return 0;
        }
    };
    // Back to front: shadow, outline, fill.
    for (int layer = 0; layer < 3; ++layer) {
        // Lines are the inner loop so that one line's shadow or outline cannot cover the fill of a
        // neighbour.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SDL_Surface* fill = fills[i];
            if (!fill) continue;
            int x = originX + lineX(fill->w), y = originY + static_cast<int>(i) * skip;
            if (layer == 0 && style.shadow) {
                // An outlined line casts the shadow of its outline, which is o pixels larger on
                // each side; hence the - o.
                if (outlines[i])
                    blendOver(canvas, outlines[i], x - o + dx, y - o + dy, style.shadowColor);
                else
                    blendOver(canvas, fill, x + dx, y + dy, style.shadowColor);
            } else if (layer == 1 && outlines[i]) {
                blendOver(canvas, outlines[i], x - o, y - o, style.outlineColor);
            } else if (layer == 2) {
                blendOver(canvas, fill, x, y, style.color);
            }
        }
    }
    for (SDL_Surface* s : fills) SDL_FreeSurface(s);
    for (SDL_Surface* s : outlines) SDL_FreeSurface(s);

    Ref<Texture> tex = Texture::createWithSurface(canvas, "text:" + text.substr(0, 32));
    // A failed texture is not cached, so the next call renders again.
    if (tex) textCache().put(key, tex);
    return tex;
}

void TrueTypeText::clearCache() {
    textCache().clear();
}

std::size_t TrueTypeText::cachedCount() {
    return textCache().order.size();
}

}  // namespace quill
