// Every asset the game loads is listed in assets/manifest/*.txt, one fragment
// per area. These tests read every line and check it against the built asset
// root with the engine's own readers, the way the game will open it: atlases
// and their frames, images and digit strips, fonts, skeletons, particles,
// sounds (decoded by SDL2_mixer), layouts and level files.
//
// A bad line fails on its own, naming the fragment, the line and the asset,
// so one missing picture does not hide the next.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/MixerAudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/PropertyList.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"
#include "engine/text/TrueTypeText.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "game/play/ChapterManager.h"
#include "tests/support/HeadlessHarness.h"

namespace {

using namespace quill;
namespace fs = std::filesystem;

// --- the manifest ------------------------------------------------------------------

struct Line {
    std::string where;  // "ui.txt:12"
    std::string kind;
    std::vector<std::string> args;
    const std::string& name() const { return args.front(); }
};

// Kinds that name one asset take the rest of the line as its name, since
// some names hold a space ("fonts/Marker Felt.ttf").
const std::map<std::string, std::pair<std::size_t, std::size_t>>& arity() {
    static const std::map<std::string, std::pair<std::size_t, std::size_t>> a = {
        {"file", {1, 1}},   {"atlas", {1, 1}},   {"frame", {1, 1}},     {"image", {1, 1}},
        {"digits", {4, 4}}, {"font", {1, 1}},    {"skeleton", {1, 99}}, {"particles", {1, 1}},
        {"sound", {1, 1}},  {"layout", {1, 99}}, {"level", {1, 1}},
    };
    return a;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

const std::vector<Line>& manifest() {
    static const std::vector<Line> lines = [] {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(FEATHERPOP_SOURCE_DIR "/assets/manifest"))
            if (e.path().extension() == ".txt") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        std::vector<Line> out;
        for (const auto& f : files) {
            std::ifstream in(f);
            std::string text;
            for (int n = 1; std::getline(in, text); ++n) {
                text = trim(text.substr(0, text.find('#')));
                if (text.empty()) continue;
                Line l;
                l.where = f.filename().string() + ":" + std::to_string(n);
                std::istringstream words(text);
                words >> l.kind;
                auto a = arity().find(l.kind);
                if (a != arity().end() && a->second.second == 1) {
                    std::string rest;
                    std::getline(words, rest);
                    if (!trim(rest).empty()) l.args.push_back(trim(rest));
                } else {
                    for (std::string w; words >> w;) l.args.push_back(w);
                }
                out.push_back(std::move(l));
            }
        }
        return out;
    }();
    return lines;
}

std::vector<const Line*> linesOf(const std::string& kind) {
    std::vector<const Line*> out;
    for (const Line& l : manifest())
        if (l.kind == kind && !l.args.empty()) out.push_back(&l);
    return out;
}

#define BAD_LINE(line) ADD_FAILURE() << (line).where << " " << (line).kind << " " << (line).name() << ": "

// --- the engine over the built asset root ------------------------------------------

// The engine booted headless with the build's asset root as the only search
// path and every log line captured; all of it is put back afterwards, caches
// included, so nothing loaded here leaks into other tests.
class ManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<HeadlessHarness>();
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({root()});
        setLogSink([this](const std::string& l) { log_.push_back(l); });
        scene_ = Scene::create();
        harness_->runScene(scene_);
    }
    void TearDown() override {
        setLogSink({});
        scene_ = nullptr;
        harness_.reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        BitmapFont::purgeCache();
        TrueTypeText::clearCache();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    static std::string root() { return FEATHERPOP_BINARY_DIR "/assets/"; }
    static bool built(const std::string& name) { return fs::is_regular_file(root() + name); }

    // The log lines since the last call, joined; empty when nothing was said.
    std::string takeLog() {
        std::string s;
        for (const auto& l : log_) s += (s.empty() ? "" : " | ") + l;
        log_.clear();
        return s;
    }

    Scene& scene() { return *scene_; }
    HeadlessHarness& harness() { return *harness_; }

private:
    std::unique_ptr<HeadlessHarness> harness_;
    std::vector<std::string> savedPaths_;
    std::vector<std::string> log_;
    Ref<Scene> scene_;
};

