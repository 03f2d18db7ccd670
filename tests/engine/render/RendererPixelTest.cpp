#include <gtest/gtest.h>

#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using namespace quill::test;

namespace {
const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// 20x10 with a colour per quadrant, so a test can tell which way it was turned.
void writeQuadrants(const std::string& path) {
    writePng(path, 20, 10, [](int x, int y) {
        if (y < 5) return x < 10 ? kRed : kGreen;
        return x < 10 ? kBlue : kWhite;
    });
}
}  // namespace

TEST(RendererPixels, spriteCoversExactlyItsRectangle) {
    PixelScene s;
    ASSERT_TRUE(writeSolidPng(s.path("red.png"), 20, 10, kRed));
    Ref<Sprite> sp = Sprite::create("red.png");
    ASSERT_TRUE(sp);
    sp->setPosition(100.f, 200.f);  // centred: x 90..110, y 195..205
    s.scene().addChild(sp);
    s.draw();

    for (Vec2 in : {Vec2{100.5f, 200.5f}, Vec2{90.5f, 195.5f}, Vec2{109.5f, 204.5f}, Vec2{90.5f, 204.5f}})
        EXPECT_TRUE(colourNear(s.at(in.x, in.y), kRed)) << in.x << "," << in.y;
    for (Vec2 out : {Vec2{89.5f, 200.f}, Vec2{110.5f, 200.f}, Vec2{100.f, 194.5f}, Vec2{100.f, 205.5f}})
        EXPECT_TRUE(colourNear(s.at(out.x, out.y), kClear)) << out.x << "," << out.y;
    // y is up in design space: the sprite's row is 800 - 200 from the top.
    EXPECT_TRUE(colourNear(s.px(100, 600), kRed));
}

TEST(RendererPixels, onlyOpaquePicturesAtFullOpacityReplaceWhatIsUnder) {
    // Over red, a blue picture must show its own transparency and the
    // sprite's opacity: copying instead of blending is only right when
    // neither lets the red through.
    PixelScene s;
    const Color4B halfBlue{0, 0, 255, 128};
    ASSERT_TRUE(writeSolidPng(s.path("opaque.png"), 10, 10, kBlue));
    ASSERT_TRUE(writeSolidPng(s.path("half.png"), 10, 10, halfBlue));
    writePng(s.path("one-clear-pixel.png"), 10, 10, [](int x, int y) {
        return x == 9 && y == 9 ? Color4B{0, 0, 0, 0} : kBlue;
    });
    s.scene().addChild(LayerColor::create(kRed, 480.f, 800.f));
    struct Row {
        const char* file;
        std::uint8_t opacity;
        Vec2 at;
        Color4B expected;
    };
    const Row table[] = {
        {"opaque.png", 255, {20.f, 20.f}, kBlue},
        {"opaque.png", 128, {50.f, 20.f}, {127, 0, 128, 255}},
        {"half.png", 255, {80.f, 20.f}, {127, 0, 128, 255}},
        {"one-clear-pixel.png", 255, {110.f, 20.f}, kBlue},
    };
    for (const Row& row : table) {
        Ref<Sprite> sp = Sprite::create(row.file);
        ASSERT_TRUE(sp) << row.file;
        sp->setPosition(row.at);
        sp->setOpacity(row.opacity);
        s.scene().addChild(sp);
    }
    s.draw();
    for (const Row& row : table)
        EXPECT_TRUE(colourNear(s.at(row.at.x, row.at.y), row.expected, 2))
            << row.file << " at " << int(row.opacity);
    // The clear pixel (the picture's bottom right) still shows red.
    EXPECT_TRUE(colourNear(s.at(114.5f, 15.5f), kRed)) << "one-clear-pixel.png's clear pixel";
}

TEST(RendererPixels, picturesWhollyOutsideTheScreenAreNeitherDrawnNorUploaded) {
    PixelScene s;
    ASSERT_TRUE(writeSolidPng(s.path("red.png"), 20, 20, kRed));
    ASSERT_TRUE(writeSolidPng(s.path("green.png"), 20, 20, kGreen));
    Ref<Sprite> above = Sprite::create("red.png");
    Ref<Sprite> straddling = Sprite::create("green.png");
    ASSERT_TRUE(above && straddling);
    above->setPosition(240.f, 811.f);       // its bottom edge is the screen's top
    straddling->setPosition(240.f, 805.f);  // its lower half shows
    s.scene().addChild(above);
    s.scene().addChild(straddling);
    s.draw();
    EXPECT_EQ(above->getTexture()->getUploadCount(), 0u);
    EXPECT_FALSE(above->getTexture()->hasPixels());
    EXPECT_TRUE(colourNear(s.at(240.f, 797.f), kGreen));
}

