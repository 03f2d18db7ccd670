// The built particle effects, run by the real engine and drawn off-screen:
// bursts are over before the game takes their node back, the fog stays on
// its ball for good, the trail draws an unbroken tail behind a ball flying
// at shot speed, and every effect shows at a third of a second and at one
// second.
//
// With FEATHERPOP_SHEETS_DIR set, one sheet per effect is written there: the
// effect a third of a second after it started (left) and one second after
// (right), over the sky of play, with the ball it belongs to when the ball
// atlas is built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "tests/support/HeadlessHarness.h"

namespace {

using namespace quill;

constexpr double kFrame = 1.0 / 60.0;
const Color4B kSky{124, 200, 248, 255};  // the sky of play behind the board

// The engine headless over the built asset root, drawing into an off-screen
// surface at one pixel per design point, with the sky of play behind.
class Stage {
public:
    Stage(int width, int height) : width_(width), height_(height) {
        HeadlessHarness::Options o;
        o.pixels = {float(width), float(height)};
        auto target = std::make_unique<OffscreenRenderer>(o.pixels);
        target_ = target.get();
        o.renderer = std::move(target);
        harness_ = std::make_unique<HeadlessHarness>(std::move(o));
        Director::getInstance()->setDesignResolutionSize({float(width), float(height)});
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({FEATHERPOP_BINARY_DIR "/assets/"});
        srand48(20260101);  // the game seeds the generator; a seeded run replays
        scene_ = Scene::create();
        scene_->addChild(LayerColor::create(kSky, float(width), float(height)));
        harness_->runScene(scene_);
    }
    ~Stage() {
        scene_ = nullptr;
        harness_.reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Scene& scene() { return *scene_; }
    void frame() { harness_->runFrames(1); }
    void frames(double seconds) {
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) frame();
    }
    bool save(const std::string& path) { return target_->saveScreenshot(path); }

    // Pixels that differ visibly from the sky inside a rectangle (image
    // coordinates: y down), with their bounding box.
    struct Ink {
        int count = 0, x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    };
    Ink ink(int left, int top, int w, int h) {
        Ink k;
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x)
                if (differs(x, y)) {
                    ++k.count;
                    k.x0 = std::min(k.x0, x), k.y0 = std::min(k.y0, y), k.x1 = std::max(k.x1, x),
                    k.y1 = std::max(k.y1, y);
                }
        return k;
    }
    // Against the sky, or against the picture kept by keepBaseline (the
    // scene before the effects were added).
    bool differs(int x, int y) {
        Color4B c = target_->readPixel(x, y);
        Color4B b =
            baseline_.empty() ? kSky : baseline_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
        return std::abs(c.r - b.r) + std::abs(c.g - b.g) + std::abs(c.b - b.b) > 24;
    }
    void keepBaseline() {
        baseline_.clear();
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) baseline_.push_back(target_->readPixel(x, y));
    }
    int width() const { return width_; }

private:
    int width_, height_;
    std::unique_ptr<HeadlessHarness> harness_;
    OffscreenRenderer* target_ = nullptr;
    std::vector<std::string> savedPaths_;
    std::vector<Color4B> baseline_;
    Ref<Scene> scene_;
};

Ref<ParticleSystem> load(const std::string& plist) {
    Ref<ParticleSystem> fx = ParticleSystem::create(plist);
    EXPECT_TRUE(fx) << plist << " does not load";
    return fx;
}

// A ball of the play atlas when it is built (null otherwise): the company an
// effect keeps on the board, so a sheet shows it at its real scale.
Ref<Sprite> ballSprite(const std::string& frame = "img/game/qiu004.png") {
    if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/texture.plist") ||
        !SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        return nullptr;
    Ref<Sprite> s = Sprite::createWithSpriteFrameName(frame);
    s->setScale(0.94f);
    return s;
}

// The flying ball: 1300 points per second, reflected by the walls of its
// lane like a shot by the walls of the board.
struct Flight {
    float left, right;  // the lane's walls
    Vec2 start;
    float degrees;
    Vec2 at(double t) const {
        const double speed = 1300.0, r = 10.0;
        double a = degrees * M_PI / 180.0;
        double x = start.x + speed * std::cos(a) * t, y = start.y + speed * std::sin(a) * t;
        double lo = left + r, span = (right - r) - lo;
        double u = std::fmod(x - lo, 2 * span);
        if (u < 0) u += 2 * span;
        x = lo + (u <= span ? u : 2 * span - u);
        return {float(x), float(y)};
    }
};

