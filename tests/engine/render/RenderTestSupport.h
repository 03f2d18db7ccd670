#pragma once

// Shared by the render, sprite and text tests: a harness drawing into an
// off-screen surface, tiny images written with SDL, and a log capture.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TrueTypeText.h"
#include "tests/support/HeadlessHarness.h"

namespace quill::test {

struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string joined() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
};

inline bool writePng(const std::string& path, int w, int h, const std::function<Color4B(int, int)>& pixel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            Color4B c = pixel(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// An in-memory picture with the given texels.
inline Ref<Texture> textureOf(int w, int h, const std::function<Color4B(int, int)>& pixel,
                              const std::string& name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = pixel(x, y);
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return Texture::createWithSurface(s, name);
}

inline bool writeSolidPng(const std::string& path, int w, int h, Color4B c) {
    return writePng(path, w, h, [c](int, int) { return c; });
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A running scene drawn into an off-screen surface (or the null renderer). Files written under
// dir() are found by relative name (the harness's writable directory is the
// last place FileUtils looks, and the search paths are emptied meanwhile).
// Every cache is emptied afterwards so frame names do not leak between tests.
class PixelScene {
public:
    // offscreen false keeps the harness's null renderer: no pixels at all.
    explicit PixelScene(Size pixels = {480.f, 800.f}, bool offscreen = true) {
        HeadlessHarness::Options o;
        o.pixels = pixels;
        if (offscreen) {
            auto target = std::make_unique<OffscreenRenderer>(pixels);
            target_ = target.get();
            o.renderer = std::move(target);
        }
        harness_ = std::make_unique<HeadlessHarness>(std::move(o));
        savedSearchPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({});
        scene_ = Scene::create();
        harness_->runScene(scene_);
    }
    ~PixelScene() {
        harness_.reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        AnimationCache::getInstance()->removeAllAnimations();
        BitmapFont::purgeCache();
        TrueTypeText::clearCache();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
    }
    PixelScene(const PixelScene&) = delete;
    PixelScene& operator=(const PixelScene&) = delete;

    const std::string& dir() const { return harness_->writableDir(); }
    std::string path(const std::string& name) const { return dir() + name; }
    Scene& scene() { return *scene_; }
    HeadlessHarness& harness() { return *harness_; }
    OffscreenRenderer& target() { return *target_; }

    // Draws the running scene once, no game time passing.
    void draw() { Director::getInstance()->drawScene(); }
    // Pixel in the saved image's coordinates (origin top left).
    Color4B px(int x, int y) { return target_->readPixel(x, y); }
    // The pixel under a design point (y up) at the centre of its pixel.
    Color4B at(float x, float y) {
        Size pix = target_->getPixelSize();
        Size vis = Director::getInstance()->getVisibleSize();
        return px(static_cast<int>(x * pix.width / vis.width),
                  static_cast<int>((vis.height - y) * pix.height / vis.height));
    }
    void save(const std::string& name) { target_->saveScreenshot(path(name)); }

private:
    OffscreenRenderer* target_ = nullptr;
    std::unique_ptr<HeadlessHarness> harness_;
    std::vector<std::string> savedSearchPaths_;
    Ref<Scene> scene_;
};

inline ::testing::AssertionResult colourNear(Color4B actual, Color4B expected, int tolerance = 3) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
               << int(actual.a) << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
               << int(expected.b) << "," << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}

inline const Color4B kClear{0, 0, 0, 255};

}  // namespace quill::test
