/*
 * Runs a table of broken or missing assets through the loaders for atlases, textures, sprites,
 * fonts and shapes, and checks that each one fails quietly. A case writes its files into the
 * scene's directory, makes the call and reports whether the outcome was the expected one: usually
 * null, sometimes an object that keeps its valid parts. The loop gives each case its own scene and
 * log capture, requires exactly one log line, and then draws a frame to show that rendering still
 * works.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/draw/DrawNode.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using namespace quill::test;

namespace {
// Leaves the plist and its outer dict open; atlasWith adds the closing tags, so the two must be
// changed together.
const char* kPlistHead = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)";

// Builds a complete atlas from frame entries that are already XML. The names are inserted without
// escaping, so they must not contain characters such as & or <.
std::string atlasWith(const std::string& frames, const std::string& image = "sheet.png") {
    return std::string(kPlistHead) + "<key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>image</key><string>" + image +
           "</string></dict></dict></plist>";
}

// Returns one key and dict pair, so several results can be joined with + and passed to atlasWith
// as they are.
std::string frame(const char* name, int x, int y, int w, int h) {
    return std::string("<key>") + name + "</key><dict><key>x</key><integer>" + std::to_string(x) +
           "</integer><key>y</key><integer>" + std::to_string(y) + "</integer><key>w</key><integer>" +
           std::to_string(w) + "</integer><key>h</key><integer>" + std::to_string(h) + "</integer></dict>";
}
}  // namespace

// Every broken asset a content mistake can produce: one log line, a safe
// default, and the frame after it still draws.
TEST(BrokenAssets, eachLogsOneLineAndLeavesNoObjectOrAnEmptyOne) {
    // The pattern is anchored at the start of the line and lists the prefixes of the subsystems
    // used here. A case whose message starts with a new prefix needs that prefix added.
    auto expect = quill::test::ExpectLog::regex(
        "^(plist|atlas|texture cache|texture|sprite|bitmap font|label|text|char map|draw node|progress "
        "timer): ");
    struct Case {
        const char* name;
        // Writes files into the directory, then makes the call; returns
        // whether the result is the documented "nothing".
        std::function<bool(PixelScene&)> run;
    } cases[] = {
        {"atlas that is not XML",
         [](PixelScene& s) {
             writeText(s.path("a.plist"), "this is not a property list");
             return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile("a.plist");
         }},
        {"atlas without frames",
         [](PixelScene& s) {
             writeSolidPng(s.path("sheet.png"), 8, 8, {255, 0, 0, 255});
             // The image is valid here, so the empty frames dict is the one thing left to complain
             // about.
             writeText(s.path("a.plist"), atlasWith(""));
             return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile("a.plist");
         }},
        {"atlas whose image is missing",
         [](PixelScene& s) {
             writeText(s.path("a.plist"), atlasWith(frame("f.png", 0, 0, 4, 4), "gone.png"));
             // Checks the cache as well as the return value: frames from an atlas that failed must
             // not stay behind under their names.
             return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile("a.plist") &&
                    !SpriteFrameCache::getInstance()->getSpriteFrameByName("f.png");
         }},
        {"atlas frame outside its image (the others load)",
         [](PixelScene& s) {
             writeSolidPng(s.path("sheet.png"), 8, 8, {255, 0, 0, 255});
             // On the 8x8 sheet, bad.png would reach from 6 to 10 and empty.png has a width of 0.
             // Both are refused, yet the loop still allows just one log line for the two together.
             writeText(s.path("a.plist"),
                       atlasWith(frame("good.png", 0, 0, 4, 4) + frame("bad.png", 6, 6, 4, 4) +
                                 frame("empty.png", 0, 0, 0, 4)));
             SpriteFrameCache* c = SpriteFrameCache::getInstance();
             return c->addSpriteFramesWithFile("a.plist") && c->getSpriteFrameByName("good.png") &&
                    !c->getSpriteFrameByName("bad.png") && !c->getSpriteFrameByName("empty.png");
         }},
        {"atlas of a newer format",
         [](PixelScene& s) {
             writeSolidPng(s.path("sheet.png"), 8, 8, {255, 0, 0, 255});
             std::string xml = atlasWith(frame("f.png", 0, 0, 4, 4));
             // Replacing zero characters inserts the text, which puts the format entry in front of
             // the frames. The rest of the atlas is valid, so the number alone has to cause the
             // refusal.
             xml.replace(xml.find("<key>frames"), 0, "<key>format</key><integer>9</integer>");
             writeText(s.path("a.plist"), xml);
             return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile("a.plist");
         }},
        {"missing image file",
         [](PixelScene&) {
             // Also checks that the failed load left no entry in the texture cache under that
             // name.
             return !Sprite::create("nowhere.png") &&
                    !TextureCache::getInstance()->getTextureForKey("nowhere.png");
         }},
        {"image file of garbage bytes",
         [](PixelScene& s) {
             // Starts with the first four bytes of a real PNG signature, so a check of those alone
             // would let it through.
             writeText(s.path("junk.png"), "\x89PNG but not really, just some bytes");
             return !TextureCache::getInstance()->addImage("junk.png");
         }},
        {"image whose header is fine but body is cut off (found at first draw)",
         [](PixelScene& s) {
             writeSolidPng(s.path("whole.png"), 64, 64, {255, 0, 0, 255});
             std::string bytes = FileUtils::getInstance()->getStringFromFile("whole.png");
             // A PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep the full
             // header and stop early in the next chunk. The size 64x64 can still be read, but the
             // pixels can't.
             writeText(s.path("cut.png"), bytes.substr(0, 40));
             Ref<Sprite> sp = Sprite::create("cut.png");
             // Creation has to succeed with the size from the header, since the damage comes to
             // light only when the pixels are needed for drawing.
             if (!sp || sp->getContentSize() != Size{64.f, 64.f}) return false;
             s.scene().addChild(sp);
             s.draw();
             s.draw();  // logged once, not every frame
             return !sp->getTexture()->hasPixels();
         }},
        {"missing frame name",
         [](PixelScene&) { return !Sprite::createWithSpriteFrameName("img/game/qiu999.png"); }},
        {"missing frame name on a live sprite keeps its picture",
         [](PixelScene& s) {
             writeSolidPng(s.path("red.png"), 6, 4, {255, 0, 0, 255});
             Ref<Sprite> sp = Sprite::create("red.png");
             // The return value is not what matters here: the sprite already has a picture, and
             // the failed lookup must not replace or resize it.
             sp->setSpriteFrame("img/game/qiu999.png");
             return sp->getContentSize() == Size{6.f, 4.f};
         }},
        {"missing batch image", [](PixelScene&) { return !SpriteBatchNode::create("nowhere.png"); }},
        {"fnt of garbage",
         [](PixelScene& s) {
             writeText(s.path("bad.fnt"), "\x01\x02 garbage\nchar id=oops\n\n");
             return !Label::createWithBMFont("bad.fnt", "123");
         }},
        {"fnt whose page image is missing",
         [](PixelScene& s) {
             writeText(s.path("f.fnt"),
                       "common lineHeight=10 base=8\npage id=0 file=\"gone.png\"\n"
                       "char id=65 x=0 y=0 width=4 height=4 xadvance=5 page=0\n");
             return !Label::createWithBMFont("f.fnt", "A");
         }},
        {"fnt whose glyphs fall outside the page (the rest load)",
         [](PixelScene& s) {
             // With a page 8 pixels wide, A fits, B would reach from 6 to 10, and C names page 3,
             // which is not declared. That leaves one glyph of three, again with a single log
             // line.
             writeSolidPng(s.path("p.png"), 8, 8, {255, 0, 0, 255});
             writeText(s.path("f.fnt"),
                       "common lineHeight=10 base=8\npage id=0 file=\"p.png\"\n"
                       "char id=65 x=0 y=0 width=4 height=4 xadvance=5 page=0\n"
                       "char id=66 x=6 y=0 width=4 height=4 xadvance=5 page=0\n"
                       "char id=67 x=0 y=0 width=4 height=4 xadvance=5 page=3\n");
             Ref<Label> l = Label::createWithBMFont("f.fnt", "ABC");
             return l && l->getGlyphCount() == 1;
         }},
        {"missing TrueType font",
         [](PixelScene&) { return !Label::createWithTTF("x", "fonts/none.ttf", 20.f); }},
        {"TrueType font file of garbage",
         [](PixelScene& s) {
             writeText(s.path("bad.ttf"), "not a font at all");
             return !Label::createWithTTF("x", "bad.ttf", 20.f);
         }},
        {"missing digit strip",
         [](PixelScene&) { return !Label::createWithCharMap("none.png", 18, 16, '0'); }},
        {"digit cells larger than the strip",
         [](PixelScene& s) {
             // A cell of 18x16 fits the strip's width of 40 but not its height of 10, so both
             // dimensions have to be checked.
             writeSolidPng(s.path("digits.png"), 40, 10, {255, 0, 0, 255});
             return !Label::createWithCharMap("digits.png", 18, 16, '0');
         }},
        {"polygon of two points",
         [](PixelScene& s) {
             Ref<DrawNode> d = DrawNode::create();
             // Two points enclose no area. The node itself is valid and can be added to the scene,
             // but it must stay empty.
             d->drawPolygon({{0.f, 0.f}, {10.f, 10.f}}, {255, 0, 0, 255});
             s.scene().addChild(d);
             return d->isEmpty();
         }},
        {"progress timer without a sprite", [](PixelScene&) { return !ProgressTimer::create(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelScene s;
        // Created after the scene, so anything logged while the scene is set up is not counted
        // against the case.
        LogCapture logs;
        EXPECT_TRUE(c.run(s));
        // Counted before the last draw. Lines logged during run count, so a case that draws twice
        // also proves that its message is not repeated.
        EXPECT_EQ(logs.lines.size(), 1u) << logs.joined();
        s.draw();  // and the next frame is fine
    }
}
