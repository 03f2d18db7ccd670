// The built skeletons of the cover, loading and play screens, played by the
// real engine: every animation the game asks for is there, the bird's states
// hand over to each other without a jump, short-lived effects are gone
// before their node is removed, and every animation draws something.
//
// With FEATHERPOP_SHEETS_DIR set, one contact sheet per skeleton is written
// there: a row per animation at its start, 1/3, 2/3 and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "engine/text/TrueTypeText.h"
#include "tests/support/HeadlessHarness.h"

namespace {

using namespace quill;

struct ManifestSkeleton {
    std::string name;  // "spine/niao001"
    std::vector<std::string> animations;
};

std::vector<ManifestSkeleton> manifestSkeletons() {
    std::ifstream in(FEATHERPOP_SOURCE_DIR "/assets/manifest/skeletons.txt");
    std::vector<ManifestSkeleton> out;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind != "skeleton") continue;
        ManifestSkeleton s;
        words >> s.name;
        for (std::string a; words >> a;) s.animations.push_back(a);
        out.push_back(std::move(s));
    }
    return out;
}

// The engine booted headless over the built asset root, drawing into an
// off-screen surface of the given size at one pixel per design point.
class Stage {
public:
    explicit Stage(int width = 64, int height = 64) {
        HeadlessHarness::Options o;
        o.pixels = {float(width), float(height)};
        auto target = std::make_unique<OffscreenRenderer>(o.pixels);
        target_ = target.get();
        o.renderer = std::move(target);
        harness_ = std::make_unique<HeadlessHarness>(std::move(o));
        Director::getInstance()->setDesignResolutionSize({float(width), float(height)});
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({FEATHERPOP_BINARY_DIR "/assets/"});
        scene_ = Scene::create();
        harness_->runScene(scene_);
    }
    ~Stage() {
        scene_ = nullptr;
        harness_.reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TrueTypeText::clearCache();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Scene& scene() { return *scene_; }
    OffscreenRenderer& target() { return *target_; }
    void draw() { Director::getInstance()->drawScene(); }

private:
    std::unique_ptr<HeadlessHarness> harness_;
    OffscreenRenderer* target_ = nullptr;
    std::vector<std::string> savedPaths_;
    Ref<Scene> scene_;
};

Ref<SkeletonAnimation> load(const std::string& name) {
    return SkeletonAnimation::createWithFiles(name + ".json", name + ".atlas");
}

// A fresh instance showing one animation at a moment of its own time.
Ref<SkeletonAnimation> posed(SkeletonData* data, const std::string& anim, double t, int track = 1) {
    Ref<SkeletonAnimation> s = SkeletonAnimation::createWithData(data);
    s->setAnimation(track, anim, false);
    s->update(float(t));
    return s;
}

bool visible(const SkeletonPose::Part& p) {
    const AffineTransform& m = p.toNode;
    return p.region >= 0 && p.color.a > 0.01f && std::fabs(m.a * m.d - m.b * m.c) > 1e-3f;
}

// Empty when the two poses look the same; otherwise the parts that differ.
std::string poseDifference(const SkeletonData& data, const SkeletonPose& x, const SkeletonPose& y) {
    std::string diff;
    for (std::size_t i = 0; i < x.parts.size(); ++i) {
        const auto& a = x.parts[i];
        const auto& b = y.parts[i];
        bool va = visible(a), vb = visible(b);
        bool same = va == vb;
        if (same && va) {
            const AffineTransform &m = a.toNode, &n = b.toNode;
            same = a.region == b.region && std::fabs(m.tx - n.tx) < 0.75f && std::fabs(m.ty - n.ty) < 0.75f &&
                   std::fabs(m.a - n.a) < 0.02f && std::fabs(m.b - n.b) < 0.02f &&
                   std::fabs(m.c - n.c) < 0.02f && std::fabs(m.d - n.d) < 0.02f &&
                   std::fabs(a.color.a - b.color.a) < 0.03f && std::fabs(a.color.r - b.color.r) < 0.03f &&
                   std::fabs(a.color.g - b.color.g) < 0.03f && std::fabs(a.color.b - b.color.b) < 0.03f;
        }
        if (!same) diff += " " + data.getParts()[i].name;
    }
    return diff;
}

bool nothingShows(const SkeletonPose& pose) {
    return std::none_of(pose.parts.begin(), pose.parts.end(), visible);
}

TEST(SkeletonSheets, everyAnimationTheGamePlaysIsBuiltWithALength) {
    auto skeletons = manifestSkeletons();
    ASSERT_FALSE(skeletons.empty());
    Stage stage;
    for (const auto& m : skeletons) {
        SCOPED_TRACE(m.name);
        Ref<SkeletonAnimation> s = load(m.name);
        ASSERT_TRUE(s) << "does not load";
        for (const auto& a : m.animations) {
            const SkeletonClip* clip = s->findAnimation(a);
            ASSERT_TRUE(clip) << "no animation " << a;
            EXPECT_GT(clip->duration, 0.f) << a;
        }
    }
}

// Play switches the bird's state when an animation completes, so each
// one-shot has to end in the pose its successor starts from and each loop
// where it began; otherwise the bird visibly snaps. Reactions must also be
// short, or play waits on them.
TEST(SkeletonSheets, birdStatesHandOverWithoutASnapAndReactQuickly) {
    struct Handover {
        const char* from;
        const char* to;
        float longest;  // seconds
    };
    const Handover handovers[] = {
        {"jump", "stand", 0.8f},   {"Fantasy", "stand", 0.8f}, {"aim", "aim2", 0.4f},
        {"aim2", "aim2", 2.f},     {"aim2", "aim3", 2.f},      {"aim3", "stand", 0.6f},
        {"baoqi", "baoqi2", 0.8f}, {"baoqi2", "baoqi2", 2.f},  {"baoqi2", "baoqi3", 2.f},
        {"baoqi3", "stand", 0.6f}, {"die", "die2", 0.8f},      {"die2", "die2", 2.f},
        {"stand", "stand", 2.f},   {"stand", "stand2", 2.f},   {"stand2", "stand", 2.f},
        {"win", "win", 2.f},
    };
    Stage stage;
    for (const char* bird : {"spine/niao001", "spine/niao002", "spine/niao003"}) {
        Ref<SkeletonAnimation> s = load(bird);
        ASSERT_TRUE(s) << bird;
        SkeletonData* data = s->getData();
        for (const auto& h : handovers) {
            SCOPED_TRACE(std::string(bird) + " " + h.from + " -> " + h.to);
            const SkeletonClip* from = data->findClip(h.from);
            ASSERT_TRUE(from && data->findClip(h.to));
            EXPECT_LE(from->duration, h.longest);
            Ref<SkeletonAnimation> end = posed(data, h.from, from->duration);
            Ref<SkeletonAnimation> start = posed(data, h.to, 0);
            EXPECT_EQ(poseDifference(*data, end->getPose(), start->getPose()), "") << "parts that snap";
        }
    }
}

// Everything the game plays in a loop must end where it begins, or it
// twitches once a loop.
TEST(SkeletonSheets, loopsEndWhereTheyBegin) {
    const std::pair<const char*, std::vector<const char*>> loops[] = {
        {"spine/baoqi2", {"animation", "animation2", "animation3"}},
        {"spine/loading01", {"animation"}},
        {"spine/skeleton", {"animation"}},
        {"spine/nuqitiao", {"02", "04", "06", "08"}},
        {"spine/jingling", {"animation"}},
        {"spine/littlebird", {"fly", "stand"}},
        {"spine/chuanci", {"animation"}},
        {"spine/zhadan", {"animation"}},
        {"spine/tongse", {"animation"}},
        {"spine/caiqiu", {"animation"}},
        {"spine/hua001", {"lvse"}},
        {"spine/hua002", {"stand"}},
    };
    Stage stage;
    for (const auto& [skeleton, anims] : loops) {
        Ref<SkeletonAnimation> s = load(skeleton);
        ASSERT_TRUE(s) << skeleton;
        for (const char* anim : anims) {
            SCOPED_TRACE(std::string(skeleton) + " " + anim);
            const SkeletonClip* clip = s->findAnimation(anim);
            ASSERT_TRUE(clip);
            Ref<SkeletonAnimation> end = posed(s->getData(), anim, clip->duration);
            Ref<SkeletonAnimation> start = posed(s->getData(), anim, 0);
            EXPECT_EQ(poseDifference(*s->getData(), end->getPose(), start->getPose()), "")
                << "parts that jump";
        }
    }
}

// These effects are removed a fixed time after they start (1 s of play
// time, at the node's time scale); they must have played out and faded by
// then rather than vanish mid-flight.
TEST(SkeletonSheets, shortLivedEffectsFadeOutBeforeTheyAreRemoved) {
    struct Effect {
        const char* skeleton;
        const char* animation;
        float timeScale;
    };
    const Effect effects[] = {
        {"spine/lianji", "001", 0.8f}, {"spine/lianji", "002", 0.8f},   {"spine/lianji", "003", 0.8f},
        {"spine/lianji", "004", 0.8f}, {"spine/baozha", "baozha", 1.f}, {"spine/txdian", "animation", 1.f},
    };
    constexpr float kLifetime = 1.f;
    Stage stage;
    for (const auto& e : effects) {
        SCOPED_TRACE(std::string(e.skeleton) + " " + e.animation);
        Ref<SkeletonAnimation> s = load(e.skeleton);
        ASSERT_TRUE(s);
        const SkeletonClip* clip = s->findAnimation(e.animation);
        ASSERT_TRUE(clip);
        EXPECT_LE(clip->duration / e.timeScale, kLifetime);
        EXPECT_TRUE(nothingShows(posed(s->getData(), e.animation, clip->duration)->getPose()));
        EXPECT_FALSE(nothingShows(posed(s->getData(), e.animation, clip->duration / 3)->getPose()));
    }
}

// --- contact sheets ---------------------------------------------------------------------

struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(Vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool empty() const { return x1 < x0; }
};

// Where the skeleton's pictures reach over all its animations.
Bounds reach(SkeletonAnimation& s, const std::vector<std::string>& anims) {
    const SkeletonData& data = *s.getData();
    const SkeletonAtlas& atlas = *data.getAtlas();
    Bounds b;
    for (const auto& a : anims) {
        float dur = data.findClip(a)->duration;
        for (int i = 0; i <= 16; ++i) {
            Ref<SkeletonAnimation> p = posed(s.getData(), a, dur * i / 16.0);
            const SkeletonPose& pose = p->getPose();
            for (std::size_t k = 0; k < pose.parts.size(); ++k) {
                const auto& part = pose.parts[k];
                if (!visible(part)) continue;
                const SkeletonData::Image& im = data.getParts()[k].image;
                const SkeletonAtlas::Region& r = atlas.getRegion(part.region);
                float rad = im.rotation * 3.14159265f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
                AffineTransform local{cs * im.scale.x, sn * im.scale.x, -sn * im.scale.y,
                                      cs * im.scale.y, im.offset.x,     im.offset.y};
                AffineTransform m = part.toNode * local;
                float hw = r.width * 0.5f, hh = r.height * 0.5f;
                for (Vec2 c : {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}}) b.add(m.apply(c));
            }
        }
    }
    return b;
}

