/*
 * Plays short scripts against a headless engine and checks on which frame a command lands, what
 * shots and state dumps contain, and when a run stops. ScriptedRun builds a harness with an
 * offscreen renderer, shows a TapScene and hands script text to a ScriptRunner that writes into a
 * shots folder. TapScene notes the touches and back key it hears with their frame numbers, so
 * timing is read from the receiving end and not from the runner. PNG and JSON results are read
 * back from disk.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/platform/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

// Turns from red to green on the first tap and remembers every phase it hears
// with the frame it heard it in.
class TapScene : public Scene {
public:
    // phase is b, m or e for a touch that began, moved or ended, and k for the back key. A key has
    // no place, so its at stays at the default.
    struct Heard {
        char phase;
        std::uint64_t frame;
        Vec2 at;
    };
    std::vector<Heard> heard;
    int taps = 0;
    // The shot tests tell the two states apart by this colour: (200, 0, 0) until a touch ends, (0,
    // 200, 0) after.
    Ref<LayerColor> fill = LayerColor::create({200, 0, 0, 255});

    TapScene() {
        addChild(fill);
        auto touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](Touch* t, Event*) {
            note('b', t->getLocation());
            return true;
        };
        touch->onTouchMoved = [this](Touch* t, Event*) { note('m', t->getLocation()); };
        // A tap counts on release, so a press alone leaves both the counter and the colour as they
        // were.
        touch->onTouchEnded = [this](Touch* t, Event*) {
            note('e', t->getLocation());
            ++taps;
            fill->setColor({0, 200, 0});
        };
        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) {
            if (k == KeyCode::Back) note('k', {});
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    }

    // Supplies the scene's share of a state dump. Indexing creates the "test" object inside out,
    // and own refers to it, so filling own fills the dump. "last" is left out while nothing has
    // been heard, because back() on an empty vector is undefined.
    void writeState(nlohmann::json& out) const override {
        out["scene"] = "test";
        nlohmann::json& own = out["test"];
        own["taps"] = taps;
        own["phases"] = phases();
        if (!heard.empty()) own["last"] = {heard.back().at.x, heard.back().at.y};
    }

    std::string phases() const {
        std::string s;
        for (const Heard& h : heard) s += h.phase;
        return s;
    }

private:
    void note(char phase, Vec2 at) {
        heard.push_back({phase, Director::getInstance()->getTotalFrames(), at});
    }
};

std::string readFile(const std::string& path) {
    // Binary mode keeps PNG bytes from being altered where text mode translates line ends. A file
    // that cannot be opened reads as an empty string, which pngSize turns into 0x0 and the JSON
    // parser rejects by throwing.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header chunk; 0x0 when it is not a PNG.
std::pair<int, int> pngSize(const std::string& bytes) {
    // The length test has to come first: the signature takes 8 bytes, the chunk's length and type
    // 4 each, width and height 4 each, so the reads below reach byte 23.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    auto be32 = [&](std::size_t at) {
        int v = 0;
        // Big-endian, so 400 arrives as 00 00 01 90: 1 * 256 + 144. The cast matters where char is
        // signed: the last byte of 240 is F0, which would otherwise widen to -16 and fill the
        // upper bits.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// harness is declared before scene, so on destruction the scene reference is dropped while the
// engine it belongs to still stands.
struct ScriptedRun {
    std::unique_ptr<HeadlessHarness> harness;
    Ref<TapScene> scene;
    std::string out;  // the shots folder

    explicit ScriptedRun(Size pixels = {240.f, 400.f}) {
        HeadlessHarness::Options o;
        o.pixels = pixels;
        // The renderer gets the same pixel size as the harness, and that is the size the shots are
        // measured against.
        o.renderer = std::make_unique<OffscreenRenderer>(pixels);
        harness = std::make_unique<HeadlessHarness>(std::move(o));
        scene = makeRef<TapScene>();
        harness->runScene(scene);
        // The trailing slash is needed because file names are appended to out directly.
        out = harness->writableDir() + "shots/";
    }

    // A new runner is made for a call, but the scene stays, so taps and heard events add up over
    // several calls. The hook is set before run because the state commands use it.
    long play(const std::string& text, ScriptRunner::StateHook hook = {}) {
        ScriptRunner runner(Script::parse(text), out);
        runner.setStateHook(std::move(hook));
        return runner.run();
    }

    nlohmann::json state(const std::string& name) const {
        return nlohmann::json::parse(readFile(out + name + ".json"));
    }
};

struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { setLogSink({}); }
};

}  // namespace

TEST(ScriptRunner, aTapChangesTheSceneAndStateDumpsItWithTheApplicationsMembers) {
    ScriptedRun run;
    long frames = run.play("state before\ntap 100 300\nstate after\n", [](nlohmann::json& j) {
        j["player"] = {{"name", "Pip"}, {"lives", 5}};
    });
    // The tap takes both frames; the two state commands take none, so "before" is dumped at frame
    // 0 and "after" at frame 2.
    EXPECT_EQ(frames, 2);

    nlohmann::json before = run.state("before");
    EXPECT_EQ(before["frame"], 0);
    EXPECT_EQ(before["test"]["taps"], 0);
    EXPECT_EQ(before["clockMillis"], 1767225600000LL);

    nlohmann::json after = run.state("after");
    EXPECT_EQ(after["frame"], 2);
    EXPECT_EQ(after["test"]["taps"], 1);
    EXPECT_EQ(after["test"]["phases"], "be");
    EXPECT_EQ(after["test"]["last"], nlohmann::json({100.0, 300.0}));
    EXPECT_EQ(after["player"]["lives"], 5);
    // Two frames of 1/60 s on the fixed clock.
    EXPECT_EQ(after["clockMillis"], 1767225600033LL);
}

TEST(ScriptRunner, eachCommandLandsOnItsFrame) {
    ScriptedRun run;
    long frames = run.play(
        "wait 3\n"
        "down 10 10\nmove 20 20\nup 30 30\n"  // between frames: no time passes
        "drag 0 0 90 30 3\n"                  // down, a frame per move, up, a frame
        "key back\n");
    // The wait takes 3 frames, the loose down, move and up none, the drag 5 (one after the down,
    // one for each of 3 moves, one after the up) and the key 1.
    EXPECT_EQ(frames, 9);

    ASSERT_EQ(run.scene->phases(), "bmebmmmek");
    const std::vector<TapScene::Heard>& h = run.scene->heard;
    std::vector<std::uint64_t> at;
    for (const auto& e : h) at.push_back(e.frame);
    EXPECT_EQ(at, (std::vector<std::uint64_t>{3, 3, 3, 3, 4, 5, 6, 7, 8}));
    // Entries 0 to 2 are the loose touches and 3 is the drag's down, so 4 is the first of three
    // moves: a third of the way to (90, 30).
    EXPECT_EQ(h[4].at, Vec2(30, 10));
    EXPECT_EQ(h[6].at, Vec2(90, 30));  // the last move is exactly the end point
    EXPECT_EQ(h[7].at, Vec2(90, 30));
}

TEST(ScriptRunner, aDragOverAHugeNumberOfFramesIsWalkedNotBuiltUpFront) {
    ScriptedRun run;
    // Two billion moves as steps would be hundreds of gigabytes.
    ScriptRunner runner(Script::parse("drag 0 0 2000000000 0 2000000000\n"), run.out);
    // One unit a move: the down is heard on frame 0, then moves to 1, 2 and 3 on the next three,
    // which uses up the limit of 4.
    EXPECT_EQ(runner.run(4), 4);
    const std::vector<TapScene::Heard>& h = run.scene->heard;
    ASSERT_EQ(h.size(), 4u);  // the down, then a move a frame
    EXPECT_EQ(h[3].at, Vec2(3, 0));
}

TEST(ScriptRunner, shotsAreTheRenderersSizeShowTheSceneAndRepeatByteForByte) {
    const char* script = "shot before\ntap 120 200\nwait 2\nshot after\nstate after\n";
    std::string before, after, afterState;
    {
        // The block ends the first run before the second is built, as both work through the one
        // Director. The strings outlive it for the comparison.
        ScriptedRun run;
        run.play(script);
        before = readFile(run.out + "before.png");
        after = readFile(run.out + "after.png");
        afterState = readFile(run.out + "after.json");
        // A shot before the first frame still shows the scene, not a blank target.
        auto* renderer = static_cast<OffscreenRenderer*>(Director::getInstance()->getRenderer());
        // By now the tap has turned the fill green. The cast holds because ScriptedRun installed
        // an OffscreenRenderer.
        EXPECT_EQ(renderer->readPixel(10, 10), Color4B(0, 200, 0, 255));
    }
    EXPECT_EQ(pngSize(before), std::make_pair(240, 400));
    EXPECT_EQ(pngSize(after), std::make_pair(240, 400));
    EXPECT_NE(before, after);  // red, then green

    ScriptedRun again;
    again.play(script);
    EXPECT_EQ(readFile(again.out + "after.png"), after);
    // The dump includes the frame number and the clock, so equal text depends on the harness's
    // fixed clock as well as on the scene.
    EXPECT_EQ(readFile(again.out + "after.json"), afterState);
}

TEST(ScriptRunner, shotBeforeAnyFrameIsNotBlank) {
    ScriptedRun run;
    // This script lets no frame pass, so the red pixel below has to come from drawing done for the
    // shot itself.
    run.play("shot first\n");
    auto* renderer = static_cast<OffscreenRenderer*>(Director::getInstance()->getRenderer());
    EXPECT_EQ(renderer->readPixel(120, 200), Color4B(200, 0, 0, 255));
    EXPECT_EQ(pngSize(readFile(run.out + "first.png")), std::make_pair(240, 400));
}

TEST(ScriptRunner, quitEndsTheDirectorAndNothingAfterItRuns) {
    ScriptedRun run;
    ScriptRunner runner(Script::parse("wait 1\nquit\nwait 100\nstate never\n"), run.out);
    // The one frame is the wait before quit; the 100 after it would show in this count if they
    // ran.
    EXPECT_EQ(runner.run(), 1);
    EXPECT_TRUE(runner.isFinished());
    EXPECT_TRUE(Director::getInstance()->isEnded());
    EXPECT_FALSE(std::filesystem::exists(run.out + "never.json"));
}

TEST(ScriptRunner, aFrameLimitStopsTheRunPartWay) {
    ScriptedRun run;
    ScriptRunner runner(Script::parse("wait 100\nstate end\n"), run.out);
    // run returns the frames of this call, not a running total: 5 here and 95 below make up the
    // wait of 100.
    EXPECT_EQ(runner.run(5), 5);
    EXPECT_FALSE(runner.isFinished());
    // The host can carry on from where the limit stopped it.
    EXPECT_EQ(runner.run(), 95);
    EXPECT_TRUE(std::filesystem::exists(run.out + "end.json"));
}

TEST(ScriptRunner, failuresOfScenesHooksAndFoldersAreLoggedNotThrown) {
    quill::test::ExpectLog noState("state could not be written");
    quill::test::ExpectLog noOutputFolder("script: no output folder given");
    quill::test::ExpectLog noDirectory("files: cannot create directory");
    quill::test::ExpectLog badFolder("script: cannot create the output folder");
    ScriptedRun run;
    LogCapture log;
    run.play("state s\n", [](nlohmann::json&) { throw std::runtime_error("player record unavailable"); });
    // The hook's failure costs its members, not the dump.
    EXPECT_EQ(run.state("s")["test"]["taps"], 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("player record unavailable"), std::string::npos);

    // No folder: one line up front, then shots and states quietly write nothing.
    log.lines.clear();
    // The missing folder is reported by the constructor, which is why the count is checked before
    // run and again after it.
    ScriptRunner noFolder(Script::parse("shot a\nstate b\nwait 1\nshot c\n"), "");
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(noFolder.run(), 1);
    EXPECT_EQ(log.lines.size(), 1u);

    // A folder that cannot be made (a file is in the way) is reported the same way.
    log.lines.clear();
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // runner tries to make a folder beneath it. The shots folder exists by now because the dump
    // above was written into it.
    std::ofstream(run.out + "blocker") << "x";
    ScriptRunner blocked(Script::parse("shot a\n"), run.out + "blocker/shots");
    blocked.run();
    // No exact count here, since the file layer and the runner can both report the same failure,
    // as the expectations at the top show.
    EXPECT_FALSE(log.lines.empty());
    EXPECT_FALSE(std::filesystem::exists(run.out + "blocker/shots/a.png"));
}
