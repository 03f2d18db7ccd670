/*
 * Draws shapes and progress timers into an offscreen scene and compares single pixels with the
 * expected colours. Sample points are in scene coordinates with y pointing up, so a shape's own
 * coordinates must be shifted by the position of its node. Most points lie well inside or outside
 * an edge, which keeps the results independent of how edges are smoothed.
 */
#include <gtest/gtest.h>

#include "engine/draw/DrawNode.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/render/Texture.h"
#include "engine/sprites/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace quill;
using namespace quill::test;

TEST(DrawNode, fillsRectanglesConcavePolygonsAndLinesWithAlpha) {
    PixelScene s;
    Ref<DrawNode> d = DrawNode::create();
    // Shifts every shape by 100 both ways: the foot of the L at local (95, 10) is sampled at (195,
    // 110).
    d->setPosition(100.f, 100.f);
    s.scene().addChild(d);
    d->drawSolidRect({0.f, 0.f}, {40.f, 20.f}, {255, 0, 0, 128});  // half red over black
    // An L: a fan from the first corner would cover the notch at (75, 35).
    d->drawSolidPolygon({{100.f, 0.f}, {100.f, 40.f}, {60.f, 40.f}, {60.f, 30.f}, {90.f, 30.f}, {90.f, 0.f}},
                        {0, 255, 0, 255});
    d->drawLine({0.f, 60.f}, {40.f, 60.f}, {0, 0, 255, 255}, 4.f);
    d->drawDot({150.f, 20.f}, 10.f, {255, 255, 255, 255});
    s.draw();

    EXPECT_TRUE(colourNear(s.at(120.f, 110.f), {128, 0, 0, 255}));
    EXPECT_TRUE(colourNear(s.at(195.f, 110.f), {0, 255, 0, 255}));  // the L's foot
    EXPECT_TRUE(colourNear(s.at(175.f, 135.f), {0, 255, 0, 255}));  // its arm
    // This is local (70, 25). A fan from (100, 0) would include the triangle to (60, 40) and (60,
    // 30), which at x = 70 spans y from 22.5 to 30 and so would fill this point.
    EXPECT_TRUE(colourNear(s.at(170.f, 125.f), kClear));            // the notch
    EXPECT_TRUE(colourNear(s.at(120.f, 160.5f), {0, 0, 255, 255}));
    // A width of 4 around y = 160 covers 158 to 162, so 160.5 is inside the line and 163.5 is
    // outside.
    EXPECT_TRUE(colourNear(s.at(120.f, 163.5f), kClear));
    EXPECT_TRUE(colourNear(s.at(250.f, 120.f), {255, 255, 255, 255}));
    // The dot has radius 10 around (250, 120), and this point is 12 away.
    EXPECT_TRUE(colourNear(s.at(250.f, 132.f), kClear));

    d->setOpacity(128);  // the node's opacity scales every shape's alpha
    s.draw();
    EXPECT_TRUE(colourNear(s.at(195.f, 110.f), {0, 128, 0, 255}));
    // The two alphas multiply: 128 * 128 / 255 is about 64 over black.
    EXPECT_TRUE(colourNear(s.at(120.f, 110.f), {64, 0, 0, 255}));

    d->clear();
    s.draw();
    EXPECT_TRUE(d->isEmpty());
    EXPECT_TRUE(colourNear(s.at(195.f, 110.f), kClear));
    // An empty node must not cost a draw call, which the black pixel alone would not show.
    EXPECT_EQ(s.target().getDrawCallsLastFrame(), 0);
}

TEST(ProgressTimer, barsAndSweepsShowTheirShareOfThePicture) {
    struct Case {
        const char* name;
        ProgressTimer::Type type;
        // For bars, the midpoint is the end that stays fixed, so x = 0 fills from the left and x =
        // 1 from the right. A rate of 0 keeps that axis at full size.
        Vec2 midpoint, rate;
        bool reverse;
        // Sweeps start at the top and run clockwise, so 25 lights the top right quarter, or the
        // top left when reversed. At 100 the start and end angles meet, which must not be mistaken
        // for 0.
        float percent;
        // Quarters of the 40x40 picture, as lit (1) or not (0): tl, tr, bl, br.
        int tl, tr, bl, br;
    } cases[] = {
        {"bar from the left", ProgressTimer::Type::Bar, {0.f, 0.f}, {1.f, 0.f}, false, 50.f, 1, 0, 1, 0},
        {"bar from the right", ProgressTimer::Type::Bar, {1.f, 0.f}, {1.f, 0.f}, false, 50.f, 0, 1, 0, 1},
        {"bar from the bottom", ProgressTimer::Type::Bar, {0.f, 0.f}, {0.f, 1.f}, false, 50.f, 0, 0, 1, 1},
        {"quarter sweep", ProgressTimer::Type::Radial, {0.5f, 0.5f}, {1.f, 1.f}, false, 25.f, 0, 1, 0, 0},
        {"three quarters", ProgressTimer::Type::Radial, {0.5f, 0.5f}, {1.f, 1.f}, false, 75.f, 0, 1, 1, 1},
        {"reversed quarter", ProgressTimer::Type::Radial, {0.5f, 0.5f}, {1.f, 1.f}, true, 25.f, 1, 0, 0, 0},
        {"empty", ProgressTimer::Type::Radial, {0.5f, 0.5f}, {1.f, 1.f}, false, 0.f, 0, 0, 0, 0},
        {"full", ProgressTimer::Type::Radial, {0.5f, 0.5f}, {1.f, 1.f}, false, 100.f, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelScene s;
        Ref<Sprite> bar = Sprite::createWithTexture(Texture::createSolid(40, 40, {255, 255, 0, 255}, "bar"));
        Ref<ProgressTimer> p = ProgressTimer::create(bar);
        p->setType(c.type);
        p->setMidpoint(c.midpoint);
        p->setBarChangeRate(c.rate);
        p->setReverseDirection(c.reverse);
        p->setPercentage(c.percent);
        p->setPosition(200.f, 200.f);  // 180..220 both ways
        s.scene().addChild(p);
        s.draw();
        // The picture is yellow, with red at 255 on a dark background, so the halfway threshold
        // tolerates small colour differences.
        auto lit = [&](float x, float y) { return s.at(x, y).r > 128 ? 1 : 0; };
        // Sampled off the diagonals, where a sweep's edges run.
        EXPECT_EQ(lit(190.f, 215.f), c.tl);
        EXPECT_EQ(lit(210.f, 215.f), c.tr);
        EXPECT_EQ(lit(190.f, 185.f), c.bl);
        EXPECT_EQ(lit(210.f, 185.f), c.br);
        // The picture ends at y = 220, so a point at 224 must stay dark in all cases, even the
        // full one.
        EXPECT_EQ(lit(200.f, 224.f), 0);
    }
}