// A texture by asset name with its pixels decoded, or why not.
std::string decodeImage(const std::string& name, Texture** out = nullptr) {
    Texture* t = TextureCache::getInstance()->addImage(name);
    if (!t) return "is not an image we can read";
    if (!t->loadPixels()) return "does not decode";
    if (out) *out = t;
    return {};
}

// --- the manifest itself ---------------------------------------------------------------

// A misspelt kind or a missing argument would otherwise skip the line's check
// silently, and two lines for one asset mean two areas think they own it.
TEST_F(ManifestTest, everyLineIsAKnownKindWithItsArgumentsAndNamesItsAssetOnce) {
    ASSERT_FALSE(manifest().empty()) << "no manifest fragments under assets/manifest";
    std::map<std::string, std::string> seen;
    for (const Line& l : manifest()) {
        auto a = arity().find(l.kind);
        if (a == arity().end()) {
            ADD_FAILURE() << l.where << ": unknown kind '" << l.kind << "'";
            continue;
        }
        if (l.args.size() < a->second.first || l.args.size() > a->second.second) {
            ADD_FAILURE() << l.where << " " << l.kind << ": " << l.args.size() << " arguments";
            continue;
        }
        auto [it, fresh] = seen.emplace(l.kind + " " + l.name(), l.where);
        if (!fresh)
            ADD_FAILURE() << l.where << " " << l.kind << " " << l.name() << ": also listed at " << it->second;
    }
}

// --- files -----------------------------------------------------------------------------------

// Plain files: they exist; text tables are property lists the game can read
// and type faces open at a size the game draws with.
TEST_F(ManifestTest, filesExistTablesParseAndFacesOpen) {
    for (const Line* l : linesOf("file")) {
        const std::string& name = l->name();
        if (!built(name) || fs::file_size(root() + name) == 0) {
            BAD_LINE(*l) << "not built (or empty)";
            continue;
        }
        std::string ext = fs::path(name).extension().string();
        if (ext == ".xml" || ext == ".plist") {
            bool ok = false;
            PlistValue v = PropertyList::load(name, &ok);
            if (!ok || !v.isDict() || v.asDict().empty())
                BAD_LINE(*l) << "not a property list of entries " << takeLog();
        } else if (ext == ".ttf" || ext == ".otf") {
            if (!TrueTypeText::openFont(FileUtils::getInstance()->fullPathForFilename(name), 22))
                BAD_LINE(*l) << "does not open as a font " << takeLog();
        }
    }
}

// --- atlases and frames ------------------------------------------------------------------

// Frame names the atlas description lists, read from the plist itself: the
// cache has no way to tell which atlas a frame came from.
std::vector<std::string> framesListed(const std::string& atlas) {
    PlistValue v = PropertyList::load(atlas + ".plist");
    std::vector<std::string> names;
    for (const auto& [name, frame] : v["frames"].asDict()) names.push_back(name);
    return names;
}

// All atlases load cleanly and their images decode; a frame name given by
// two atlases would silently show whichever loaded last; and every frame the
// game asks for is there once all of them are loaded, as after the game's
// cache reset.
TEST_F(ManifestTest, atlasesLoadWithUniqueFramesAndEveryListedFrameResolves) {
    std::map<std::string, std::string> owner;  // frame -> atlas
    for (const Line* l : linesOf("atlas")) {
        const std::string& name = l->name();
        if (!built(name + ".plist") || !built(name + ".png")) {
            BAD_LINE(*l) << "not built (.plist and .png)";
            continue;
        }
        takeLog();
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name + ".plist")) {
            BAD_LINE(*l) << "does not load: " << takeLog();
            continue;
        }
        if (std::string said = takeLog(); !said.empty()) BAD_LINE(*l) << "loads with complaints: " << said;
        if (std::string why = decodeImage(name + ".png"); !why.empty()) BAD_LINE(*l) << "image " << why;
        for (const std::string& frame : framesListed(name)) {
            auto [it, fresh] = owner.emplace(frame, name);
            if (!fresh) BAD_LINE(*l) << "frame " << frame << " is also in " << it->second;
        }
    }
    for (const Line* l : linesOf("frame")) {
        SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(l->name());
        if (!f)
            BAD_LINE(*l) << "no atlas of the manifest has this frame";
        else if (!f->getTexture() || !f->getTexture()->loadPixels())
            BAD_LINE(*l) << "its atlas image does not decode";
    }
}

