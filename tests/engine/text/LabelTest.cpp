#include <gtest/gtest.h>

#include <filesystem>

#include "engine/text/Label.h"
#include "engine/text/TrueTypeText.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace quill;
using namespace quill::test;

namespace {
// Glyph i of the digit strip is filled with a colour of its own, so a test
// can read which glyph landed where.
Color4B glyphColour(int i) {
    return {static_cast<std::uint8_t>(20 * i + 10), 200, 0, 255};
}

// The strip starts at '.', then '/', then '0'..'9': 12 cells of 18x16.
void writeDigitStrip(const std::string& path) {
    writePng(path, 12 * 18, 16, [](int x, int) { return glyphColour(x / 18); });
}
int cellOf(char c) {
    return c - '.';
}

// A DejaVu face from fonts-dejavu-core, which the build machine image has.
std::string systemFont() {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"})
        if (std::filesystem::exists(p)) return p;
    return "";
}

// Lit pixels (anything but the black clear colour) inside and outside a
// design-space rectangle.
struct Coverage {
    int inside = 0, outside = 0;
    int minX = 1 << 30, maxX = -1;
};
Coverage coverage(PixelScene& s, Rect box) {
    Coverage c;
    Size pix = s.target().getPixelSize();
    for (int y = 0; y < static_cast<int>(pix.height); ++y)
        for (int x = 0; x < static_cast<int>(pix.width); ++x) {
            Color4B p = s.px(x, y);
            if (p.r < 8 && p.g < 8 && p.b < 8) continue;
            Vec2 d{x + 0.5f, pix.height - y - 0.5f};  // 1:1 targets only
            if (box.containsPoint(d)) {
                ++c.inside;
                c.minX = std::min(c.minX, x);
                c.maxX = std::max(c.maxX, x);
            } else {
                ++c.outside;
            }
        }
    return c;
}
}  // namespace

TEST(Label, digitStripLaysOutOneCellPerCharacterAndSkipsUnknownOnes) {
    PixelScene s;
    writeDigitStrip(s.path("digits.png"));
    Ref<Label> score = Label::createWithCharMap("digits.png", 18, 16, '.');
    ASSERT_TRUE(score);
    EXPECT_EQ(score->getKind(), Label::Kind::CharMap);
    score->setString("120");
    EXPECT_EQ(score->getContentSize(), (Size{54.f, 16.f}));
    score->setAnchorPoint({0.f, 0.f});
    score->setPosition(100.f, 100.f);
    s.scene().addChild(score);

    Ref<Label> gaps = Label::createWithCharMap("digits.png", 18, 16, '.');
    gaps->setString("1x2");  // 'x' is not in the strip
    EXPECT_EQ(gaps->getContentSize(), (Size{36.f, 16.f}));
    EXPECT_EQ(gaps->getGlyphCount(), 2);
    s.draw();

    const char* text = "120";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(colourNear(s.at(100.f + 18.f * i + 9.f, 108.f), glyphColour(cellOf(text[i])))) << i;
    EXPECT_TRUE(colourNear(s.at(155.f, 108.f), kClear));  // one past the third glyph
    EXPECT_TRUE(colourNear(s.at(120.f, 117.f), kClear));

    gaps->setString("");
    EXPECT_EQ(gaps->getContentSize(), (Size{0.f, 0.f}));
}

