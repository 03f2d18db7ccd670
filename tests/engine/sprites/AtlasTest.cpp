/*
 * Writes a small atlas image and its plist to disk, loads them through SpriteFrameCache and checks
 * the sprites made from the frames. The tests compare frame data and sizes, colours sampled from
 * drawn scenes, what the frame and texture caches keep, and the number of draw calls. Ownership
 * runs from sprite to frame to texture, which decides what survives a purge. Each test writes the
 * files first, then loads the plist, and only then creates sprites by frame name.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace quill;
using namespace quill::test;

namespace {
const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// Here v grows downwards, so red and green form the top row and blue and white the bottom one.
// With four different colours, a wrong turn or flip shows up in the samples.
Color4B quadrant(int u, int v) {  // the upright 20x10 test picture
    if (v < 5) return u < 10 ? kRed : kGreen;
    return u < 10 ? kBlue : kWhite;
}

// A 64x32 atlas holding the quadrant picture twice, upright at (0,0) and
// stored turned a quarter clockwise at (24,0), plus an 8x8 red square
// trimmed out of a 20x20 picture at (40,0).
void writeAtlas(const std::string& dir) {
    writePng(dir + "img/atlas.png", 64, 32, [](int x, int y) {
        if (x < 20 && y < 10) return quadrant(x, y);
        if (x >= 24 && x < 34 && y < 20) {
            // Turned clockwise: picture (u, v) sits at (24 + 9 - v, u).
            int v = 9 - (x - 24), u = y;
            // The picture's top left corner is stored at (33, 0): v = 9 - 9 = 0 and u = 0 give
            // red. At (24, 0), v = 9 gives blue, the bottom left.
            return quadrant(u, v);
        }
        if (x >= 40 && x < 48 && y < 8) return kRed;
        return Color4B{0, 0, 0, 0};
    });
    // For the turned frame, w and h are the upright size, 20x10, although its block in the image
    // is 10 wide and 20 high. The image name is relative to the plist's folder, so the texture is
    // found under the key img/atlas.png.
    writeText(dir + "img/atlas.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>format</key><integer>1</integer>
  <key>frames</key><dict>
    <key>img/game/plain.png</key><dict>
      <key>x</key><integer>0</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>20</integer><key>h</key><integer>10</integer>
    </dict>
    <key>img/game/turned.png</key><dict>
      <key>x</key><integer>24</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>20</integer><key>h</key><integer>10</integer>
      <key>rotated</key><true/>
    </dict>
    <key>img/game/trimmed.png</key><dict>
      <key>x</key><integer>40</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>8</integer><key>h</key><integer>8</integer>
      <key>offsetX</key><real>4</real><key>offsetY</key><real>-2</real>
      <key>sourceW</key><integer>20</integer><key>sourceH</key><integer>20</integer>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>image</key><string>atlas.png</string>
    <key>width</key><integer>64</integer><key>height</key><integer>32</integer>
  </dict>
</dict></plist>)");
}

// Both atlas files go under img/, so the tests call this before writeAtlas.
void makeImgDir(const PixelScene& s) {
    FileUtils::getInstance()->createDirectory(s.path("img"));
}
}  // namespace

TEST(Atlas, framesComeFromTheDescriptionAndPixelsWaitForTheFirstDraw) {
    PixelScene s({480.f, 800.f}, /*offscreen=*/false);
    makeImgDir(s);
    writeAtlas(s.dir());
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("img/atlas.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("img/atlas.plist"));

    SpriteFrame* turned = cache->getSpriteFrameByName("img/game/turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getRect(), (Rect{24.f, 0.f, 20.f, 10.f}));
    SpriteFrame* trimmed = cache->getSpriteFrameByName("img/game/trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getOriginalSize(), (Size{20.f, 20.f}));
    EXPECT_EQ(trimmed->getOffset(), (Vec2{4.f, -2.f}));

    Ref<Sprite> a = Sprite::createWithSpriteFrameName("img/game/turned.png");
    Ref<Sprite> b = Sprite::createWithSpriteFrameName("img/game/trimmed.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getContentSize(), (Size{20.f, 10.f}));
    EXPECT_EQ(b->getContentSize(), (Size{20.f, 20.f}));  // the untrimmed size
    s.scene().addChild(a);
    s.scene().addChild(b);
    s.harness().runFrames(3);
    EXPECT_FALSE(a->getTexture()->hasPixels());  // the null renderer never needs them
    // The size is available although no pixels have been loaded, and it matches the plist's
    // metadata.
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 64);
    EXPECT_EQ(a->getTexture()->getPixelsHigh(), 32);
}

TEST(Atlas, rotatedTrimmedAndFlippedFramesDrawUpright) {
    // flipX swaps the left and right colours and flipY the top and bottom ones. The turned frame
    // expects the same result as the plain one, so a flip has to act on the upright picture, not
    // on the block as stored.
    struct Case {
        const char* frame;
        bool flipX, flipY;
        Color4B tl, tr, bl, br;  // what lands in each quarter of the sprite
    } cases[] = {
        {"img/game/plain.png", false, false, kRed, kGreen, kBlue, kWhite},
        {"img/game/turned.png", false, false, kRed, kGreen, kBlue, kWhite},
        {"img/game/plain.png", true, false, kGreen, kRed, kWhite, kBlue},
        {"img/game/turned.png", true, false, kGreen, kRed, kWhite, kBlue},
        {"img/game/turned.png", false, true, kBlue, kWhite, kRed, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + (c.flipX ? " flipX" : "") + (c.flipY ? " flipY" : ""));
        PixelScene s;
        makeImgDir(s);
        writeAtlas(s.dir());
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/atlas.plist"));
        Ref<Sprite> sp = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_TRUE(sp);
        sp->setPosition(200.f, 200.f);
        sp->setScale(2.f);  // x 180..220, y 190..210
        sp->setFlippedX(c.flipX);
        sp->setFlippedY(c.flipY);
        s.scene().addChild(sp);
        s.draw();
        // Scaled, each quarter is 20x10, and these four points are the quarter centres. Scene y
        // grows upwards, so 205 is in the top row.
        EXPECT_TRUE(colourNear(s.at(190.f, 205.f), c.tl));
        EXPECT_TRUE(colourNear(s.at(210.f, 205.f), c.tr));
        EXPECT_TRUE(colourNear(s.at(190.f, 195.f), c.bl));
        EXPECT_TRUE(colourNear(s.at(210.f, 195.f), c.br));
        EXPECT_TRUE(colourNear(s.at(177.f, 200.f), kClear));
        EXPECT_TRUE(colourNear(s.at(223.f, 200.f), kClear));
        EXPECT_TRUE(sp->getTexture()->hasPixels());
    }
}

TEST(Atlas, trimmedFrameSitsAtItsOffsetAndMirrorsWithFlip) {
    PixelScene s;
    makeImgDir(s);
    writeAtlas(s.dir());
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/atlas.plist"));
    // Content box 90..110 x 90..110. The 8x8 square sits at (20-8)/2 + 4 = 10
    // from the left and (20-8)/2 - 2 = 4 from the bottom: x 100..108, y 94..102.
    Ref<Sprite> sp = Sprite::createWithSpriteFrameName("img/game/trimmed.png");
    sp->setPosition(100.f, 100.f);
    s.scene().addChild(sp);
    // Flipped, the offset mirrors: x 92..100.
    Ref<Sprite> flipped = Sprite::createWithSpriteFrameName("img/game/trimmed.png");
    flipped->setPosition(100.f, 300.f);
    flipped->setFlippedX(true);
    s.scene().addChild(flipped);
    s.draw();

    EXPECT_TRUE(colourNear(s.at(104.f, 98.f), kRed));
    // A point just inside the lower left corner pins the square's position. The two clear points
    // after it are left of and above the square but still inside the content box, in the
    // trimmed-away border.
    EXPECT_TRUE(colourNear(s.at(101.f, 95.f), kRed));
    EXPECT_TRUE(colourNear(s.at(96.f, 98.f), kClear));
    EXPECT_TRUE(colourNear(s.at(104.f, 104.f), kClear));
    // Mirrored, the gap on the left is 20 - 10 - 8 = 2. If the offset ignored the flip, x 104
    // would be red instead of 96.
    EXPECT_TRUE(colourNear(s.at(96.f, 298.f), kRed));
    EXPECT_TRUE(colourNear(s.at(104.f, 298.f), kClear));
}

TEST(Atlas, removingUnusedFramesAndTexturesKeepsWhatIsHeld) {
    PixelScene s({480.f, 800.f}, false);
    makeImgDir(s);
    writeAtlas(s.dir());
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("img/atlas.plist"));
    ASSERT_TRUE(writeSolidPng(s.path("loose.png"), 4, 4, kRed));
    // The returned texture is not kept, so the test holds no reference to it when unused textures
    // are dropped.
    ASSERT_NE(textures->addImage("loose.png"), nullptr);
    EXPECT_EQ(textures->getTextureCount(), 2u);

    Ref<Sprite> held = Sprite::createWithSpriteFrameName("img/game/plain.png");
    frames->removeUnusedSpriteFrames();
    EXPECT_NE(frames->getSpriteFrameByName("img/game/plain.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("img/game/turned.png"), nullptr);
    EXPECT_FALSE(
        frames->isSpriteFramesWithFileLoaded("img/atlas.plist"));  // partly gone: a reload restores it

    textures->removeUnusedTextures();  // the atlas is held through the frame
    EXPECT_NE(textures->getTextureForKey("img/atlas.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("loose.png"), nullptr);

    ASSERT_TRUE(frames->addSpriteFramesWithFile("img/atlas.plist"));
    EXPECT_NE(frames->getSpriteFrameByName("img/game/turned.png"), nullptr);
    // Removal by file drops the plain frame from the cache even though the sprite still uses it,
    // whereas removeUnusedSpriteFrames spared it.
    frames->removeSpriteFramesFromFile("img/atlas.plist");
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
    EXPECT_EQ(held->getContentSize(), (Size{20.f, 10.f}));  // the sprite keeps its own frame
    // The sprite has to go before the purge: while it lives, its frame keeps the atlas texture in
    // use and the count could not reach zero.
    held = nullptr;
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureCount(), 0u);
}

TEST(Atlas, batchNodeChildrenDrawAsOneCallPerTextureRun) {
    PixelScene s;
    makeImgDir(s);
    writeAtlas(s.dir());
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/atlas.plist"));
    Ref<SpriteBatchNode> batch = SpriteBatchNode::create("img/atlas.png");
    ASSERT_TRUE(batch);
    s.scene().addChild(batch);
    const char* names[] = {"img/game/plain.png", "img/game/turned.png", "img/game/trimmed.png"};
    for (int i = 0; i < 3; ++i) {
        // This local Ref ends with each pass, so the batch has to keep its children alive until
        // the draw.
        Ref<Sprite> sp = Sprite::createWithSpriteFrameName(names[i]);
        sp->setPosition(100.f + 100.f * i, 100.f);
        batch->addChild(sp);
    }
    s.draw();
    EXPECT_EQ(batch->getTexture(), TextureCache::getInstance()->getTextureForKey("img/atlas.png"));
    // The three sprites share the atlas texture, so even with a rotated and a trimmed frame among
    // them they cost one call.
    EXPECT_EQ(s.target().getDrawCallsLastFrame(), 1);
    // Unscaled, the plain sprite covers x 90..110 and y 95..105. The trimmed one has its content
    // box centred on x 300, which puts the square at x 300..308, y 94..102.
    EXPECT_TRUE(colourNear(s.at(95.f, 102.f), kRed));   // plain, top left quarter
    EXPECT_TRUE(colourNear(s.at(195.f, 102.f), kRed));  // turned, top left quarter
    EXPECT_TRUE(colourNear(s.at(304.f, 98.f), kRed));   // trimmed square
}
