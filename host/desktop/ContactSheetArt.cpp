/*
 * Paints the demo's sample art at run time and writes it to a folder as PNG pages and the text
 * files that describe them. ContactSheetArt::paint prepares the folder, finds a font and runs one
 * painter per piece; each builds a small node tree, and paintPng draws it off-screen and saves it.
 * A painter reports only success or failure, and paint turns that into a filled or empty path. The
 * region boxes, cell sizes and file names in the text files must agree with what the painters
 * draw.
 */
#include "host/desktop/ContactSheetArt.h"

#include <cmath>
#include <string>

#include "engine/draw/DrawNode.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/text/Label.h"

namespace featherpop {

namespace {

using quill::Color4B;
using quill::Vec2;

// Draws node into a transparent surface of pixels (one point per pixel, y up
// from the bottom) and saves it.
bool paintPng(quill::Node* node, int width, int height, const std::string& path) {
    quill::Size size{static_cast<float>(width), static_cast<float>(height)};
    quill::OffscreenRenderer target(size);
    if (!target.isValid()) return false;
    target.beginFrame({0, 0, 0, 0}, size);
    node->visit(target, quill::AffineTransform::identity());
    // The frame has to be finished before its pixels are saved.
    target.endFrame();
    return target.saveScreenshot(path);
}

// Gives a path to a font file, or "" when neither place has it; paint then skips the pieces that
// need text.
std::string findFont(const char* name) {
    // The game's own fonts first, then the system's DejaVu, which every
    // Debian desktop has.
    std::string inAssets = quill::FileUtils::getInstance()->fullPathForFilename(std::string("fonts/") + name);
    if (!inAssets.empty()) return inAssets;
    std::string system = std::string("/usr/share/fonts/truetype/dejavu/") + name;
    return quill::FileUtils::getInstance()->isFileExist(system) ? system : std::string();
}

// Concentric discs from a dark rim to a bright middle, with a highlight: a
// ball that reads as round under any tint.
bool paintBall(const std::string& path) {
    auto d = quill::DrawNode::create();
    const Vec2 c{32.f, 32.f};
    // Drawn from largest to smallest, since each disc covers the middle of the one before. The
    // first has radius 30 and grey 120; the last has radius 7.5 and grey 255, shifted 6 left and 6
    // up.
    for (int i = 0; i < 12; ++i) {
        float t = static_cast<float>(i) / 11.f;
        auto v = static_cast<std::uint8_t>(120 + 135 * t);
        d->drawSolidCircle(c + Vec2{-6.f, 6.f} * t, 30.f * (1.f - 0.75f * t), {v, v, v, 255}, 48);
    }
    d->drawSolidCircle(c + Vec2{-10.f, 12.f}, 6.f, {255, 255, 255, 230}, 24);
    return paintPng(d, 64, 64, path);
}

bool paintSpark(const std::string& path) {
    auto d = quill::DrawNode::create();
    // The discs are faint, with alpha from 40 to 70, but they overlap towards the centre, so
    // opacity builds up there and fades to the single outermost disc at the rim. Radii go from 15
    // down to 2.25.
    for (int i = 0; i < 8; ++i) {
        float t = static_cast<float>(i) / 7.f;
        d->drawSolidCircle({16.f, 16.f}, 15.f * (1.f - 0.85f * t),
                           {255, 255, 255, static_cast<std::uint8_t>(40 + 30 * t)}, 32);
    }
    return paintPng(d, 32, 32, path);
}

// Printable ASCII rendered through TrueType into a grid of cells, and the
// .fnt that maps characters to them.
bool paintBitmapFont(const std::string& font, const std::string& folder, const std::string& fntPath) {
    // The 95 characters fill 7 rows of 14, taking 504 by 266 pixels, which fits the page. Rows are
    // 38 apart but cells 34 high, leaving 4 free pixels between them. Larger cells need a larger
    // page.
    constexpr int kCols = 14, kCellW = 36, kCellH = 34, kRowH = 38, kPageW = 512, kPageH = 320;
    auto page = quill::Node::create();
    std::string chars;
    int glyphs = 0;
    float lineHeight = 0.f;
    for (int code = 32; code < 127; ++code) {
        int index = code - 32;
        // 'A' is code 65, so index 33: column 5 and row 2, which puts its cell at x 180, y 76.
        int cx = (index % kCols) * kCellW, cy = (index / kCols) * kRowH;
        std::string text(1, static_cast<char>(code));
        int width = 8;  // a space has no glyph to render
        if (code != ' ') {
            auto label = quill::Label::createWithTTF(text, font, 22.f);
            if (!label) return false;
            label->setTextColor({255, 214, 90, 255});
            label->enableOutline({120, 40, 10, 255}, 2);
            // Anchored by its top left corner, because the .fnt counts y down from the top while
            // nodes count up from the bottom. For 'A' the label goes to y 320 - 76 = 244.
            label->setAnchorPoint({0.f, 1.f});
            label->setPosition(static_cast<float>(cx), static_cast<float>(kPageH - cy));
            page->addChild(label);
            width = static_cast<int>(std::ceil(label->getContentSize().width));
            lineHeight = std::max(lineHeight, label->getContentSize().height);
        }
        // The advance is 3 less than the width, so neighbouring outlined glyphs overlap a little;
        // a space, with width 8, advances 5.
        chars += "char id=" + std::to_string(code) + " x=" + std::to_string(cx) + " y=" + std::to_string(cy) +
                 " width=" + std::to_string(width) + " height=" + std::to_string(kCellH) +
                 " xoffset=0 yoffset=0 xadvance=" + std::to_string(width - 3) + " page=0\n";
        ++glyphs;
    }
    // The page is saved first, so a failure here leaves no new .fnt pointing at it. The .fnt names
    // the page without a folder, so the two files belong side by side.
    if (!paintPng(page, kPageW, kPageH, folder + "bitmap-font.png")) return false;
    int lh = static_cast<int>(std::ceil(lineHeight));
    std::string fnt =
        "info face=\"contact sheet\" size=22\n"
        "common lineHeight=" +
        std::to_string(lh) + " base=" + std::to_string(lh * 3 / 4) + " scaleW=" + std::to_string(kPageW) +
        " scaleH=" + std::to_string(kPageH) +
        " pages=1\npage id=0 file=\"bitmap-font.png\"\nchars count=" + std::to_string(glyphs) + "\n" + chars;
    return quill::FileUtils::getInstance()->writeStringToFile(fnt, fntPath);
}

bool paintDigits(const std::string& font, const std::string& path) {
    // These constants are also what the scene passes when it cuts the strip up, so both sides
    // change together. The strip is 260 by 40, and digit 3 is centred at x 91, y 20.
    constexpr int w = ContactSheetArt::kDigitWidth, h = ContactSheetArt::kDigitHeight;
    auto strip = quill::Node::create();
    for (int i = 0; i < 10; ++i) {
        auto label = quill::Label::createWithTTF(std::string(1, static_cast<char>('0' + i)), font, 30.f);
        if (!label) return false;
        label->setTextColor({120, 230, 255, 255});
        label->enableOutline({10, 40, 90, 255}, 2);
        label->setPosition(w * (i + 0.5f), h * 0.5f);
        strip->addChild(label);
    }
    return paintPng(strip, w * 10, h, path);
}

// A round bird in four pieces on one page: body, wing, eye and beak.
bool paintBird(const std::string& folder, const std::string& atlasPath, const std::string& skeletonPath) {
    auto d = quill::DrawNode::create();
    // Page 128x64, regions measured from the top left as the atlas wants;
    // the DrawNode works y up, so rows flip.
    auto ellipse = [&](Vec2 centre, float rx, float ry, Color4B colour) {
        std::vector<Vec2> pts;
        for (int i = 0; i < 40; ++i) {
            float a = static_cast<float>(i) / 40.f * 6.2831853f;
            pts.push_back(centre + Vec2{rx * std::cos(a), ry * std::sin(a)});
        }
        d->drawPolygon(pts, colour);
    };
    ellipse({32.f, 32.f}, 30.f, 26.f, {70, 130, 220, 255});            // body: 0,6 60x52
    ellipse({36.f, 26.f}, 18.f, 12.f, {210, 230, 250, 255});           // belly
    ellipse({84.f, 50.f}, 18.f, 10.f, {40, 90, 180, 255});             // wing: 66,4 36x20
    d->drawSolidCircle({116.f, 52.f}, 7.f, {255, 255, 255, 255}, 24);  // eye: 109,5 14x14
    d->drawSolidCircle({118.f, 52.f}, 3.5f, {20, 20, 30, 255}, 16);
    d->drawSolidPolygon({{68.f, 8.f}, {68.f, 24.f}, {88.f, 16.f}}, {255, 160, 40, 255});  // beak: 68,40 20x16
    if (!paintPng(d, 128, 64, folder + "bird.png")) return false;

    // Each region is the shape's bounding box with one pixel added on every side, which keeps the
    // edges from being cut. The wing covers 66,4 36x20 and so becomes 65 3 38 22. Moving a shape
    // above means changing its line here.
    const std::string atlas =
        "page: bird.png\n"
        "region body 1 5 62 54\n"
        "region wing 65 3 38 22\n"
        "region eye 108 4 16 16\n"
        "region beak 67 39 22 18\n";
    // The region names must match the atlas, and the names under "flap" must match the parts. The
    // first and last keys of each track are equal, so the animation repeats without a jump.
    const std::string skeleton = R"({
  "format": 1,
  "parts": [
    {"name": "root"},
    {"name": "body", "parent": "root", "image": {"region": "body", "order": 0}},
    {"name": "wing", "parent": "body", "x": -6, "y": 2,
     "image": {"region": "wing", "x": -14, "y": 0, "order": 2}},
    {"name": "eye", "parent": "body", "x": 14, "y": 12, "image": {"region": "eye", "order": 1}},
    {"name": "beak", "parent": "body", "x": 34, "y": 2, "image": {"region": "beak", "order": 1}}
  ],
  "animations": {
    "flap": {
      "parts": {
        "wing": {"rotate": [{"time": 0, "angle": -25, "curve": "easeInOut"},
                            {"time": 0.3, "angle": 35, "curve": "easeInOut"},
                            {"time": 0.6, "angle": -25}]},
        "body": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "easeInOut"},
                               {"time": 0.3, "x": 0, "y": 8, "curve": "easeInOut"},
                               {"time": 0.6, "x": 0, "y": 0}]}
      }
    }
  }
}
)";
    quill::FileUtils* files = quill::FileUtils::getInstance();
    return files->writeStringToFile(atlas, atlasPath) && files->writeStringToFile(skeleton, skeletonPath);
}

}  // namespace

