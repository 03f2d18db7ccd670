/*
 * Turns a string into textured quads in the node's own space and draws them under the current
 * transform. TrueType text is rendered to one texture and shown as a single quad, while the bitmap
 * and char map kinds place one quad per visible glyph, grouped by font page. Setters store a
 * changed value and call relayout, which throws away the old quads and rebuilds them along with
 * the content size. Drawing only transforms and tints what the last layout left, so any new state
 * that affects positions has to go through relayout.
 */
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Utf8.h"

namespace quill {

namespace {
// These Unicode ranges cover mainly CJK ideographs, kana, Hangul syllables and fullwidth forms,
// which are written without spaces, so a line may end before or after any of them.
bool breaksAnywhere(std::uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Rounds to the nearest whole size and never goes below 1: 23.5 gives 24 and 0.3 gives 1.
int roundedSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

float lineOffset(TextHAlignment a, float boxWidth, float lineWidth) {
    switch (a) {
        case TextHAlignment::Center:
            return (boxWidth - lineWidth) * 0.5f;
        case TextHAlignment::Right:
            return boxWidth - lineWidth;
        default:
            return 0.f;
    }
}

// Top of a block of blockHeight inside a box of boxHeight, y up.
float blockTop(TextVAlignment a, float boxHeight, float blockHeight) {
    // With a box of 100 and a block of 40, the top is at 70 for Center (the block spans 30 to 70),
    // 40 for Bottom and 100 otherwise.
    switch (a) {
        case TextVAlignment::Center:
            return (boxHeight + blockHeight) * 0.5f;
        case TextVAlignment::Bottom:
            return blockHeight;
        default:
            return boxHeight;
    }
}
}  // namespace

// The font is opened once before the label exists, so a font that cannot be used gives null here
// instead of a label that shows nothing.
Ref<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (full.empty()) {
        log("label: font %s not found", fontFile.c_str());
        return nullptr;
    }
    if (!TrueTypeText::openFont(full, roundedSize(fontSize))) return nullptr;  // logged
    Ref<Label> l = makeRef<Label>();
    l->kind_ = Kind::TrueType;
    l->fontSize_ = fontSize;
    l->style_.fontPath = full;
    l->style_.size = roundedSize(fontSize);
    l->dimensions_ = dimensions;
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    l->text_ = text;
    l->relayout();
    return l;
}

Ref<Label> Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                                   float maxLineWidth) {
    Ref<BitmapFont> font = BitmapFont::load(fntFile);
    if (!font) return nullptr;  // logged
    Ref<Label> l = makeRef<Label>();
    l->kind_ = Kind::BitmapFont;
    l->font_ = font;
    l->fontSize_ = static_cast<float>(font->getSize());
    l->hAlign_ = hAlign;
    // A width of 0 means no wrapping, so a negative maxLineWidth is treated as no limit. The
    // height of 0 lets the box follow the text.
    l->dimensions_ = {std::max(0.f, maxLineWidth), 0.f};
    l->text_ = text;
    l->relayout();
    return l;
}

Ref<Label> Label::createWithCharMap(const std::string& imageFile, int itemWidth, int itemHeight,
                                    int startChar) {
    Texture* tex = TextureCache::getInstance()->addImage(imageFile);
    if (!tex) return nullptr;  // logged
    return createWithCharMap(tex, itemWidth, itemHeight, startChar);
}

Ref<Label> Label::createWithCharMap(Texture* texture, int itemWidth, int itemHeight, int startChar) {
    // Checked before the cast below, which would turn -1 into 4294967295.
    if (startChar < 0) {
        log("char map: negative first character %d", startChar);
        return nullptr;
    }
    Ref<BitmapFont> font =
        BitmapFont::createCharMap(texture, itemWidth, itemHeight, static_cast<std::uint32_t>(startChar));
    if (!font) return nullptr;  // logged
    Ref<Label> l = makeRef<Label>();
    l->kind_ = Kind::CharMap;
    l->font_ = font;
    l->fontSize_ = static_cast<float>(itemHeight);
    // No text is given, so there is nothing to lay out yet; a later setString does it.
    return l;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Clamped before the comparison, so a negative size on an unconstrained label counts as no
    // change.
    Size d{std::max(0.f, width), std::max(0.f, height)};
    if (d == dimensions_) return;
    dimensions_ = d;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    relayout();
}

