/*
 * Steps sprites through a three-frame animation in ticks of 1/60 s and checks which frame is
 * showing at chosen moments. Flipbook supplies the frames and builds the animations, and its
 * shown() turns the sprite's displayed frame into a number the tests can compare. Between them the
 * tests cover a single play, a two-loop play, an endless repeat and a stop in mid-play, including
 * whether the original frame comes back.
 */
#include <gtest/gtest.h>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/render/Texture.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace quill;
using namespace quill::test;

namespace {
struct Flipbook {
    Ref<Texture> texture = Texture::createSolid(30, 10, {255, 255, 255, 255}, "strip");
    Ref<SpriteFrame> idle = SpriteFrame::create(texture, Rect{0.f, 0.f, 4.f, 4.f});
    Ref<SpriteFrame> f[3] = {SpriteFrame::create(texture, Rect{0.f, 0.f, 10.f, 10.f}),
                             SpriteFrame::create(texture, Rect{10.f, 0.f, 10.f, 10.f}),
                             SpriteFrame::create(texture, Rect{20.f, 0.f, 10.f, 10.f})};
    // Each call builds a new Animation over the same three frames, so setting loops on one leaves
    // the others alone and shown() recognises the frames of them all.
    Ref<Animation> make(bool restore) {
        Ref<Animation> a = Animation::createWithSpriteFrames({f[0], f[1], f[2]}, 0.1);
        a->setRestoreOriginalFrame(restore);
        return a;
    }
    // Gives 0 to 2 for an animation frame, -1 for idle and -2 when the sprite shows none of the
    // four.
    int shown(const Sprite& s) const {
        for (int i = 0; i < 3; ++i)
            if (s.isFrameDisplayed(f[i])) return i;
        return s.isFrameDisplayed(idle) ? -1 : -2;
    }
};
}  // namespace

TEST(Animate, showsEachFrameFromItsStartTimeAndEndsOnTheLastOrTheOriginal) {
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "keep last");
        PixelScene s({480.f, 800.f}, false);
        Flipbook book;
        Ref<Sprite> sp = Sprite::createWithSpriteFrame(book.idle);
        s.scene().addChild(sp);
        Ref<Animate> anim = Animate::create(book.make(restore));
        EXPECT_NEAR(anim->getDuration(), 0.3, 1e-9);
        sp->runAction(anim);

        // Frame n of 1/60 s: frame 1 starts at 0.1 s (frame 6), frame 2 at
        // 0.2 s (frame 12), and the action ends at 0.3 s (frame 18).
        std::vector<int> seen;
        for (int frame = 1; frame <= 19; ++frame) {
            s.harness().runFrames(1);
            seen.push_back(book.shown(*sp));
        }
        // The run of 0 is one shorter than the others because sampling starts after the first
        // tick: ticks 1 to 5 show 0, 6 to 11 show 1 and 12 to 17 show 2.
        std::vector<int> expected = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
        int last = restore ? -1 : 2;
        // Ticks 18 and 19: the one that ends the action and one more, to see that the result
        // stays.
        expected.push_back(last);
        expected.push_back(last);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(sp->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(sp->getContentSize(), restore ? (Size{4.f, 4.f}) : (Size{10.f, 10.f}));
    }
}

TEST(Animate, loopsRepeatsAndEarlyStopsKeepTheirFrames) {
    PixelScene s({480.f, 800.f}, false);
    Flipbook book;
    Ref<Sprite> looped = Sprite::createWithSpriteFrame(book.idle);
    Ref<Sprite> forever = Sprite::createWithSpriteFrame(book.idle);
    Ref<Sprite> stopped = Sprite::createWithSpriteFrame(book.idle);
    for (Sprite* sp : {looped.get(), forever.get(), stopped.get()}) s.scene().addChild(sp);

    Ref<Animation> twice = book.make(false);
    twice->setLoops(2);
    looped->runAction(Animate::create(twice));
    AnimationCache::getInstance()->addAnimation(book.make(false), "flap");
    forever->runAction(
        RepeatForever::create(Animate::create(AnimationCache::getInstance()->getAnimation("flap"))));
    Ref<Animate> early = Animate::create(book.make(true));
    stopped->runAction(early);

    s.harness().runFrames(20);  // 0.333 s: into the second loop, at 0.033 s
    EXPECT_EQ(book.shown(*looped), 0);
    EXPECT_EQ(book.shown(*forever), 0);
    EXPECT_EQ(book.shown(*stopped), -1);  // finished and put the original back
    s.harness().runFrames(6);             // 0.433 s
    EXPECT_EQ(book.shown(*looped), 1);
    EXPECT_EQ(book.shown(*forever), 1);
    s.harness().runFrames(594);  // 620 frames: ten seconds of loops must not drift off the frame grid
    // The two-loop play ended at 0.6 s and keeps its last frame. For the endless one, 34 full
    // loops take 10.2 s.
    EXPECT_EQ(book.shown(*looped), 2);
    EXPECT_EQ(book.shown(*forever), 1);  // 10.333 s is 0.133 s into the 35th loop

    Ref<Animate> again = Animate::create(book.make(true));
    stopped->runAction(again);
    // Seven ticks are 0.117 s, inside frame 1, so the stop comes in mid-play and must still bring
    // idle back.
    s.harness().runFrames(7);
    EXPECT_EQ(book.shown(*stopped), 1);
    stopped->stopAllActions();
    EXPECT_EQ(book.shown(*stopped), -1);

    AnimationCache::getInstance()->removeAnimation("flap");
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("flap"), nullptr);
}