ContactSheetArt ContactSheetArt::paint(const std::string& folderIn) {
    ContactSheetArt art;
    art.folder = folderIn;
    // Names are appended straight to the folder, so it must end in a slash. The empty test comes
    // first because back() on an empty string is undefined.
    if (!art.folder.empty() && art.folder.back() != '/') art.folder.push_back('/');
    if (art.folder.empty() || !quill::FileUtils::getInstance()->createDirectory(art.folder)) {
        quill::log("contact sheet: no folder to paint the art into");
        return art;
    }
    // The painter has already run by the time this is called, as it is evaluated for the ok
    // argument. A slot is filled only on success, so a non-empty path means the file was written.
    auto piece = [&](std::string& slot, const std::string& name, bool ok) {
        if (ok) {
            slot = art.folder + name;
        } else {
            quill::log("contact sheet: could not paint %s", name.c_str());
        }
    };
    piece(art.ball, "ball.png", paintBall(art.folder + "ball.png"));
    piece(art.spark, "spark.png", paintSpark(art.folder + "spark.png"));
    art.font = findFont("DejaVuSans-Bold.ttf");
    if (art.font.empty()) {
        quill::log("contact sheet: no TrueType font found; the labels are left out");
    } else {
        piece(art.fnt, "bitmap-font.fnt",
              paintBitmapFont(art.font, art.folder, art.folder + "bitmap-font.fnt"));
        piece(art.digits, "digits.png", paintDigits(art.font, art.folder + "digits.png"));
    }
    // Painted once for two slots, so the atlas and skeleton paths are either both set or both
    // empty.
    bool bird = paintBird(art.folder, art.folder + "bird.atlas", art.folder + "bird.json");
    piece(art.birdAtlas, "bird.atlas", bird);
    piece(art.birdSkeleton, "bird.json", bird);
    // birdSkeleton needs no test because it follows birdAtlas. A missing font shows up through the
    // empty fnt and digits paths.
    art.complete = !art.ball.empty() && !art.spark.empty() && !art.fnt.empty() && !art.digits.empty() &&
                   !art.birdAtlas.empty();
    return art;
}

}  // namespace featherpop