// --- images, digit strips and fonts ------------------------------------------------------

TEST_F(ManifestTest, imagesAndDigitStripsDecode) {
    for (const Line* l : linesOf("image")) {
        if (!built(l->name()))
            BAD_LINE(*l) << "not built";
        else if (std::string why = decodeImage(l->name()); !why.empty())
            BAD_LINE(*l) << why;
    }
    for (const Line* l : linesOf("digits")) {
        if (l->args.size() != 4) continue;  // reported by the manifest check
        const std::string& name = l->name();
        int w = std::atoi(l->args[1].c_str()), h = std::atoi(l->args[2].c_str());
        int first = static_cast<unsigned char>(l->args[3][0]);
        Texture* t = nullptr;
        if (!built(name)) {
            BAD_LINE(*l) << "not built";
        } else if (std::string why = decodeImage(name, &t); !why.empty()) {
            BAD_LINE(*l) << why;
        } else if (w <= 0 || h <= 0 || t->getPixelsWide() % w != 0 || t->getPixelsHigh() % h != 0) {
            // A strip that is not a whole number of cells shifts every glyph.
            BAD_LINE(*l) << t->getPixelsWide() << "x" << t->getPixelsHigh() << " is not whole cells of " << w
                         << "x" << h;
        } else if (int cells = (t->getPixelsWide() / w) * (t->getPixelsHigh() / h);
                   first <= '0' && first + cells - 1 < '9') {
            BAD_LINE(*l) << cells << " cells from '" << char(first) << "' stop before '9'";
        } else if (!Label::createWithCharMap(name, w, h, first)) {
            BAD_LINE(*l) << "no label can be made from it: " << takeLog();
        }
    }
}

TEST_F(ManifestTest, bitmapFontsLoadWithTheirPages) {
    for (const Line* l : linesOf("font")) {
        if (!built(l->name())) {
            BAD_LINE(*l) << "not built";
            continue;
        }
        Ref<BitmapFont> f = BitmapFont::load(l->name());
        if (!f) {
            BAD_LINE(*l) << "does not load: " << takeLog();
            continue;
        }
        if (f->getGlyphCount() == 0) BAD_LINE(*l) << "has no glyphs";
        for (int p = 0; p < f->getPageCount(); ++p)
            if (!f->getPage(p) || !f->getPage(p)->loadPixels())
                BAD_LINE(*l) << "page " << p << " does not decode";
    }
}

// --- skeletons -------------------------------------------------------------------------------

TEST_F(ManifestTest, skeletonsLoadWithEveryAnimationTheGamePlays) {
    for (const Line* l : linesOf("skeleton")) {
        const std::string& name = l->name();
        if (!built(name + ".json") || !built(name + ".atlas")) {
            BAD_LINE(*l) << "not built (.json and .atlas)";
            continue;
        }
        Ref<SkeletonAnimation> s = SkeletonAnimation::createWithFiles(name + ".json", name + ".atlas");
        if (!s) {
            BAD_LINE(*l) << "does not load: " << takeLog();
            continue;
        }
        for (std::size_t i = 1; i < l->args.size(); ++i) {
            const SkeletonClip* clip = s->findAnimation(l->args[i]);
            if (!clip)
                BAD_LINE(*l) << "has no animation " << l->args[i];
            else if (!(clip->duration > 0.f))
                BAD_LINE(*l) << "animation " << l->args[i] << " has no length";
        }
    }
}

// --- particles -------------------------------------------------------------------------------