// The rage bar plays its stages on their own tracks, each over the ones
// before (stage n on track n): show a stage the way the game stacks it.
void stackEarlierStages(SkeletonAnimation& s, const std::vector<std::string>& anims, std::size_t upTo) {
    for (std::size_t j = 0; j < upTo; ++j) s.setAnimation(int(j + 1), anims[j], false);
    s.update(30.f);
}

// Sheets show a skeleton in the company it keeps in play, where that helps
// to judge it: the special balls over the pearl ball (when the ball atlas is
// built), the rage aura behind its bird.
struct Company {
    std::string underFrame;             // sprite frame drawn beneath, at ball scale
    std::vector<std::string> birdOver;  // per row: a bird drawn over, playing its rage loop
};

Company companyOf(const std::string& name) {
    Company c;
    if (name == "spine/chuanci" || name == "spine/zhadan" || name == "spine/tongse" ||
        name == "spine/caiqiu") {
        if (SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/texture.plist") &&
            SpriteFrameCache::getInstance()->getSpriteFrameByName("img/game/qiu000.png"))
            c.underFrame = "img/game/qiu000.png";
    }
    if (name == "spine/baoqi2") c.birdOver = {"spine/niao001", "spine/niao002", "spine/niao003"};
    return c;
}

TEST(SkeletonSheets, everyAnimationDrawsSomethingAndSheetsShowThem) {
    const char* sheetsDir = std::getenv("FEATHERPOP_SHEETS_DIR");
    const Color4B background{168, 214, 240, 255};
    const float moments[] = {0.f, 1.f / 3.f, 2.f / 3.f, 1.f};
    const char* momentNames[] = {"start", "1/3", "2/3", "end"};
    constexpr float kLabelW = 112, kHeaderH = 22, kMargin = 10, kMaxSheetW = 2000;

    for (const auto& m : manifestSkeletons()) {
        SCOPED_TRACE(m.name);
        const bool stacked = m.name == "spine/nuqitiao";
        Bounds b;
        {
            Stage probe;
            Ref<SkeletonAnimation> s = load(m.name);
            ASSERT_TRUE(s);
            b = reach(*s, m.animations);
        }
        ASSERT_FALSE(b.empty()) << "draws nothing in any animation";
        float cellW = (b.x1 - b.x0) + 2 * kMargin, cellH = (b.y1 - b.y0) + 2 * kMargin;
        float scale = std::min(1.f, (kMaxSheetW - kLabelW) / (4 * cellW));
        cellW *= scale, cellH *= scale;
        int sheetW = int(std::ceil(kLabelW + 4 * cellW));
        int sheetH = int(std::ceil(kHeaderH + cellH * float(m.animations.size())));

        Stage stage(sheetW, sheetH);
        stage.scene().addChild(LayerColor::create(background, float(sheetW), float(sheetH)));
        const Company company = companyOf(m.name);
        // The ball's own scale, which its skill animation (a child) shares.
        const float ballScale = company.underFrame.empty() ? 1.f : 0.94f;
        const std::string font = FEATHERPOP_BINARY_DIR "/assets/fonts/plantc.ttf";
        auto label = [&](const std::string& text, float x, float y) {
            Ref<Label> l = Label::createWithTTF(text, font, 13);
            if (!l) return;
            l->setTextColor({51, 32, 26, 255});
            l->setAnchorPoint({0.f, 0.5f});
            l->setPosition(x, y);
            stage.scene().addChild(l);
        };
        for (int c = 0; c < 4; ++c)
            label(momentNames[c], kLabelW + c * cellW + 6, float(sheetH) - kHeaderH / 2);
        Ref<SkeletonAnimation> shared = load(m.name);
        ASSERT_TRUE(shared);
        struct Cell {
            std::string anim;
            int x0, y0, x1, y1;  // pixels, y down
        };
        std::vector<Cell> thirds;
        for (std::size_t row = 0; row < m.animations.size(); ++row) {
            const std::string& anim = m.animations[row];
            float top = float(sheetH) - kHeaderH - row * cellH;
            float dur = shared->findAnimation(anim)->duration;
            char name[64];
            std::snprintf(name, sizeof name, "%s  %.2fs", anim.c_str(), double(dur));
            label(name, 4, top - cellH / 2);
            for (int c = 0; c < 4; ++c) {
                float left = kLabelW + c * cellW;
                Vec2 origin{left + (kMargin - b.x0) * scale, top - cellH + (kMargin - b.y0) * scale};
                if (!company.underFrame.empty()) {
                    Ref<Sprite> ball = Sprite::createWithSpriteFrameName(company.underFrame);
                    ball->setScale(scale * ballScale);
                    ball->setPosition(origin);
                    stage.scene().addChild(ball);
                }
                Ref<SkeletonAnimation> s = SkeletonAnimation::createWithData(shared->getData());
                if (stacked) stackEarlierStages(*s, m.animations, row);
                s->setAnimation(int(row + 1), anim, false);
                s->update(dur * moments[c]);
                s->setScale(scale * ballScale);
                s->setPosition(origin);
                stage.scene().addChild(s);
                if (row < company.birdOver.size()) {
                    Ref<SkeletonAnimation> bird = load(company.birdOver[row]);
                    ASSERT_TRUE(bird);
                    bird->setAnimation(1, "baoqi2", true);
                    bird->update(dur * moments[c]);
                    bird->setScale(scale);
                    bird->setPosition(origin);
                    stage.scene().addChild(bird);
                }
                if (c == 1)
                    thirds.push_back(
                        {anim, int(left), int(sheetH - top), int(left + cellW), int(sheetH - top + cellH)});
            }
        }
        stage.draw();
        // A third of the way in, every animation shows its subject.
        for (const auto& cell : thirds) {
            int drawn = 0;
            for (int y = cell.y0; y < cell.y1; y += 2)
                for (int x = cell.x0; x < cell.x1; x += 2) {
                    Color4B p = stage.target().readPixel(x, y);
                    drawn += std::abs(p.r - background.r) + std::abs(p.g - background.g) +
                                 std::abs(p.b - background.b) >
                             40;
                }
            EXPECT_GT(drawn, 10) << cell.anim << " draws (almost) nothing";
        }
        if (sheetsDir) {
            std::string file = m.name.substr(m.name.rfind('/') + 1);
            EXPECT_TRUE(stage.target().saveScreenshot(std::string(sheetsDir) + "/" + file + ".png"));
        }
    }
}

}  // namespace