// Glyphs drawn narrower than their cells advance by their inked width plus a
// one-pixel gap, so "21" reads as one number; a clear cell keeps its width.
TEST(Label, digitStripGlyphsAdvanceByTheirInkedWidth) {
    PixelScene s;
    // Cells of 18x16 for '0'..'3': '0' clear, '1' inked in columns 7..10,
    // '2' in columns 3..14, '3' edge to edge.
    const int inked[4][2] = {{-1, -1}, {7, 10}, {3, 14}, {0, 17}};
    writePng(s.path("narrow.png"), 4 * 18, 16, [&](int x, int) {
        const int cell = x / 18, col = x % 18;
        return col >= inked[cell][0] && col <= inked[cell][1] ? glyphColour(cell) : Color4B{0, 0, 0, 0};
    });
    struct Case {
        const char* text;
        float width;
    } cases[] = {{"1", 5}, {"2", 13}, {"21", 18}, {"111", 15}, {"3", 18}, {"0", 18}, {"303", 54}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<Label> l = Label::createWithCharMap("narrow.png", 18, 16, '0');
        ASSERT_TRUE(l);
        l->setString(c.text);
        EXPECT_EQ(l->getContentSize(), (Size{c.width, 16.f}));
    }

    // "21" drawn: the '2' fills x 100..111, one clear column, then the '1'.
    Ref<Label> l = Label::createWithCharMap("narrow.png", 18, 16, '0');
    l->setString("21");
    l->setAnchorPoint({0.f, 0.f});
    l->setPosition(100.f, 100.f);
    s.scene().addChild(l);
    s.draw();
    EXPECT_TRUE(colourNear(s.at(100.5f, 108.f), glyphColour(2)));
    EXPECT_TRUE(colourNear(s.at(111.5f, 108.f), glyphColour(2)));
    EXPECT_TRUE(colourNear(s.at(112.5f, 108.f), kClear));
    EXPECT_TRUE(colourNear(s.at(113.5f, 108.f), glyphColour(1)));
    EXPECT_TRUE(colourNear(s.at(116.5f, 108.f), glyphColour(1)));
    EXPECT_TRUE(colourNear(s.at(117.5f, 108.f), kClear));
}

TEST(Label, bitmapFontPlacesGlyphsByOffsetsKerningAndLines) {
    PixelScene s;
    // Page 32x16: 'A' red 8x10 at (0,0), 'B' green 6x10 at (8,0), ' ' empty.
    writePng(s.path("font.png"), 32, 16, [](int x, int y) {
        if (y < 10 && x < 8) return Color4B{255, 0, 0, 255};
        if (y < 10 && x >= 8 && x < 14) return Color4B{0, 255, 0, 255};
        return Color4B{0, 0, 0, 0};
    });
    writeText(s.path("font.fnt"),
              "info face=\"Test\" size=12 bold=0 italic=0 charset=\"\" unicode=1\n"
              "common lineHeight=14 base=11 scaleW=32 scaleH=16 pages=1 packed=0\n"
              "page id=0 file=\"font.png\"\n"
              "chars count=3\n"
              "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n"
              "char id=66 x=8 y=0 width=6 height=10 xoffset=0 yoffset=2 xadvance=7 page=0 chnl=15\n"
              "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
              "kernings count=1\n"
              "kerning first=65 second=66 amount=-2\n");
    Ref<Label> l = Label::createWithBMFont("font.fnt", "AB?");
    ASSERT_TRUE(l);
    // A advances 10, kerning -2, B advances 7; '?' is not in the font.
    EXPECT_EQ(l->getContentSize(), (Size{15.f, 14.f}));
    l->setAnchorPoint({0.f, 0.f});
    l->setPosition(100.f, 100.f);
    s.scene().addChild(l);

    // Two lines once wrapped: "AB A" no longer fits 20 points.
    Ref<Label> wrapped = Label::createWithBMFont("font.fnt", "AB A", TextHAlignment::Right, 20.f);
    EXPECT_EQ(wrapped->getContentSize(), (Size{20.f, 28.f}));
    wrapped->setAnchorPoint({0.f, 0.f});
    wrapped->setPosition(200.f, 100.f);
    s.scene().addChild(wrapped);
    s.draw();

    // Line top at y 114; A's cell starts 1 right and 2 down: x 101..109, y 102..112.
    EXPECT_TRUE(colourNear(s.at(101.5f, 111.5f), {255, 0, 0, 255}));
    EXPECT_TRUE(colourNear(s.at(100.5f, 111.5f), kClear));
    EXPECT_TRUE(colourNear(s.at(105.f, 112.5f), kClear));
    // B's pen is at 10 - 2 = 8: x 108..114, drawn over A's last column.
    EXPECT_TRUE(colourNear(s.at(108.5f, 105.f), {0, 255, 0, 255}));
    EXPECT_TRUE(colourNear(s.at(113.5f, 105.f), {0, 255, 0, 255}));
    EXPECT_TRUE(colourNear(s.at(114.5f, 105.f), kClear));
    // Right-aligned second line "A" (10 wide) in a 20 box: pen at 210, cell 211..219,
    // on the line whose top is 100 + 14.
    EXPECT_TRUE(colourNear(s.at(215.f, 106.f), {255, 0, 0, 255}));
    EXPECT_TRUE(colourNear(s.at(205.f, 106.f), kClear));
}

