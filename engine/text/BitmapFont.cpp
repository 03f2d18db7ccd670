/*
 * Builds fonts whose glyphs are rectangles in page images, either from a text description or by
 * cutting one image into equal cells. A load resolves the path, tries a shared cache and then
 * parses: the lines are gathered first, then checked as a whole, then the pages are opened and the
 * glyphs that lie inside them are kept. The cell route bypasses the cache and narrows each glyph
 * to its ink when pixels are available. Both routes fill the same tables, and layout code relies
 * on a stored glyph having a page that exists.
 */
#include "engine/text/BitmapFont.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace quill {

namespace {

// A font description is a few hundred lines.
constexpr std::size_t kMaxFontBytes = 4u << 20;
// A font with more pages than this is a broken file, not a real font.
constexpr int kMaxPages = 64;

// The columns of a cell that hold any ink, as [first, last]; {-1, -1} for a
// clear cell.
std::pair<int, int> inkedColumns(SDL_Surface* rgba, int x0, int y0, int w, int h) {
    std::pair<int, int> cols{-1, -1};
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // Alpha is the fourth byte of each four-byte pixel, and rows are pitch bytes apart,
            // which can be more than the width needs. The cell must lie inside the surface, since
            // nothing here checks it.
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + (y0 + y) * rgba->pitch;
            if (row[(x0 + x) * 4 + 3] == 0) continue;
            if (cols.first < 0) cols.first = x;
            cols.second = x;
            break;
        }
    }
    return cols;
}

// Narrows a digit-strip cell to the glyph drawn in it, with a clear gap
// that grows with the strip's height, so a narrow '1' between wide digits
// does not read as a space. A cell inked edge to edge keeps its full width.
void fitCellToInk(BitmapFont::Glyph& g, SDL_Surface* rgba) {
    auto [first, last] = inkedColumns(rgba, g.x, g.y, g.width, g.height);
    if (first < 0) return;  // nothing drawn: a space keeps its cell
    const int inked = last - first + 1;
    // A cell 16 wide and 32 high with ink in columns 5 to 8 has inked 4 and gap 2, so it advances
    // by 6, is drawn 1 pixel in, and its x moves right by 5. Ink across all 16 columns gives
    // min(16, 18) = 16 and offset 0.
    const int gap = std::max(1, g.height / 16);
    g.xadvance = std::min(g.width, inked + gap);
    g.xoffset = (g.xadvance - inked) / 2;
    g.x += first;
    g.width = inked;
}

// The map is created on first use and never deleted, so the fonts in it are not released during
// static destruction at exit, when things they depend on may already be gone.
std::unordered_map<std::string, Ref<BitmapFont>>& fontCache() {
    static auto* cache = new std::unordered_map<std::string, Ref<BitmapFont>>();
    return *cache;
}

// One line of the text format: a tag, then key=value pairs; values may be
// quoted and then hold spaces.
struct FntLine {
    std::string tag;
    std::unordered_map<std::string, std::string> values;

    // A missing key, or a value with no number at its start, gives the fallback; "12abc" reads as
    // 12.
    int integer(const char* key, int fallback = 0) const {
        auto it = values.find(key);
        if (it == values.end()) return fallback;
        char* end = nullptr;
        long v = std::strtol(it->second.c_str(), &end, 10);
        if (end == it->second.c_str()) return fallback;
        // The clamp keeps sums such as x + width well inside int when parse compares them with the
        // page size.
        return static_cast<int>(std::max(-1000000L, std::min(1000000L, v)));
    }
    bool has(const char* key) const { return values.count(key) > 0; }
};

// The line page id=0 file="a b.png" gives the tag page, id 0 and file a b.png without its quotes.
// A key with no = is stored with an empty value, a repeated key keeps its last value, and an
// unclosed quote runs to the end of the line. Carriage returns count as space because getline
// leaves them on lines that end in CRLF.
FntLine splitLine(const std::string& line) {
    FntLine out;
    std::size_t i = 0, n = line.size();
    auto skipSpace = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') out.tag.push_back(line[i++]);
    while (i < n) {
        skipSpace();
        std::string key;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            key.push_back(line[i++]);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                ++i;
                while (i < n && line[i] != '"') value.push_back(line[i++]);
                if (i < n) ++i;
            } else {
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                    value.push_back(line[i++]);
            }
        }
        if (!key.empty()) out.values[key] = value;
    }
    return out;
}

// Keeps the trailing slash so a page name can be appended directly; a path without a slash gives
// an empty string.
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The first character fills the high 32 bits, so the pairs (65, 86) and (86, 65) have different
// keys.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t(a) << 32) | b;
}
}  // namespace

Ref<BitmapFont> BitmapFont::load(const std::string& fntFile) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(fntFile);
    if (full.empty()) {
        log("bitmap font: %s not found", fntFile.c_str());
        return nullptr;
    }
    // Keyed by the resolved path, so two names for the same file share one font. Failed parses are
    // not stored, and a later call tries again.
    auto hit = fontCache().find(full);
    if (hit != fontCache().end()) return hit->second;
    Ref<BitmapFont> font = parse(fu->getStringFromFile(full, kMaxFontBytes), full);
    if (font) fontCache()[full] = font;
    return font;
}