// --- the rules of play ------------------------------------------------------------------

// The burst records are lent for one second before play takes them back,
// the ice effect is removed after one, and play leaves for the next scene a
// second after the heart bursts. Stars of the win dialog stay on their
// holder, so they must end by themselves too.
TEST(ParticleSheets, oneShotEffectsAreOverBeforeTheirNodeGoes) {
    struct Case {
        const char* plist;
        double lentFor;
    };
    const Case cases[] = {{"particles/hqiubao001.plist", 1.0},
                          {"particles/hqiubao002.plist", 1.0},
                          {"particles/bing002.plist", 1.0},
                          {"particles/core001.plist", 1.0},
                          {"particles/stars003.plist", 1.5}};
    Stage stage(64, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plist);
        Ref<ParticleSystem> fx = load(c.plist);
        ASSERT_TRUE(fx);
        stage.scene().addChild(fx);
        stage.frames(c.lentFor);
        EXPECT_FALSE(fx->isActive()) << "still emitting";
        EXPECT_EQ(fx->getParticleCount(), 0) << "particles still out when the node goes";
        fx->removeFromParent();
    }
}

// The fog lives as long as its cover: it never runs dry, and it stays over
// its own ball: it never reaches the centre of a neighbour, 40 points away.
TEST(ParticleSheets, fogKeepsDriftingOverItsBallOnly) {
    Stage stage(160, 160);
    Ref<ParticleSystem> fx = load("particles/miwu002.plist");
    ASSERT_TRUE(fx);
    fx->setPosition(80, 80);
    stage.scene().addChild(fx);
    for (int second = 1; second <= 6; ++second) {
        stage.frames(1.0);
        SCOPED_TRACE(testing::Message() << "after " << second << " s");
        EXPECT_TRUE(fx->isActive());
        EXPECT_GT(fx->getParticleCount(), 0);
        Stage::Ink k = stage.ink(0, 0, 160, 160);
        ASSERT_GT(k.count, 0);
        EXPECT_GE(k.x0, 80 - 40);
        EXPECT_LE(k.x1, 80 + 40);
        EXPECT_GE(k.y0, 80 - 40);
        EXPECT_LE(k.y1, 80 + 40);
    }
}

// Behind a ball at shot speed the trail is one unbroken tail from the ball
// back along its path: a comet, not a row of dots. It fades within a few
// ball widths of a fifth of a second of flight, so it does not paint the
// board.
TEST(ParticleSheets, theTrailIsAnUnbrokenTailBehindAFlyingBall) {
    Stage stage(480, 120);
    Ref<ParticleSystem> fx = load("particles/tuowei002.plist");
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->getPositionType(), ParticleSystem::PositionType::Free);
    const Flight flight{0, 100000, {20, 60}, 0};  // straight along the middle row
    fx->setPosition(flight.at(0));
    stage.scene().addChild(fx);
    const double t = 0.3;
    for (int i = 1; i <= int(std::lround(t / kFrame)); ++i) {
        stage.frame();
        fx->setPosition(flight.at(i * kFrame));
    }
    const int ballX = int(flight.at(t).x), row = 60;
    // The newest glow sits where the ball was at the last frame; walk back
    // from there along the path while the trail shows.
    int head = std::min(ballX + 12, stage.width() - 1);
    while (head > 0 && !stage.differs(head, row)) --head;
    EXPECT_GE(head, ballX - 40) << "the trail lags behind the ball";
    int x = head;
    while (x > 0 && stage.differs(x, row)) --x;
    int tail = head - x;
    EXPECT_GE(tail, 120) << "the trail breaks or fades too soon";
    EXPECT_LE(tail, 330) << "the trail is too long";
}

// --- the sheets ---------------------------------------------------------------------------