// An effect parses without a word in the log (an unknown key is a typo, a
// missing sprite draws squares), its sprite decodes, and it actually shows
// particles once it runs.
TEST_F(ManifestTest, particleEffectsParseFindTheirSpriteAndEmit) {
    for (const Line* l : linesOf("particles")) {
        const std::string& name = l->name();
        if (!built(name)) {
            BAD_LINE(*l) << "not built";
            continue;
        }
        takeLog();
        Ref<ParticleSystem> fx = ParticleSystem::create(name);
        if (!fx) {
            BAD_LINE(*l) << "does not parse: " << takeLog();
            continue;
        }
        if (std::string said = takeLog(); !said.empty()) BAD_LINE(*l) << "loads with complaints: " << said;
        if (!fx->getConfig().texture.empty() && (!fx->getTexture() || !fx->getTexture()->loadPixels()))
            BAD_LINE(*l) << "sprite " << fx->getConfig().texture << " does not decode";
        scene().addChild(fx);
        int most = 0;
        for (int frame = 0; frame < 30; ++frame) {
            harness().runFrames(1);
            most = std::max(most, fx->getParticleCount());
        }
        if (most == 0) BAD_LINE(*l) << "shows no particle in its first half second";
        fx->removeFromParent();
    }
}

// --- sounds ------------------------------------------------------------------------------------

// Sets an environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (saved_)
            setenv(name_.c_str(), saved_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// A sound decoded in full by the mixer, as signed 16-bit interleaved frames.
struct Decoded {
    std::vector<std::int16_t> samples;
    int channels = 2, rate = 44100;
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double seconds() const { return static_cast<double>(frames()) / rate; }
    // Root mean square of the first channel over [from, from + count) frames, 0..1.
    double rms(std::size_t from, std::size_t count) const {
        double sum = 0;
        for (std::size_t i = from; i < from + count && i < frames(); ++i) {
            double v = samples[i * channels] / 32768.0;
            sum += v * v;
        }
        return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(count, 1)));
    }
};

// The mixer open on SDL's silent driver, so decoding works on any machine;
// the engine's own mixer engine opens it, as the game does.
class Mixer {
public:
    Mixer() : env_("SDL_AUDIODRIVER", "dummy"), engine_(MixerAudioEngine::open()) {
        Uint16 format = 0;
        if (engine_ && Mix_QuerySpec(&rate_, &format, &channels_) && format == AUDIO_S16SYS) ok_ = true;
    }
    bool ok() const { return ok_; }
    MixerAudioEngine& engine() { return *engine_; }

    // Empty with why when the mixer cannot decode the file.
    std::optional<Decoded> decode(const std::string& fullPath, std::string& why) const {
        Mix_Chunk* c = Mix_LoadWAV(fullPath.c_str());
        if (!c) {
            why = std::string("does not decode: ") + Mix_GetError();
            return std::nullopt;
        }
        Decoded d;
        d.channels = channels_;
        d.rate = rate_;
        const auto* s = reinterpret_cast<const std::int16_t*>(c->abuf);
        d.samples.assign(s, s + c->alen / 2);
        Mix_FreeChunk(c);
        return d;
    }

private:
    ScopedEnv env_;
    std::unique_ptr<MixerAudioEngine> engine_;
    int rate_ = 0, channels_ = 0;
    bool ok_ = false;
};

// Every sound decodes both ways the game plays sounds (whole as an effect,
// streamed as music), has a voice, never reaches full scale (clipping
// crackles on a phone speaker) and starts at once: a sound that begins after
// a stretch of silence lags the burst or the shot it belongs to.
TEST_F(ManifestTest, soundsDecodeAsEffectAndAsMusicUnclippedAndOnTime) {
    Mixer mixer;
    ASSERT_TRUE(mixer.ok()) << "the mixer does not open on the dummy driver: " << takeLog();
    for (const Line* l : linesOf("sound")) {
        const std::string& name = l->name();
        std::string full = FileUtils::getInstance()->fullPathForFilename(name);
        if (full.empty()) {
            BAD_LINE(*l) << "not built";
            continue;
        }
        std::string why;
        std::optional<Decoded> d = mixer.decode(full, why);
        if (!d) {
            BAD_LINE(*l) << why;
            continue;
        }
        if (Mix_Music* m = Mix_LoadMUS(full.c_str()))
            Mix_FreeMusic(m);
        else
            BAD_LINE(*l) << "does not stream as music: " << Mix_GetError();
        if (mixer.engine().playEffect(name, false, 1.f, 0.f, 0.f) == 0)
            BAD_LINE(*l) << "the audio engine cannot play it";
        mixer.engine().stopAllEffects();

        int peak = 0;
        std::size_t atFullScale = 0, onset = d->frames();
        for (std::size_t i = 0; i < d->samples.size(); ++i) {
            int v = std::abs(static_cast<int>(d->samples[i]));
            peak = std::max(peak, v);
            if (v >= 32767) ++atFullScale;
            if (v > 328 && onset == d->frames()) onset = i / static_cast<std::size_t>(d->channels);
        }
        if (d->seconds() < 0.05) BAD_LINE(*l) << "lasts only " << d->seconds() << " s";
        if (peak < 1638) BAD_LINE(*l) << "is nearly silent (peak " << peak / 32768.0 << ")";
        if (atFullScale > 0) BAD_LINE(*l) << atFullScale << " samples at full scale";
        if (onset > static_cast<std::size_t>(d->rate / 50))
            BAD_LINE(*l) << "starts after " << 1000.0 * static_cast<double>(onset) / d->rate
                         << " ms of silence";
    }
}