// Sets both before one relayout, where the two separate setters could each trigger their own.
void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::setTextColor(Color4B colour) {
    if (colour == textColor_) return;
    textColor_ = colour;
    // The other kinds multiply textColor_ in when drawing, so their quads stay valid.
    if (kind_ == Kind::TrueType) relayout();  // baked into the rendered text
}

void Label::enableOutline(Color4B colour, int size) {
    if (kind_ != Kind::TrueType) return;
    style_.outline = std::max(0, size);
    style_.outlineColor = colour;
    relayout();
}

void Label::enableShadow(Color4B colour, Vec2 offset) {
    if (kind_ != Kind::TrueType) return;
    style_.shadow = true;
    style_.shadowColor = colour;
    style_.shadowOffset = offset;
    relayout();
}

void Label::disableEffects() {
    if (kind_ != Kind::TrueType) return;
    style_.outline = 0;
    style_.shadow = false;
    relayout();
}

void Label::setFontSize(float size) {
    if (kind_ != Kind::TrueType || size == fontSize_) return;
    // Tried before anything is changed, so on failure fontSize_ and the style still agree with the
    // text on screen.
    if (!TrueTypeText::openFont(style_.fontPath, roundedSize(size))) return;  // logged; keep the old size
    fontSize_ = size;
    style_.size = roundedSize(size);
    relayout();
}

float Label::getLineHeight() const {
    if (kind_ == Kind::TrueType)
        return static_cast<float>(TrueTypeText::lineSkip(style_.fontPath, style_.size));
    return font_ ? static_cast<float>(font_->getLineHeight()) : 0.f;
}

// Each axis is decided alone: dimensions of 200 by 0 around text of 120 by 40 give a box of 200 by
// 40.
Size Label::boxFor(Size natural) const {
    return {dimensions_.width > 0.f ? dimensions_.width : natural.width,
            dimensions_.height > 0.f ? dimensions_.height : natural.height};
}

// Clearing comes first because a layout may stop early, for example when rendering yields no
// texture, and old quads must not remain.
void Label::relayout() {
    batches_.clear();
    glyphCount_ = 0;
    textTexture_ = nullptr;
    if (kind_ == Kind::TrueType)
        layoutTrueType();
    else if (font_)
        layoutBitmap();
}

void Label::addQuad(Batch& b, Rect local, Rect px, Texture* tex) {
    // At least 1, so an image without a size cannot cause a division by zero.
    float tw = std::max(1, tex->getPixelsWide()), th = std::max(1, tex->getPixelsHigh());
    float u0 = px.getMinX() / tw, u1 = px.getMaxX() / tw;
    float v0 = px.getMinY() / th, v1 = px.getMaxY() / th;  // v grows down the image
    int base = static_cast<int>(b.vertices.size());
    Color4B white{255, 255, 255, 255};
    // The top of the image has the smallest v while local y grows upward, so the lower corners
    // take v1 and the upper ones v0. White is a placeholder, since draw writes the real colour.
    b.vertices.push_back({{local.getMinX(), local.getMinY()}, white, {u0, v1}});
    b.vertices.push_back({{local.getMaxX(), local.getMinY()}, white, {u1, v1}});
    b.vertices.push_back({{local.getMaxX(), local.getMaxY()}, white, {u1, v0}});
    b.vertices.push_back({{local.getMinX(), local.getMaxY()}, white, {u0, v0}});
    // Offsetting by base lets many quads share a batch: the second one starts at 4 and uses 4, 5,
    // 6, 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + i);
}

