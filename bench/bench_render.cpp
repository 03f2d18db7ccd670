// One frame drawn off-screen at the phone's 480x800: 400 sprites from an
// atlas of a few bubble frames and 500 additive quads standing in for burst
// particles, turned, scaled, tinted and moving every frame so transforms are
// recomputed as they would be in play.
//
// The board case lays the bubbles out as the game does: a honeycomb of
// upright, unscaled sprites. The worst case turns and scales every bubble
// too; SDL's software renderer blits upright rectangles but has to
// rasterise turned ones pixel by pixel, which is what the gap between the
// two shows. Windows draw on the GPU and see neither cost.
//
// Play draws its bubbles at 0.94: the scaled cases show what drawing them
// from scaled copies saves over SDL filtering them every frame, and the case
// where only a few sparks move what redrawing only the damage saves
// (damage_share is the part of the target the last frame drew again). The
// turned case is run with SDL's triangle rasteriser and with ours (own).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {
constexpr double kFrameBudget = 1.0 / 60.0;
constexpr int kCell = 32;

// Paints four shaded discs into a 64x64 image with the renderer itself, so
// the benchmark needs no image files of its own.
bool writeAtlasImage(const std::string& path) {
    OffscreenRenderer paint(2 * kCell, 2 * kCell);
    if (!paint.isValid()) return false;
    paint.beginFrame({0, 0, 0, 0}, {2.f * kCell, 2.f * kCell});
    const Color4B colours[4] = {
        {230, 60, 60, 255}, {60, 200, 80, 255}, {70, 110, 240, 255}, {240, 210, 60, 255}};
    for (int f = 0; f < 4; ++f) {
        Vec2 c{(f % 2) * kCell + kCell * 0.5f, (f / 2) * kCell + kCell * 0.5f};
        std::vector<Vertex> v{{c, {255, 255, 255, 255}, {}}};
        std::vector<int> idx;
        const int n = 32;
        for (int i = 0; i <= n; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / n;
            v.push_back({c + Vec2{std::cos(a), std::sin(a)} * (kCell * 0.5f - 1.f), colours[f], {}});
            if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
        }
        paint.drawTriangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                            static_cast<int>(idx.size()), BlendMode::Normal);
    }
    paint.endFrame();
    return paint.saveScreenshot(path);
}

void writeAtlas(const std::string& dir) {
    FileUtils::getInstance()->createDirectory(dir + "bench");
    writeAtlasImage(dir + "bench/balls.png");
    std::ofstream out(dir + "bench/balls.plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>frames</key><dict>\n";
    for (int f = 0; f < 4; ++f) {
        out << "<key>bench/ball" << f << ".png</key><dict>"
            << "<key>x</key><integer>" << (f % 2) * kCell << "</integer>"
            << "<key>y</key><integer>" << (1 - f / 2) * kCell << "</integer>"
            << "<key>w</key><integer>" << kCell << "</integer><key>h</key><integer>" << kCell << "</integer>"
            << (f == 3 ? "<key>rotated</key><true/>" : "") << "</dict>\n";
    }
    out << "</dict><key>metadata</key><dict><key>image</key><string>balls.png</string>"
        << "<key>width</key><integer>64</integer><key>height</key><integer>64</integer></dict></dict></"
           "plist>\n";
}

void boardWithParticles(benchmark::State& state) {
    HeadlessHarness::Options options;
    auto target = std::make_unique<OffscreenRenderer>(480, 800);
    OffscreenRenderer* offscreen = target.get();
    options.renderer = std::move(target);
    HeadlessHarness h(std::move(options));
    writeAtlas(h.writableDir());
    if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile("bench/balls.plist")) {
        state.SkipWithError("atlas did not load");
        return;
    }
    Ref<Scene> scene = Scene::create();
    h.runScene(scene);

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    const int sprites = static_cast<int>(state.range(0)), particles = static_cast<int>(state.range(1));
    const bool turnBubbles = state.range(2) != 0;
    const float bubbleScale = static_cast<float>(state.range(3)) / 100.f;
    offscreen->setScaledCopies(state.range(4) != 0);
    const std::size_t moving = static_cast<std::size_t>(state.range(5));
    offscreen->setOwnDrawing(state.range(6) != 0);
    for (int i = 0; i < sprites; ++i) {
        Ref<Sprite> s = Sprite::createWithSpriteFrameName("bench/ball" + std::to_string(i % 4) + ".png");
        if (turnBubbles) {
            s->setPosition(unit(rng) * 480.f, unit(rng) * 800.f);
            s->setScale(0.9f + unit(rng) * 0.5f);
            s->setRotation(unit(rng) * 360.f);
        } else {
            // 14 to a row, odd rows shifted half a bubble, rows 28 points apart.
            int row = i / 14, col = i % 14;
            s->setPosition(32.f + col * kCell + (row % 2) * kCell * 0.5f, 800.f - 16.f - row * 28.f);
            s->setScale(bubbleScale);
        }
        scene->addChild(s);
    }
    Ref<Texture> spark = Texture::createSolid(16, 16, {255, 200, 120, 255}, "bench-spark");
    struct Particle {
        Ref<Sprite> sprite;
        Vec2 velocity;
    };
    std::vector<Particle> sparks;
    for (int i = 0; i < particles; ++i) {
        Ref<Sprite> s = Sprite::createWithTexture(spark);
        s->setBlendMode(BlendMode::Additive);
        s->setPosition(unit(rng) * 480.f, unit(rng) * 800.f);
        s->setScale(0.5f + unit(rng) * 1.5f);
        s->setRotation(unit(rng) * 360.f);
        s->setOpacity(static_cast<std::uint8_t>(96 + unit(rng) * 159.f));
        s->setColor({255, static_cast<std::uint8_t>(120 + unit(rng) * 135.f), 80});
        scene->addChild(s, 10);
        sparks.push_back({s, {unit(rng) * 4.f - 2.f, unit(rng) * 4.f - 2.f}});
    }

    Director* d = Director::getInstance();
    d->drawScene();  // decode and upload the textures outside the timing
    for (auto _ : state) {
        for (std::size_t i = 0; i < std::min(moving, sparks.size()); ++i) {
            Particle& p = sparks[i];
            Vec2 at = p.sprite->getPosition() + p.velocity;
            if (at.x < 0.f) at.x += 480.f;
            if (at.x > 480.f) at.x -= 480.f;
            if (at.y < 0.f) at.y += 800.f;
            if (at.y > 800.f) at.y -= 800.f;
            p.sprite->setPosition(at);
        }
        d->drawScene();
    }
    state.counters["draw_calls"] = offscreen->getDrawCallsLastFrame();
    double damaged = 0.0;
    for (const PixelBox& r : offscreen->getDamageLastFrame()) damaged += static_cast<double>(r.area());
    state.counters["damage_share"] = damaged / (480.0 * 800.0);
    // time per iteration / frame budget, via Google Benchmark's rate counters.
    state.counters["frame_budget_fraction"] = benchmark::Counter(
        kFrameBudget, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

    scene = nullptr;
    sparks.clear();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
}
}  // namespace

BENCHMARK(boardWithParticles)
    ->ArgNames({"sprites", "particles", "turned", "scale%", "copies", "moving", "own"})
    ->Args({400, 500, 0, 100, 1, 500, 1})
    ->Args({400, 500, 1, 100, 1, 500, 0})
    ->Args({400, 500, 1, 100, 1, 500, 1})
    ->Args({400, 500, 0, 94, 0, 500, 1})
    ->Args({400, 500, 0, 94, 1, 500, 1})
    ->Args({400, 500, 0, 94, 1, 20, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