// The background music plays for minutes on end: it is a loop long enough
// not to grate, whose end runs into its start with no gap of silence and no
// jump a speaker would click on.
TEST_F(ManifestTest, backgroundMusicIsALongLoopWithoutASeam) {
    const std::string name = "sound/mainBG.mp3";
    Mixer mixer;
    ASSERT_TRUE(mixer.ok());
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    ASSERT_FALSE(full.empty()) << name << " not built";
    std::string why;
    std::optional<Decoded> d = mixer.decode(full, why);
    ASSERT_TRUE(d) << name << " " << why;
    EXPECT_GE(d->seconds(), 30.0);

    const std::size_t tenMs = static_cast<std::size_t>(d->rate / 100), n = d->frames();
    EXPECT_GT(d->rms(0, tenMs), 0.003) << "the loop starts with silence";
    EXPECT_GT(d->rms(n - tenMs, tenMs), 0.003) << "the loop ends with silence";
    for (int ch = 0; ch < d->channels; ++ch) {
        std::vector<int> steps;
        for (std::size_t i = 1; i < n; ++i)
            steps.push_back(
                std::abs(d->samples[i * d->channels + ch] - d->samples[(i - 1) * d->channels + ch]));
        std::nth_element(steps.begin(),
                         steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000), steps.end());
        int usual = steps[steps.size() * 999 / 1000];
        int seam =
            std::abs(d->samples[static_cast<std::size_t>(ch)] - d->samples[(n - 1) * d->channels + ch]);
        EXPECT_LE(seam, usual) << "channel " << ch << ": the step from the last sample to the first";
    }
}

// --- layouts -----------------------------------------------------------------------------------

// With the manifest's atlases loaded, as the game has them before any layout:
// a frame a layout names that no atlas has is then a warning that fails it.
TEST_F(ManifestTest, layoutsLoadWithTheWidgetsTheGameLooksUp) {
    for (const Line* l : linesOf("atlas"))
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(l->name() + ".plist");
    takeLog();
    for (const Line* l : linesOf("layout")) {
        const std::string& name = l->name();
        if (!built(name)) {
            BAD_LINE(*l) << "not built";
            continue;
        }
        Ref<Node> root = ui::LayoutReader::createNodeWithFile(name);
        if (!root) {
            BAD_LINE(*l) << "does not load: " << takeLog();
            continue;
        }
        for (std::size_t i = 1; i < l->args.size(); ++i)
            if (!ui::Helper::seekNodeByName(root.get(), l->args[i]))
                BAD_LINE(*l) << "has no widget " << l->args[i];
    }
}

// --- levels ------------------------------------------------------------------------------------