void Label::layoutTrueType() {
    // Works on a copy, so style_ keeps only the font and effects while colour, alignment and wrap
    // width are taken fresh from the label.
    TrueTypeText::Style s = style_;
    s.color = textColor_;
    s.align = hAlign_;
    s.wrapWidth = static_cast<int>(std::lround(dimensions_.width));
    textTexture_ = TrueTypeText::render(s, text_);
    Size natural = textTexture_ ? textTexture_->getContentSize() : Size{};
    Size box = boxFor(natural);
    // Set before the null check so that a label with no rendered text still takes its fixed
    // dimensions.
    setContentSize(box);
    if (!textTexture_) return;
    // Places the rendered block as a whole; the alignment of lines within it was passed to render.
    float x = lineOffset(hAlign_, box.width, natural.width);
    float top = blockTop(vAlign_, box.height, natural.height);
    Batch b;
    b.page = textTexture_.get();
    addQuad(b, Rect{x, top - natural.height, natural.width, natural.height},
            Rect{0.f, 0.f, natural.width, natural.height}, textTexture_.get());
    batches_.push_back(std::move(b));
    glyphCount_ = 1;
}

void Label::layoutBitmap() {
    const BitmapFont& f = *font_;
    float wrap = dimensions_.width;
    std::vector<std::vector<std::uint32_t>> lines;
    // Empty text has no lines and so no height. Any other text starts with one, which keeps
    // lines.back() valid in the loop below.
    if (!text_.empty()) lines.emplace_back();

    // Pen position after the glyphs of a line, kerning included.
    auto measure = [&](const std::vector<std::uint32_t>& line, std::size_t count) {
        int pen = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) pen += f.getKerning(line[i - 1], line[i]);
            // Safe to dereference only because characters without a glyph are never added to a
            // line.
            pen += f.getGlyph(line[i])->xadvance;
        }
        return pen;
    };
    auto trimmed = [](std::vector<std::uint32_t> line) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
    };

    std::size_t lastBreak = 0;  // a line may end before this index (0: nowhere yet)
    for (std::size_t i = 0; i < text_.size();) {
        std::uint32_t cp = utf8::next(text_, i);
        if (cp == '\n') {
            lines.back() = trimmed(lines.back());
            // A newline at the very end still opens a line, so "a" followed by a newline is two
            // lines high.
            lines.emplace_back();
            lastBreak = 0;
            continue;
        }
        const BitmapFont::Glyph* g = f.getGlyph(cp);
        // Skipped before it touches the line, so its neighbours become adjacent and are kerned as
        // a pair.
        if (!g) continue;  // the font lacks it
        std::vector<std::uint32_t>& line = lines.back();
        if (breaksAnywhere(cp) && !line.empty()) lastBreak = line.size();
        // A space never starts a wrap; it may hang past the edge and is trimmed later. The first
        // character of a line is always placed, even when it is wider than the wrap width.
        if (wrap > 0.f && cp != ' ' && !line.empty()) {
            int pen = measure(line, line.size()) + f.getKerning(line.back(), cp);
            // Tests the right edge of the glyph, not its advance. With a wrap of 100, pen 92,
            // xoffset 1 and width 7 the glyph ends at 100 and fits, even if its advance takes the
            // pen further.
            if (static_cast<float>(pen + g->xoffset + g->width) > wrap) {
                std::vector<std::uint32_t> rest;
                // For "ab cd" overflowing at d, lastBreak is 3, so c moves down to join d and "ab"
                // stays. With no break yet, rest is empty and the word is cut just before this
                // character.
                if (lastBreak > 0) {
                    rest.assign(line.begin() + static_cast<std::ptrdiff_t>(lastBreak), line.end());
                    line.resize(lastBreak);
                }
                line = trimmed(line);
                while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
                // This may reallocate lines and leave the reference line dangling, so the code
                // after it goes through lines.back() again.
                lines.push_back(std::move(rest));
                // The old index counted within the previous line, and what was carried over
                // follows its last break, so the new line has none yet.
                lastBreak = 0;
            }
        }
        lines.back().push_back(cp);
        if (cp == ' ' || breaksAnywhere(cp)) lastBreak = lines.back().size();
    }
    // Trailing spaces would otherwise widen a line and push centred or right-aligned text to the
    // left.
    for (auto& l : lines) l = trimmed(l);

    float lineHeight = static_cast<float>(f.getLineHeight());
    float widest = 0.f;
    std::vector<float> widths;
    for (const auto& l : lines) {
        widths.push_back(static_cast<float>(measure(l, l.size())));
        widest = std::max(widest, widths.back());
    }
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    Size box = boxFor({widest, blockHeight});
    setContentSize(box);

    float top = blockTop(vAlign_, box.height, blockHeight);
    // One slot per page lets a glyph's page number index its batch directly; parse has dropped
    // glyphs whose page does not exist.
    batches_.resize(static_cast<std::size_t>(f.getPageCount()));
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& l = lines[li];
        float x0 = lineOffset(hAlign_, box.width, widths[li]);
        // Local y grows upward, so each line sits lower: a top of 60 and a line height of 20 give
        // 60, 40, 20.
        float lineTop = top - lineHeight * static_cast<float>(li);
        int pen = 0;
        for (std::size_t i = 0; i < l.size(); ++i) {
            // Must advance the pen exactly as measure does, or the widths used for alignment would
            // no longer match what is drawn.
            if (i > 0) pen += f.getKerning(l[i - 1], l[i]);
            const BitmapFont::Glyph* g = f.getGlyph(l[i]);
            if (g->width > 0 && g->height > 0) {
                Texture* page = f.getPage(g->page);
                Batch& b = batches_[static_cast<std::size_t>(g->page)];
                b.page = page;
                float left = x0 + static_cast<float>(pen + g->xoffset);
                // yoffset points down, so it is subtracted: a line top of 60, yoffset 3 and height
                // 12 put the glyph between 57 and 45.
                float gTop = lineTop - static_cast<float>(g->yoffset);
                addQuad(b,
                        Rect{left, gTop - static_cast<float>(g->height), static_cast<float>(g->width),
                             static_cast<float>(g->height)},
                        Rect{static_cast<float>(g->x), static_cast<float>(g->y), static_cast<float>(g->width),
                             static_cast<float>(g->height)},
                        page);
            }
            // Glyphs with no area count too and still move the pen, though they add no quad.
            ++glyphCount_;
            pen += g->xadvance;
        }
    }
    // Slots for unused pages never had their page set, so they must go before draw walks the
    // batches.
    batches_.erase(
        std::remove_if(batches_.begin(), batches_.end(), [](const Batch& b) { return b.indices.empty(); }),
        batches_.end());
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (batches_.empty() || getDisplayedOpacity() == 0) return;
    Color3B tint = getDisplayedColor();
    Color4B c{tint, getDisplayedOpacity()};
    if (kind_ != Kind::TrueType) {
        auto mul = [](std::uint8_t a, std::uint8_t b) {
            // Adding 127 rounds to the nearest value: 255 times 128 gives 128, and white leaves
            // the other factor unchanged.
            return static_cast<std::uint8_t>((a * b + 127) / 255);
        };
        c = {mul(c.r, textColor_.r), mul(c.g, textColor_.g), mul(c.b, textColor_.b), mul(c.a, textColor_.a)};
        if (c.a == 0) return;
    }
    for (const Batch& b : batches_) {
        // The stored vertices stay in local space, so a moved or recoloured node needs no new
        // layout. scratch_ is overwritten for each batch, so the renderer must be finished with it
        // when drawTriangles returns.
        scratch_.resize(b.vertices.size());
        for (std::size_t i = 0; i < b.vertices.size(); ++i)
            scratch_[i] = Vertex{nodeToWorld.apply(b.vertices[i].position), c, b.vertices[i].uv};
        renderer.drawTriangles(b.page, scratch_.data(), static_cast<int>(scratch_.size()), b.indices.data(),
                               static_cast<int>(b.indices.size()), blend_);
    }
}

}  // namespace quill