TEST(RendererPixels, imageSizesComeFromFileHeadersAndPixelsFromTheFirstDraw) {
    PixelScene s;
    ASSERT_TRUE(writeSolidPng(s.path("wide.png"), 37, 11, kRed));
    SDL_Surface* photo = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(photo, nullptr, SDL_MapRGBA(photo->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SaveJPG(photo, s.path("map.jpg").c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(photo);

    Ref<Sprite> png = Sprite::create("wide.png");
    Ref<Sprite> jpg = Sprite::create("map.jpg");
    ASSERT_TRUE(png && jpg);
    EXPECT_EQ(png->getContentSize(), (Size{37.f, 11.f}));
    EXPECT_EQ(jpg->getContentSize(), (Size{30.f, 20.f}));
    EXPECT_FALSE(png->getTexture()->hasPixels());
    EXPECT_FALSE(jpg->getTexture()->hasPixels());
    EXPECT_EQ(TextureCache::getInstance()->addImage("map.jpg"), jpg->getTexture());  // one texture per file

    png->setPosition(100.f, 100.f);
    jpg->setPosition(200.f, 100.f);
    s.scene().addChild(png);
    s.scene().addChild(jpg);
    s.draw();
    EXPECT_TRUE(jpg->getTexture()->hasPixels());
    EXPECT_TRUE(colourNear(s.at(100.f, 100.f), kRed));
    EXPECT_TRUE(colourNear(s.at(200.f, 100.f), kBlue, 8));  // JPEG is lossy
}

TEST(RendererPixels, rotatedScaledChildOfMovedParentLandsWhereTheTransformsSay) {
    // Half-size target: every design point is half a pixel, so the scale
    // from design space to pixels is exercised too.
    PixelScene s({240.f, 400.f});
    writeQuadrants(s.path("quad.png"));
    Ref<Node> parent = Node::create();
    parent->setPosition(100.f, 200.f);
    s.scene().addChild(parent);
    Ref<Sprite> child = Sprite::create("quad.png");
    ASSERT_TRUE(child);
    child->setAnchorPoint({0.f, 0.f});
    child->setPosition(50.f, 50.f);
    child->setScale(2.f);
    child->setRotation(90.f);  // clockwise
    parent->addChild(child);
    s.draw();
    s.save("rotated.png");

    // Local (x, y) -> parent (50 + 2y, 50 - 2x) -> world (150 + 2y, 250 - 2x):
    // the 20x10 picture covers x 150..170, y 210..250, turned a quarter
    // clockwise, so its top-left (red) is now at the top right.
    struct Probe {
        Vec2 p;
        Color4B c;
    } probes[] = {
        {{167.f, 247.f}, kRed},   {{167.f, 213.f}, kGreen}, {{153.f, 247.f}, kBlue},
        {{153.f, 213.f}, kWhite}, {{146.f, 230.f}, kClear}, {{174.f, 230.f}, kClear},
        {{160.f, 254.f}, kClear}, {{160.f, 206.f}, kClear},
    };
    for (const Probe& pr : probes)
        EXPECT_TRUE(colourNear(s.at(pr.p.x, pr.p.y), pr.c)) << pr.p.x << "," << pr.p.y;
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 50.f, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 10.f, 1e-3f);
}

TEST(RendererPixels, opacityAndColourTintTheTexture) {
    struct Case {
        const char* name;
        Color4B texel;
        std::uint8_t opacity;
        std::uint8_t parentOpacity;  // cascaded
        Color3B colour;
        Color4B expected;  // over opaque black
    } cases[] = {
        {"half opacity halves red", kRed, 128, 255, Color3B::WHITE, {128, 0, 0, 255}},
        {"parent opacity cascades", kRed, 255, 128, Color3B::WHITE, {128, 0, 0, 255}},
        {"colour multiplies white", kWhite, 255, 255, Color3B{0, 0, 255}, kBlue},
        {"texture alpha blends", {255, 0, 0, 128}, 255, 255, Color3B::WHITE, {128, 0, 0, 255}},
        {"opacity and texture alpha multiply", {0, 255, 0, 128}, 128, 255, Color3B::WHITE, {0, 64, 0, 255}},
    };
    for (const Case& c : cases) {
        PixelScene s;
        ASSERT_TRUE(writeSolidPng(s.path("t.png"), 16, 16, c.texel));
        Ref<Node> parent = Node::create();
        parent->setCascadeOpacityEnabled(true);
        parent->setOpacity(c.parentOpacity);
        s.scene().addChild(parent);
        Ref<Sprite> sp = Sprite::create("t.png");
        sp->setPosition(50.f, 50.f);
        sp->setOpacity(c.opacity);
        sp->setColor(c.colour);
        parent->addChild(sp);
        s.draw();
        EXPECT_TRUE(colourNear(s.at(50.5f, 50.5f), c.expected)) << c.name;
    }
}

TEST(RendererPixels, additiveSpritesBrightenWhatIsBehind) {
    PixelScene s;
    Director::getInstance()->setClearColor({128, 128, 128, 255});
    ASSERT_TRUE(writeSolidPng(s.path("glow.png"), 20, 20, {40, 40, 40, 255}));
    // Two additive glows overlapping over x 110..120, and one normal sprite
    // of the same picture, which replaces the grey instead.
    for (float x : {110.f, 120.f}) {
        Ref<Sprite> g = Sprite::create("glow.png");
        g->setBlendMode(BlendMode::Additive);
        g->setPosition(x, 100.f);
        s.scene().addChild(g);
    }
    Ref<Sprite> normal = Sprite::create("glow.png");
    normal->setPosition(300.f, 100.f);
    s.scene().addChild(normal);
    s.draw();

    EXPECT_TRUE(colourNear(s.at(50.f, 100.f), {128, 128, 128, 255}));
    EXPECT_TRUE(colourNear(s.at(105.f, 100.f), {168, 168, 168, 255}));  // one glow
    EXPECT_TRUE(colourNear(s.at(115.f, 100.f), {208, 208, 208, 255}));  // both
    EXPECT_TRUE(colourNear(s.at(125.f, 100.f), {168, 168, 168, 255}));
    EXPECT_TRUE(colourNear(s.at(300.f, 100.f), {40, 40, 40, 255}));
}

TEST(RendererPixels, invisibleNodesAndTheirChildrenDrawNothing) {
    PixelScene s;
    ASSERT_TRUE(writeSolidPng(s.path("red.png"), 10, 10, kRed));
    auto spriteAt = [&](Node* parent, float x) {
        Ref<Sprite> sp = Sprite::create("red.png");
        sp->setPosition(x, 100.f);
        parent->addChild(sp);
        return sp;
    };
    Ref<Sprite> hiddenParent = spriteAt(&s.scene(), 50.f);
    hiddenParent->setVisible(false);
    Ref<Sprite> childOfHidden = spriteAt(hiddenParent, 50.f);  // at x 100 in the world
    Ref<Sprite> shown = spriteAt(&s.scene(), 200.f);
    Ref<Sprite> hiddenChild = spriteAt(shown, 100.f);  // at x 295
    hiddenChild->setVisible(false);
    Ref<Sprite> transparent = spriteAt(&s.scene(), 400.f);
    transparent->setOpacity(0);
    s.draw();

    EXPECT_TRUE(colourNear(s.at(50.f, 100.f), kClear));
    EXPECT_TRUE(colourNear(s.at(100.f, 100.f), kClear));
    EXPECT_TRUE(colourNear(s.at(200.f, 100.f), kRed));
    EXPECT_TRUE(colourNear(s.at(295.f, 100.f), kClear));
    EXPECT_TRUE(colourNear(s.at(400.f, 100.f), kClear));
}

TEST(RendererPixels, drawOrderFollowsTheSceneGraphAndMergingKeepsIt) {
    PixelScene s;
    ASSERT_TRUE(writeSolidPng(s.path("red.png"), 20, 20, kRed));
    ASSERT_TRUE(writeSolidPng(s.path("blue.png"), 20, 20, kBlue));
    Ref<Sprite> parent = Sprite::create("red.png");
    parent->setPosition(100.f, 100.f);
    s.scene().addChild(parent);
    Ref<Sprite> below = Sprite::create("blue.png");  // z < 0: drawn before its parent
    below->setPosition(20.f, 10.f);
    parent->addChild(below, -1);
    Ref<Sprite> above = Sprite::create("blue.png");
    above->setPosition(0.f, 10.f);
    parent->addChild(above, 1);
    // red, blue, red across one row: consecutive draws of one texture merge,
    // different ones must not be reordered by it.
    Ref<Sprite> late = Sprite::create("red.png");
    late->setPosition(100.f, 108.f);
    s.scene().addChild(late, 5);
    s.draw();

    EXPECT_TRUE(colourNear(s.at(107.f, 95.f), kRed));   // parent over the z<0 child
    EXPECT_TRUE(colourNear(s.at(115.f, 95.f), kBlue));  // the z<0 child where the parent is not
    EXPECT_TRUE(colourNear(s.at(91.f, 95.f), kBlue));   // z>0 child over its parent
    EXPECT_TRUE(colourNear(s.at(95.f, 105.f), kRed));   // the last node over everything
    EXPECT_EQ(s.target().getDrawCallsLastFrame(), 4);   // blue, red, blue, red
}

TEST(RendererPixels, malformedGeometryIsDroppedWithOneLine) {
    quill::test::ExpectLog expect("out of range of");
    PixelScene s;
    LogCapture logs;
    Vertex v[3] = {{{10.f, 10.f}, kRed, {}}, {{50.f, 10.f}, kRed, {}}, {{10.f, 50.f}, kRed, {}}};
    const int bad[3] = {0, 1, 7};
    Renderer& r = s.target();
    r.beginFrame(kClear, {480.f, 800.f});
    r.drawTriangles(nullptr, v, 3, bad, 3, BlendMode::Normal);
    r.drawTriangles(nullptr, v, 3, bad, 3, BlendMode::Normal);
    r.drawTriangles(nullptr, v, 3, bad, 2, BlendMode::Normal);  // not even a triangle
    r.endFrame();
    EXPECT_EQ(logs.lines.size(), 1u) << logs.joined();
    EXPECT_TRUE(colourNear(s.at(15.f, 15.f), kClear));
}

TEST(RendererPixels, textureOutlivesTheRendererThatUploadedIt) {
    // A renderer going away must take its SDL textures with it; the next one
    // (often at the same address) has to upload afresh.
    Ref<Texture> tex = Texture::createSolid(8, 8, kGreen, "green");
    Vertex v[4] = {{{0.f, 0.f}, kWhite, {0.f, 1.f}},
                   {{8.f, 0.f}, kWhite, {1.f, 1.f}},
                   {{8.f, 8.f}, kWhite, {1.f, 0.f}},
                   {{0.f, 8.f}, kWhite, {0.f, 0.f}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (int round = 0; round < 3; ++round) {
        OffscreenRenderer r(16, 16);
        ASSERT_TRUE(r.isValid());
        r.beginFrame(kClear, {16.f, 16.f});
        r.drawTriangles(tex, v, 4, idx, 6, BlendMode::Normal);
        r.endFrame();
        EXPECT_TRUE(colourNear(r.readPixel(3, 12), kGreen)) << "round " << round;
        EXPECT_TRUE(colourNear(r.readPixel(12, 3), kClear)) << "round " << round;
        EXPECT_EQ(tex->getUploadCount(), 1u);
    }
    EXPECT_EQ(tex->getUploadCount(), 0u);
}

TEST(RendererPixels, screenshotsOfWindowAndOffscreenTargetsHoldTheLastFrame) {
    // Said only on a machine without a GPU driver.
    auto software = quill::test::ExpectLog::allowed("no accelerated renderer");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 60, 100, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        PixelScene s({60.f, 100.f});
        Ref<LayerColor> bar = LayerColor::create({255, 0, 0, 255}, 480.f, 200.f);
        s.scene().addChild(bar);  // the bottom quarter of the screen
        s.draw();

        // The software renderer draws into the window's own surface, the
        // accelerated one into a frame texture: both must keep the frame.
        for (SdlRenderer::Kind kind : {SdlRenderer::Kind::Accelerated, SdlRenderer::Kind::Software}) {
            SCOPED_TRACE(kind == SdlRenderer::Kind::Software ? "software" : "accelerated");
            SdlRenderer windowTarget(window, kind, false);
            ASSERT_TRUE(windowTarget.isValid());
            EXPECT_EQ(windowTarget.getPixelSize(), (Size{60.f, 100.f}));
            windowTarget.beginFrame({0, 0, 255, 255}, Director::getInstance()->getVisibleSize());
            s.scene().visit(windowTarget, AffineTransform::identity());
            windowTarget.endFrame();

            ASSERT_TRUE(s.target().saveScreenshot(s.path("off.png")));
            ASSERT_TRUE(windowTarget.saveScreenshot(s.path("win.png")));
            for (const char* name : {"off.png", "win.png"}) {
                SDL_Surface* loaded = IMG_Load(s.path(name).c_str());
                ASSERT_NE(loaded, nullptr) << name;
                SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(loaded);
                ASSERT_NE(shot, nullptr) << name;
                EXPECT_EQ(shot->w, 60);
                EXPECT_EQ(shot->h, 100);
                auto pixel = [&](int x, int y) {
                    const Uint8* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
                    return Color4B{p[0], p[1], p[2], p[3]};
                };
                EXPECT_TRUE(colourNear(pixel(30, 90), kRed)) << name;
                Color4B top = std::string(name) == "win.png" ? kBlue : kClear;
                EXPECT_TRUE(colourNear(pixel(30, 40), top)) << name;
                SDL_FreeSurface(shot);
            }
        }
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}