// What is wrong with one level file, by the rules of the board and of its
// stage kind; empty when it is a playable level.
std::string levelFault(const std::string& name, const nlohmann::json& root) {
    using nlohmann::json;
    if (!root.is_object() || !root.contains("level") || !root["level"].is_array() || root["level"].empty())
        return "the root needs a non-empty \"level\" array";
    auto isInt = [](const json& o, const char* key) { return o.contains(key) && o[key].is_number_integer(); };
    std::map<std::pair<int, int>, int> cells;  // (line, list) -> type
    int kind = 0, balls = 0, seconds = 0;
    for (const json& stage : root["level"]) {
        for (const char* key : {"leixingtype", "qiushu", "shijian"})
            if (!stage.is_object() || !isInt(stage, key))
                return std::string("a stage lacks the integer \"") + key + "\"";
        if (!stage.contains("map") || !stage["map"].is_array()) return "a stage lacks the \"map\" array";
        kind = stage["leixingtype"], balls = stage["qiushu"], seconds = stage["shijian"];
        for (const json& c : stage["map"]) {
            for (const char* key : {"type", "addtype", "line", "list"})
                if (!c.is_object() || !isInt(c, key))
                    return std::string("a cell lacks the integer \"") + key + "\"";
            int type = c["type"], add = c["addtype"], line = c["line"], list = c["list"];
            std::string at = " at (" + std::to_string(line) + ", " + std::to_string(list) + ")";
            if (line < 0 || line > 99 || list < 0 || list > (line % 2 == 0 ? 11 : 10))
                return "a cell off the board" + at;
            if (type < 1 || type > 8) return "ball type " + std::to_string(type) + at + " is not a ball";
            if (add < 0 || add > 2) return "cover " + std::to_string(add) + at + " is not a cover";
            if (!cells.emplace(std::make_pair(line, list), type).second) return "two balls" + at;
        }
        if (stage.contains("shootball")) {
            if (!stage["shootball"].is_array()) return "\"shootball\" is not an array";
            for (const json& t : stage["shootball"])
                if (!t.is_number_integer() || t.get<int>() < 1 || t.get<int>() > 6)
                    return "the launcher can only deal colours 1 to 6";
        }
    }
    if (kind < 0 || kind > 4) return "stage kind " + std::to_string(kind) + " does not exist";
    if (cells.empty()) return "the board is empty";
    if ((kind == 0 || kind == 3) && balls < 1) return "a ball-count stage with no balls";
    if ((kind == 1 || kind == 4) && seconds < 1) return "a timed stage with no time";

    // Balls that hang from nothing would all drop after the first shot.
    std::set<std::pair<int, int>> reached;
    std::vector<std::pair<int, int>> todo;
    for (const auto& [at, type] : cells)
        if (at.first == 0) reached.insert(at), todo.push_back(at);
    while (!todo.empty()) {
        auto [a, b] = todo.back();
        todo.pop_back();
        const int even[6][2] = {{-1, -1}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 0}};
        const int odd[6][2] = {{-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, 0}, {1, 1}};
        const int(*around)[2] = a % 2 == 0 ? even : odd;
        for (int k = 0; k < 6; ++k) {
            std::pair<int, int> n{a + around[k][0], b + around[k][1]};
            if (cells.count(n) && reached.insert(n).second) todo.push_back(n);
        }
    }
    if (reached.size() != cells.size())
        return std::to_string(cells.size() - reached.size()) + " balls do not hang from the top row";

    int lowest = 0, topRow = 0, birds = 0;
    for (const auto& [at, type] : cells) {
        lowest = std::max(lowest, at.first);
        topRow += at.first == 0;
        birds += type == 7;
    }
    // The sprites of kind 0 sit behind the top row, and the stage is won when
    // more than five are free.
    if (kind == 0 && topRow < 6) return "a sprite stage needs at least 6 balls on the top row";
    if (kind == 3 && birds == 0) return "a rescue stage without a bird";
    // The gold mode lifts the board out of view before play and only scrolls
    // it back when it is taller than the nine visible rows.
    if (fs::path(name).filename().string().rfind("levelGold", 0) == 0 && lowest < 9)
        return "a gold level must reach line 9 or it stays above the view";
    return {};
}