struct Sheet {
    const char* plist;
    int panel;               // square panel edge
    bool flying;             // the emitter rides a shot
    bool onBall;             // drawn over the ball it belongs to
    const char* coverFrame;  // a cover drawn over the ball, when there is one
    bool endless;            // still shows at the last moment
};

// A sheet per effect, four moments after its start side by side; every
// effect shows at a third of a second, the endless ones still at one.
TEST(ParticleSheets, everyEffectShowsAtAThirdOfASecondAndTheEndlessOnesAtOne) {
    const Sheet sheets[] = {
        {"particles/hqiubao001.plist", 200, false, false, nullptr, false},
        {"particles/hqiubao002.plist", 200, false, false, nullptr, false},
        {"particles/miwu002.plist", 200, false, true, "img/game/miwu.png", true},
        {"particles/bing002.plist", 200, false, true, nullptr, false},
        {"particles/tuowei002.plist", 480, true, true, nullptr, true},
        {"particles/stars003.plist", 240, false, false, nullptr, false},
        {"particles/core001.plist", 200, false, false, nullptr, false},
    };
    const double moments[] = {0.1, 0.3, 0.6, 1.0};
    constexpr int kMoments = 4;
    const char* sheetsDir = std::getenv("FEATHERPOP_SHEETS_DIR");
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.plist);
        const int p = s.panel;
        Stage stage(kMoments * p, p);
        // Panel i shows the effect moments[i] after it started: later
        // moments start earlier, so one frame shows them all.
        struct Run {
            Ref<ParticleSystem> fx;
            Ref<Sprite> ball;
            Flight flight;
            double start;
            bool added;
        };
        std::vector<Run> runs;
        for (int i = 0; i < kMoments; ++i) {
            Run r{load(s.plist), nullptr, {}, moments[kMoments - 1] - moments[i], false};
            ASSERT_TRUE(r.fx);
            r.flight = {float(i * p), float((i + 1) * p), {float(i * p + p / 2), 20.f}, 20.f};
            Vec2 at = s.flying ? r.flight.at(0) : Vec2{float(i * p + p / 2), float(p / 2)};
            if (s.onBall) r.ball = ballSprite();
            if (r.ball) {
                r.ball->setPosition(at);
                if (s.coverFrame && SpriteFrameCache::getInstance()->getSpriteFrameByName(s.coverFrame)) {
                    Ref<Sprite> cover = Sprite::createWithSpriteFrameName(s.coverFrame);
                    Size b = r.ball->getContentSize();
                    cover->setPosition(b.width / 2, b.height / 2);
                    r.ball->addChild(cover);
                }
                // A flying ball shows from its start; a ball on the board is there all along.
                if (!s.flying) stage.scene().addChild(r.ball);
            }
            r.fx->setPosition(at);
            runs.push_back(std::move(r));
        }
        stage.frame();
        stage.keepBaseline();
        double now = 0;
        while (true) {
            for (Run& r : runs) {
                if (r.added || now + 1e-9 < r.start) continue;
                // A trail rides behind its ball; covers' fog and ice draw over it.
                stage.scene().addChild(r.fx);
                if (r.ball && s.flying) stage.scene().addChild(r.ball);
                r.added = true;
            }
            if (now > moments[kMoments - 1] - 1e-9) break;
            stage.frame();
            now += kFrame;
            for (Run& r : runs) {
                if (!r.added || !s.flying) continue;
                Vec2 at = r.flight.at(now - r.start);
                r.fx->setPosition(at);
                if (r.ball) r.ball->setPosition(at);
            }
        }
        stage.frame();  // draws the last positions; the newest emit has no age yet
        for (int i = 0; i < kMoments; ++i) {
            bool mustShow = moments[i] == 0.3 || (s.endless && i == kMoments - 1);
            if (!mustShow) continue;
            Stage::Ink k = stage.ink(i * p, 0, p, p);
            EXPECT_GT(k.count, 20) << "nothing shows " << moments[i] << " s after the start";
        }
        if (sheetsDir) {
            std::string name = std::string(s.plist).substr(std::string("particles/").size());
            name = name.substr(0, name.find('.'));
            EXPECT_TRUE(stage.save(std::string(sheetsDir) + "/particles-" + name + ".png"));
        }
    }
}

}  // namespace
