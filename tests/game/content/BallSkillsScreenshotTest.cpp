// The skill balls and their effects as a player sees them, each caught at
// its peak: the five balls over the pearl ball, the bomb's blast, the row's
// lightning and the rage aura of each bird, drawn off screen and written to
// build/screenshots/<name>.png to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/play/Ball.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace quill;
using namespace quill::test;

// Loads the skeleton and atlas that share a name, starts the animation once on track 0 and hangs
// the result on parent. A skeleton that cannot be loaded fails the test and gives null, so a
// caller that goes on to use the result has to check it.
Ref<SkeletonAnimation> effect(Node* parent, const std::string& name, const char* animation, Vec2 at) {
    Ref<SkeletonAnimation> s =
        SkeletonAnimation::createWithFiles("spine/" + name + ".json", "spine/" + name + ".atlas");
    EXPECT_TRUE(s) << name;
    if (!s) return nullptr;
    EXPECT_TRUE(s->setAnimation(0, animation, false)) << name << " " << animation;
    s->setPosition(at);
    parent->addChild(s);
    return s;
}

struct Shot {
    const char* picture;
    std::function<void(Node&)> build;
    double seconds;  // how far into the animations the picture is taken
};

}  // namespace

TEST(BallSkillScreenshots, eachBallAndEffectIsPhotographedAtItsPeak) {
    const Shot shots[] = {
        {"skill-balls.png",
         [](Node& root) {
             const BALL_TYPE balls[] = {BALL_PIERCE, BALL_BOMB, BALL_SAME_COLOR, BALL_ROW, BALL_RAINBOW};
             // The centres run from x = 80 to x = 400 in steps of 80, which leaves equal margins
             // on a screen 480 wide.
             for (int i = 0; i < 5; ++i) {
                 Ref<Ball> b =
                     Ball::create(nullptr, balls[i], 0, {80.f + 80.f * i, 400.f}, -1, -1, true, false);
                 // A failed ASSERT leaves only this lambda: the remaining balls are not added, but
                 // the picture is still drawn and saved.
                 ASSERT_TRUE(b->getSkillAnimation()) << balls[i];
                 b->setScale(2.f);
                 root.addChild(b);
             }
         },
         0.3},
        {"bomb-blast.png",
         [](Node& root) {
             effect(&root, "baozha", "baozha", {240.f, 400.f});
         },
         0.12},
        {"row-lightning.png",
         [](Node& root) {
             for (int c = 0; c < 12; ++c) {
                 // c % 6 + 1 goes through the types 1 to 6 twice. The centres run from 20 to 460,
                 // so twelve balls 40 apart fill a row 480 wide.
                 Ref<Ball> b = Ball::create(nullptr, static_cast<BALL_TYPE>(c % 6 + 1), 0,
                                            {40.f * c + 20.f, 400.f}, -1, -1, false, false);
                 root.addChild(b);
             }
             effect(&root, "txdian", "animation", {240.f, 400.f});
         },
         0.1},
        {"rage-aura.png",
         [](Node& root) {
             const char* loops[] = {"animation", "animation2", "animation3"};
             // effect() starts the animation for a single run; setting it again on the same track
             // replaces that with a looping one.
             for (int i = 0; i < 3; ++i)
                 if (Ref<SkeletonAnimation> s = effect(&root, "baoqi2", loops[i], {100.f + 140.f * i, 400.f}))
                     s->setAnimation(0, loops[i], true);
         },
         0.3},
    };
    const std::string dir = FEATHERPOP_BINARY_DIR "/screenshots/";
    std::filesystem::create_directories(dir);
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.picture);
        // A new screen for each shot, so no node or animation time carries over. Paths and atlas
        // must be in place before build() asks for pictures.
        PixelScene screen;
        FileUtils::getInstance()->setSearchPaths({FEATHERPOP_BINARY_DIR "/assets/"});
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/texture.plist");
        screen.scene().addChild(LayerColor::create({124, 200, 248, 255}), -10);
        Ref<Node> root = Node::create();
        screen.scene().addChild(root);
        s.build(*root);
        screen.harness().runSeconds(s.seconds);
        screen.harness().runFrames(1);
        screen.draw();
        ASSERT_TRUE(screen.target().saveScreenshot(dir + s.picture));
    }
}