Ref<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& fntPath) {
    Ref<BitmapFont> font = makeRef<BitmapFont>();
    bool sawCommon = false;
    std::unordered_map<int, std::string> pageFiles;
    // Glyphs wait here because they can be checked only once the page images are open, which also
    // lets char lines come before page lines.
    std::vector<std::pair<std::uint32_t, Glyph>> glyphs;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        FntLine line = splitLine(raw);
        if (line.tag == "info") {
            font->size_ = std::abs(line.integer("size"));
        } else if (line.tag == "common") {
            sawCommon = true;
            font->lineHeight_ = line.integer("lineHeight");
            font->base_ = line.integer("base");
        } else if (line.tag == "page") {
            int id = line.integer("id", -1);
            auto file = line.values.find("file");
            if (id >= 0 && id < kMaxPages && file != line.values.end() && !file->second.empty())
                pageFiles[id] = file->second;
        } else if (line.tag == "char") {
            int id = line.integer("id", -1);
            if (id < 0) continue;
            Glyph g;
            g.x = line.integer("x");
            g.y = line.integer("y");
            g.width = line.integer("width");
            g.height = line.integer("height");
            g.xoffset = line.integer("xoffset");
            g.yoffset = line.integer("yoffset");
            g.xadvance = line.integer("xadvance");
            g.page = line.integer("page");
            glyphs.emplace_back(static_cast<std::uint32_t>(id), g);
        } else if (line.tag == "kerning") {
            int a = line.integer("first", -1), b = line.integer("second", -1);
            if (a >= 0 && b >= 0)
                font->kerning_[pairKey(std::uint32_t(a), std::uint32_t(b))] = line.integer("amount");
        }
    }
    const char* why = nullptr;
    if (!sawCommon)
        why = "not a bitmap font (no common line)";
    else if (font->lineHeight_ <= 0)
        why = "line height is not positive";
    else if (pageFiles.empty())
        why = "no page image";
    else if (glyphs.empty())
        why = "no characters";
    if (why) {
        log("bitmap font: %s: %s", fntPath.c_str(), why);
        return nullptr;
    }

    int maxId = 0;
    for (const auto& p : pageFiles) maxId = std::max(maxId, p.first);
    // Slots are indexed by page id, so ids 0 and 3 give four slots with 1 and 2 left null. The
    // kMaxPages test above bounds this size.
    font->pages_.resize(static_cast<std::size_t>(maxId) + 1);
    FileUtils* fu = FileUtils::getInstance();
    for (const auto& [id, file] : pageFiles) {
        std::string path = file.front() == '/' ? file : directoryOf(fntPath) + file;
        if (!fu->isFileExist(path)) {
            log("bitmap font: %s: page image %s not found", fntPath.c_str(), path.c_str());
            return nullptr;
        }
        Texture* tex = TextureCache::getInstance()->addImage(path);
        if (!tex) return nullptr;  // the texture cache said why
        font->pages_[static_cast<std::size_t>(id)] = tex;
    }

    int dropped = 0;
    for (const auto& [id, g] : glyphs) {
        Texture* page = font->getPage(g.page);
        // A zero-sized glyph, as a space often is, passes as long as its page exists and its
        // corner lies within it. If an id is repeated, the last entry that fits wins.
        bool fits = page && g.width >= 0 && g.height >= 0 && g.x >= 0 && g.y >= 0 &&
                    g.x + g.width <= page->getPixelsWide() && g.y + g.height <= page->getPixelsHigh();
        if (!fits) {
            ++dropped;
            continue;
        }
        font->glyphs_[id] = g;
    }
    if (dropped) log("bitmap font: %s: dropped %d character(s) outside their page", fntPath.c_str(), dropped);
    // The list was not empty before the loop, so getting here with no glyphs means the dropped
    // line above was logged.
    if (font->glyphs_.empty()) return nullptr;
    return font;
}

Ref<BitmapFont> BitmapFont::createCharMap(Texture* texture, int itemWidth, int itemHeight,
                                          std::uint32_t firstChar) {
    if (!texture || itemWidth <= 0 || itemHeight <= 0 || itemWidth > texture->getPixelsWide() ||
        itemHeight > texture->getPixelsHigh()) {
        log("char map: %dx%d cells do not fit image %s", itemWidth, itemHeight,
            texture ? texture->getPath().c_str() : "(none)");
        return nullptr;
    }
    Ref<BitmapFont> font = makeRef<BitmapFont>();
    font->lineHeight_ = itemHeight;
    font->base_ = itemHeight;
    font->size_ = itemHeight;
    font->pages_.push_back(texture);
    // Partial cells at the right and bottom edges are left out: 100 pixels at 16 per cell give 6
    // columns. The checks above rule out a zero divisor and ensure at least one cell.
    int cols = texture->getPixelsWide() / itemWidth, rows = texture->getPixelsHigh() / itemHeight;
    SDL_Surface* pixels = texture->getSurface();  // null when broken: then every cell is full width
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            Glyph g;
            g.x = c * itemWidth;
            g.y = r * itemHeight;
            g.width = itemWidth;
            g.height = itemHeight;
            g.xadvance = itemWidth;
            if (pixels) fitCellToInk(g, pixels);
            // With firstChar 48 and 5 columns, the cell at row 1, column 2 becomes character 48 +
            // 7 = 55.
            font->glyphs_[firstChar + static_cast<std::uint32_t>(r * cols + c)] = g;
        }
    }
    return font;
}

// Labels keep the fonts they hold through their own references; the next load of a path parses the
// file again.
void BitmapFont::purgeCache() {
    fontCache().clear();
}

// The pointer leads into glyphs_, so it must not outlive the font.
const BitmapFont::Glyph* BitmapFont::getGlyph(std::uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it != glyphs_.end() ? &it->second : nullptr;
}

int BitmapFont::getKerning(std::uint32_t first, std::uint32_t second) const {
    if (kerning_.empty()) return 0;
    auto it = kerning_.find(pairKey(first, second));
    return it != kerning_.end() ? it->second : 0;
}

// Also null for a gap in the page ids, which is how parse drops glyphs that name such a page.
Texture* BitmapFont::getPage(int index) const {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[static_cast<std::size_t>(index)].get();
}

}  // namespace quill