TEST(Label, trueTypeTextStaysInItsBoxAndFollowsAlignmentAndWrap) {
    std::string font = systemFont();
    if (font.empty()) GTEST_SKIP() << "no DejaVu font installed (fonts-dejavu-core)";
    PixelScene s;
    Ref<Label> hello = Label::createWithTTF("Hello", font, 24.f);
    ASSERT_TRUE(hello);
    Size natural = hello->getContentSize();
    EXPECT_GT(natural.width, 40.f);
    EXPECT_GT(natural.height, 20.f);
    // DejaVu has no CJK glyphs: they are skipped, not drawn as boxes.
    EXPECT_EQ(Label::createWithTTF("He\xe4\xb8\xadllo", font, 24.f)->getContentSize(), natural);
    hello->setAnchorPoint({0.f, 0.f});  // whole-pixel edges for the coverage count
    hello->setPosition(100.f, 400.f);
    s.scene().addChild(hello);
    s.draw();
    Rect box = hello->getBoundingBox();
    Coverage c = coverage(s, box);
    EXPECT_GT(c.inside, 100);
    EXPECT_EQ(c.outside, 0);

    // Right-aligned in a box four times as wide: every lit pixel in the right part.
    hello->setDimensions(natural.width * 4.f, 0.f);
    hello->setHorizontalAlignment(TextHAlignment::Right);
    EXPECT_EQ(hello->getContentSize().width, natural.width * 4.f);
    s.draw();
    box = hello->getBoundingBox();
    c = coverage(s, box);
    EXPECT_EQ(c.outside, 0);
    EXPECT_GT(c.minX, static_cast<int>(box.getMaxX() - natural.width - 2.f));

    // Wrapping a sentence into a narrow box stacks lines.
    Ref<Label> para = Label::createWithTTF("one two three four five", font, 20.f, Size{90.f, 0.f});
    EXPECT_EQ(para->getContentSize().width, 90.f);
    EXPECT_GT(para->getContentSize().height, 2.f * para->getLineHeight());
}

TEST(Label, settingTheSameStringOrAnEarlierOneRendersNothingNew) {
    std::string font = systemFont();
    if (font.empty()) GTEST_SKIP() << "no DejaVu font installed (fonts-dejavu-core)";
    PixelScene s({480.f, 800.f}, false);
    TrueTypeText::clearCache();
    Ref<Label> l = Label::createWithTTF("Score 10", font, 18.f);
    ASSERT_TRUE(l);
    Size ten = l->getContentSize();
    l->setString("Score 10");
    l->setString("Score 200");
    EXPECT_GT(l->getContentSize().width, ten.width);
    EXPECT_EQ(TrueTypeText::cachedCount(), 2u);
    l->setString("Score 10");  // back to a cached rendering
    EXPECT_EQ(TrueTypeText::cachedCount(), 2u);
    EXPECT_EQ(l->getContentSize(), ten);

    // An outline widens the text by its size on each side.
    l->enableOutline({0, 0, 0, 255}, 2);
    EXPECT_EQ(l->getContentSize().width, ten.width + 4.f);
    EXPECT_EQ(TrueTypeText::cachedCount(), 3u);
}
