#pragma once

// Shared by the particle and skeleton tests: a renderer that keeps what was
// drawn, a running scene on the headless harness, captured log lines, and
// fixture files in the harness's writable directory.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessHarness.h"

namespace draw_test {

struct DrawCall {
    quill::Texture* texture;
    std::vector<quill::Vertex> vertices;
    std::vector<int> indices;
    quill::BlendMode blend;
};

// Keeps the draw calls of the last frame.
class RecordingRenderer : public quill::Renderer {
public:
    std::vector<DrawCall> calls;

    void beginFrame(quill::Color4B, quill::Size) override { calls.clear(); }
    void drawTriangles(quill::Texture* texture, const quill::Vertex* v, int nv, const int* idx, int ni,
                       quill::BlendMode blend) override {
        calls.push_back(
            {texture, std::vector<quill::Vertex>(v, v + nv), std::vector<int>(idx, idx + ni), blend});
    }
    void endFrame() override {}
    quill::Size getPixelSize() const override { return {480.f, 800.f}; }

    // Quads of the last frame across calls, as 4 vertices each.
    std::vector<quill::Vertex> quadVertices() const {
        std::vector<quill::Vertex> out;
        for (const auto& c : calls) out.insert(out.end(), c.vertices.begin(), c.vertices.end());
        return out;
    }
    std::size_t quadCount() const { return quadVertices().size() / 4; }
};

// The first fenced block of the given language in one of our docs, so tests
// can prove the documented examples load.
inline std::string docExample(const std::string& doc, const std::string& fence) {
    std::ifstream in(std::string(FEATHERPOP_SOURCE_DIR) + "/docs/" + doc);
    std::string line, block;
    bool inside = false, wanted = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            if (inside && wanted) return block;
            inside = !inside;
            wanted = inside && line.substr(3) == fence;
            continue;
        }
        if (inside && wanted) block += line + "\n";
    }
    return {};
}

inline quill::Vec2 quadCentre(const std::vector<quill::Vertex>& v, std::size_t quad) {
    quill::Vec2 sum;
    for (std::size_t k = 0; k < 4; ++k) sum += v[quad * 4 + k].position;
    return sum / 4.f;
}

// A PNG of one colour, the way our content tools save them.
inline void writePng(const std::string& path, int w, int h, quill::Color4B colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    ASSERT_EQ(rc, 0) << IMG_GetError();
}

// A running scene on the harness, the draw calls of each frame, the log
// lines, and an asset root (assetDir) in the writable directory that is the
// only search path until the test ends.
class SceneFixture : public ::testing::Test {
protected:
    RecordingRenderer* renderer = nullptr;  // owned by the director; null with a custom renderer
    std::unique_ptr<quill::HeadlessHarness> harness;
    quill::Ref<quill::Scene> scene;
    std::vector<std::string> logLines;
    std::string assetDir;  // with a trailing '/'

    void SetUp() override { start(nullptr); }

    // Tests that need real pixels bring their own renderer.
    void start(std::unique_ptr<quill::Renderer> custom) {
        quill::HeadlessHarness::Options options;
        if (custom) {
            options.renderer = std::move(custom);
        } else {
            auto rec = std::make_unique<RecordingRenderer>();
            renderer = rec.get();
            options.renderer = std::move(rec);
        }
        harness = std::make_unique<quill::HeadlessHarness>(std::move(options));
        savedSearchPaths_ = quill::FileUtils::getInstance()->getSearchPaths();
        assetDir = harness->writableDir() + "assets/";
        quill::FileUtils::getInstance()->createDirectory(assetDir);
        quill::FileUtils::getInstance()->setSearchPaths({assetDir});
        quill::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        srand48(20260101);
        scene = quill::Scene::create();
        harness->runScene(scene);
    }

    void restart(std::unique_ptr<quill::Renderer> custom) {
        TearDown();
        renderer = nullptr;
        logLines.clear();
        start(std::move(custom));
    }

    void TearDown() override {
        quill::setLogSink({});
        scene = nullptr;
        harness.reset();
        quill::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
        quill::TextureCache::getInstance()->removeUnusedTextures();
    }

    // Writes a fixture under assetDir; name may contain folders that exist.
    void writeAsset(const std::string& name, const std::string& text) {
        std::ofstream out(assetDir + name, std::ios::binary | std::ios::trunc);
        out << text;
        ASSERT_TRUE(out.good()) << name;
    }

    std::string logText() const {
        std::string all;
        for (const auto& l : logLines) all += l + "\n";
        return all;
    }

private:
    std::vector<std::string> savedSearchPaths_;
};

}  // namespace draw_test
