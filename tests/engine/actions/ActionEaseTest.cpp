#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

Ref<ActionInterval> anyMove() {
    return MoveBy::create(1.0, {100.f, 0.f});
}

enum class Shape { stays, dips, overshoots, both };
enum class Kind { in, out, inOut };

struct EaseCase {
    const char* name;
    std::function<Ref<ActionEase>(Ref<ActionInterval>)> make;
    Kind kind;
    Shape shape;
};

std::vector<EaseCase> allEases() {
    auto rate = [](auto create) {
        return [create](Ref<ActionInterval> a) -> Ref<ActionEase> { return create(a, 2.5); };
    };
    return {
        {"EaseIn", rate(EaseIn::create), Kind::in, Shape::stays},
        {"EaseOut", rate(EaseOut::create), Kind::out, Shape::stays},
        {"EaseInOut", rate(EaseInOut::create), Kind::inOut, Shape::stays},
        {"EaseSineIn", EaseSineIn::create, Kind::in, Shape::stays},
        {"EaseSineOut", EaseSineOut::create, Kind::out, Shape::stays},
        {"EaseSineInOut", EaseSineInOut::create, Kind::inOut, Shape::stays},
        {"EaseExponentialIn", EaseExponentialIn::create, Kind::in, Shape::stays},
        {"EaseExponentialOut", EaseExponentialOut::create, Kind::out, Shape::stays},
        {"EaseExponentialInOut", EaseExponentialInOut::create, Kind::inOut, Shape::stays},
        {"EaseBackIn", EaseBackIn::create, Kind::in, Shape::dips},
        {"EaseBackOut", EaseBackOut::create, Kind::out, Shape::overshoots},
        {"EaseBackInOut", EaseBackInOut::create, Kind::inOut, Shape::both},
        {"EaseBounceIn", EaseBounceIn::create, Kind::in, Shape::stays},
        {"EaseBounceOut", EaseBounceOut::create, Kind::out, Shape::stays},
        {"EaseBounceInOut", EaseBounceInOut::create, Kind::inOut, Shape::stays},
        {"EaseElasticIn", [](Ref<ActionInterval> a) -> Ref<ActionEase> { return EaseElasticIn::create(a); },
         Kind::in, Shape::dips},
        {"EaseElasticOut", [](Ref<ActionInterval> a) -> Ref<ActionEase> { return EaseElasticOut::create(a); },
         Kind::out, Shape::overshoots},
        {"EaseElasticInOut",
         [](Ref<ActionInterval> a) -> Ref<ActionEase> { return EaseElasticInOut::create(a); }, Kind::inOut,
         Shape::both},
    };
}

}  // namespace

// One table over every curve: the properties a player would notice if they broke.
TEST(ActionEaseTest, everyCurveIsPinnedContinuousAndShapedAsItsFamilySays) {
    for (const EaseCase& c : allEases()) {
        SCOPED_TRACE(c.name);
        Ref<ActionEase> e = c.make(anyMove());
        EXPECT_EQ(e->ease(0.0), 0.0);
        EXPECT_EQ(e->ease(1.0), 1.0);
        EXPECT_EQ(e->ease(-0.5), 0.0);
        EXPECT_EQ(e->ease(1.5), 1.0);

        // From the first sample on: a power curve may rise infinitely steeply out of 0.
        const int n = 2000;
        double lo = 0.0, hi = 0.0, biggestJump = 0.0, prev = e->ease(1.0 / n);
        for (int i = 2; i <= n; ++i) {
            double v = e->ease(static_cast<double>(i) / n);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            biggestJump = std::max(biggestJump, std::abs(v - prev));
            prev = v;
        }
        // No step a player would see as a jump, including where in-out halves meet and at the pinned ends.
        EXPECT_LT(biggestJump, 0.02);
        bool dips = lo<-0.01, overshoots = hi> 1.01;
        EXPECT_EQ(dips, c.shape == Shape::dips || c.shape == Shape::both);
        EXPECT_EQ(overshoots, c.shape == Shape::overshoots || c.shape == Shape::both);

        // In is still near the start at a tenth of the time, out is already near
        // the end at nine tenths, in-out is symmetric about the middle.
        if (c.kind == Kind::in) {
            EXPECT_LT(e->ease(0.1), 0.1);
        } else if (c.kind == Kind::out) {
            EXPECT_GT(e->ease(0.9), 0.9);
        } else {
            EXPECT_NEAR(e->ease(0.5), 0.5, 1e-9);
            for (double t : {0.1, 0.23, 0.4}) EXPECT_NEAR(e->ease(t), 1.0 - e->ease(1.0 - t), 1e-9);
        }
    }
    EXPECT_NEAR(EaseIn::create(anyMove(), 2.0)->ease(0.5), 0.25, 1e-12);
}

// Reversing an eased move plays the reversed move under the mirrored curve,
// so the way back looks like the way there filmed backwards.
TEST(ActionEaseTest, aReversedEaseRetracesTheWayThereBackwards) {
    HeadlessHarness h;
    Ref<Scene> scene = Scene::create();
    h.runScene(scene);
    for (const EaseCase& c : allEases()) {
        // t^rate and t^(1/rate) are not mirror images of each other; every other in/out pair is.
        if (std::string(c.name) == "EaseIn" || std::string(c.name) == "EaseOut") continue;
        SCOPED_TRACE(c.name);
        Ref<ActionEase> there = c.make(MoveBy::create(0.5, {100.f, 0.f}));
        Ref<FiniteTimeAction> back = there->reverse();
        ASSERT_TRUE(back);
        Ref<Node> a = Node::create(), b = Node::create();
        scene->addChild(a);
        scene->addChild(b);
        b->setPosition(100.f, 0.f);
        a->runAction(there);
        b->runAction(back);
        std::vector<float> xa, xb;
        for (int f = 0; f < 30; ++f) {
            h.runFrames(1);
            xa.push_back(a->getPositionX());
            xb.push_back(b->getPositionX());
        }
        // The way back at frame k is where the way there was at frame 30 - k.
        for (int f = 0; f + 1 < 29; ++f) EXPECT_NEAR(xb[f], xa[28 - f], 1e-3f) << "frame " << f;
        EXPECT_EQ(xb.back(), 0.f);
    }
}