TEST_F(ManifestTest, levelFilesAreReadWholeByTheGameAndArePlayable) {
    for (const Line* l : linesOf("level")) {
        const std::string& name = l->name();
        if (!built(name)) {
            BAD_LINE(*l) << "not built";
            continue;
        }
        nlohmann::json root =
            nlohmann::json::parse(FileUtils::getInstance()->getStringFromFile(name), nullptr, false);
        if (root.is_discarded()) {
            BAD_LINE(*l) << "is not JSON";
            continue;
        }
        if (std::string fault = levelFault(name, root); !fault.empty()) {
            BAD_LINE(*l) << fault;
            continue;
        }
        // The game's own reader takes every stage and cell of it, silently.
        std::size_t cells = 0, launcher = 0;
        for (const auto& stage : root["level"]) {
            cells += stage["map"].size();
            if (stage.contains("shootball")) launcher += stage["shootball"].size();
        }
        const auto& last = root["level"].back();
        takeLog();
        ChapterManager level;
        level.getJsonFromFile(FileUtils::getInstance()->fullPathForFilename(name).c_str());
        if (std::string said = takeLog(); !said.empty())
            BAD_LINE(*l) << "the game's reader complains: " << said;
        if (level.map.size() != cells || level.shootball.size() != launcher ||
            level.leixingtype != last["leixingtype"].get<int>() ||
            level.qiushu != last["qiushu"].get<int>() || level.shijian != last["shijian"].get<int>())
            BAD_LINE(*l) << "the game reads " << level.map.size() << " of " << cells << " cells, kind "
                         << level.leixingtype << ", " << level.qiushu << " balls, " << level.shijian << " s";
    }
}

// The rules above, on levels that break them, so a check that never fires
// cannot pass for a good level.
TEST(LevelRules, eachBrokenRuleIsCaught) {
    auto cell = [](int type, int add, int line, int list) {
        return nlohmann::json{{"type", type}, {"addtype", add}, {"line", line}, {"list", list}};
    };
    auto topRow = [&](int n) {
        nlohmann::json m = nlohmann::json::array();
        for (int i = 0; i < n; ++i) m.push_back(cell(1 + i % 3, 0, 0, i));
        return m;
    };
    auto level = [](int kind, int balls, int secs, nlohmann::json map) {
        return nlohmann::json{
            {"level",
             {{{"leixingtype", kind}, {"qiushu", balls}, {"shijian", secs}, {"map", std::move(map)}}}}};
    };
    struct Case {
        const char* what;
        std::string name;
        nlohmann::json level;
        const char* fault;  // a word of the expected fault; null for a good level
    };
    nlohmann::json hanging = topRow(12);
    hanging.push_back(cell(2, 0, 3, 4));
    nlohmann::json oddEdge = topRow(12);
    oddEdge.push_back(cell(2, 0, 1, 11));
    nlohmann::json twice = topRow(12);
    twice.push_back(cell(3, 0, 0, 5));
    nlohmann::json tallGold = topRow(12);
    for (int line = 1; line <= 9; ++line) tallGold.push_back(cell(1, 0, line, 0));
    const Case cases[] = {
        {"good sprite stage", "chapterjson/level1.json", level(0, 20, 0, topRow(12)), nullptr},
        {"no level array", "chapterjson/level1.json", nlohmann::json{{"stages", 1}}, "level"},
        {"time as text", "chapterjson/level1.json",
         nlohmann::json{
             {"level", {{{"leixingtype", 1}, {"qiushu", 0}, {"shijian", "60"}, {"map", topRow(12)}}}}},
         "shijian"},
        {"ball floating", "chapterjson/level1.json", level(0, 20, 0, hanging), "hang"},
        {"list 11 on an odd line", "chapterjson/level1.json", level(0, 20, 0, oddEdge), "off the board"},
        {"two balls in a cell", "chapterjson/level1.json", level(0, 20, 0, twice), "two balls"},
        {"sprite stage with five on top", "chapterjson/level1.json", level(0, 20, 0, topRow(5)), "6"},
        {"rescue stage without birds", "chapterjson/level2.json", level(3, 20, 0, topRow(12)), "bird"},
        {"timed stage without time", "chapterjson/level3.json", level(1, 0, 0, topRow(12)), "time"},
        {"kind 5", "chapterjson/level3.json", level(5, 0, 60, topRow(12)), "kind"},
        {"shallow gold level", "chapterjson/levelGold1.json", level(4, 0, 60, topRow(12)), "gold"},
        {"deep gold level", "chapterjson/levelGold1.json", level(4, 0, 60, tallGold), nullptr},
    };
    for (const Case& c : cases) {
        std::string fault = levelFault(c.name, c.level);
        if (!c.fault)
            EXPECT_EQ(fault, "") << c.what;
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": got \"" << fault << "\"";
    }
}

}  // namespace
