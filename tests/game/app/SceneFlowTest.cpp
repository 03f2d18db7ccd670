/*
 * Runs the loading scene, the cover, the music and voice switches, app start and saving on a
 * headless engine, advancing it by counted frames. In most scene changes here a builder is
 * registered with SceneManage under a scene type, SceneLoading is given that type as its target,
 * and the loading scene calls the builder on one frame and switches to the result on a later one.
 * SceneManage, MusicHelper, GameData and the audio engine are shared by the whole process, so the
 * fixture sets them up before a test and clears what the test left in them afterwards. Tests that
 * launch the whole app also delete its delegate before they end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Texture.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/WidgetImage.h"
#include "game/app/AppDelegate.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneCover.h"
#include "game/app/SceneLoading.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/playui/UIGuideLayer.h"
#include "tests/support/BirdFiles.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

// Play and the map are built by their own modules; a probe stands in for a
// target here so the loading scene's rhythm can be watched on its own.
struct ProbeScene : Scene {
    void writeState(nlohmann::json&) const override {}
};

struct SceneFlowTest : ::testing::Test {
    std::unique_ptr<HeadlessHarness> h;
    // Not owned: AudioEngine holds the engine from SetUp on, and this pointer is good until
    // TearDown hands it a null instance.
    NullAudioEngine* audio = nullptr;
    std::vector<std::string> savedPaths;

    void SetUp() override {
        // Dropped before anything else so that the next GameData::shared() makes a new record
        // instead of carrying over the switches and coins of an earlier test.
        GameData::destroyInstance();
        h = std::make_unique<HeadlessHarness>();
        auto engine = std::make_unique<NullAudioEngine>();
        // Taken before the move below, which leaves engine empty.
        audio = engine.get();
        AudioEngine::setInstance(std::move(engine));
        // The paths are kept for TearDown, because for the length of the test files are looked up
        // in the build's own assets folder.
        savedPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({std::string(FEATHERPOP_BINARY_DIR) + "/assets/"});
    }
    void TearDown() override {
        // Builders capture locals of the test by reference, and those are gone by the time this
        // runs, so the builders are removed before anything can call them again.
        SceneManage::shared()->setSceneBuilder(SCENE_TYPE_GAME, nullptr);
        SceneManage::shared()->setSceneBuilder(SCENE_TYPE_CHAPTER, nullptr);
        FileUtils::getInstance()->setSearchPaths(savedPaths);
        h.reset();
        AudioEngine::setInstance(nullptr);
        MusicHelper::purgeShared();
        GameData::destroyInstance();
    }
};

}  // namespace

TEST_F(SceneFlowTest, loadingBuildsItsTargetOnFrameFiftyAndSwitchesOnFrameHundred) {
    int builds = 0;
    Ref<Scene> probe = makeRef<ProbeScene>();
    SceneManage::shared()->setSceneBuilder(SCENE_TYPE_GAME, [&] {
        ++builds;
        return probe;
    });
    SceneLoading::setTarget(SCENE_TYPE_GAME);
    Ref<Scene> loading = SceneLoading::createScene();
    ASSERT_TRUE(loading);
    h->runScene(loading);

    // Stops one frame short of the build, so the next single frame pins it to frame 50 exactly.
    h->runFrames(49);
    EXPECT_EQ(builds, 0);
    h->runFrames(1);
    EXPECT_EQ(builds, 1);
    // Frame 99, the last before the switch: the target has existed for 49 frames, yet it must not
    // be running and the loading scene must still be the current one.
    h->runFrames(49);
    EXPECT_EQ(h->scene(), loading.get());
    EXPECT_FALSE(probe->isRunning());
    h->runFrames(1);  // frame 100: the fade starts; the new scene starts living
    h->runFrames(1);
    EXPECT_TRUE(probe->isRunning());
    h->runFrames(30);  // 0.4 s of fade later the probe is the running scene
    EXPECT_EQ(h->scene(), probe.get());
    // Still one, so the switch used the scene made on frame 50 and did not call the builder again.
    EXPECT_EQ(builds, 1);
}

TEST_F(SceneFlowTest, theBuiltScenesPicturesAreDecodedBeforeItIsShown) {
    // Play's backdrop, in the built scene but not drawn yet; the loading
    // animation's own pictures are decoded by its drawing anyway.
    Ref<Scene> probe = makeRef<ProbeScene>();
    // Declared outside the builder so that the test can look at the sprite's texture after the
    // loading scene has had it built.
    Ref<Sprite> backdrop;
    SceneManage::shared()->setSceneBuilder(SCENE_TYPE_GAME, [&] {
        backdrop = Sprite::create("img/map/1.jpg");
        if (backdrop) probe->addChild(backdrop);
        return probe;
    });
    SceneLoading::setTarget(SCENE_TYPE_GAME);
    Ref<Scene> loading = SceneLoading::createScene();
    ASSERT_TRUE(loading);
    h->runScene(loading);
    h->runFrames(SceneLoading::kBuildFrame);
    ASSERT_TRUE(backdrop);
    // Creating the sprite gives it a texture without pixels. This is checked first, since
    // otherwise the later check could pass without the loading scene having decoded anything.
    EXPECT_FALSE(backdrop->getTexture()->hasPixels());
    // With the build on frame 50 and the switch on frame 100 this is 100 - 50 - 1 = 49 frames,
    // ending on frame 99. The pixels must be there while the scene is still waiting.
    h->runFrames(SceneLoading::kSwitchFrame - SceneLoading::kBuildFrame - 1);
    EXPECT_FALSE(probe->isRunning());
    EXPECT_TRUE(backdrop->getTexture()->hasPixels());
}

// Level 1 opens on its stage guide card once the board is in, after the
// loading scene has gone: the card's pictures must be decoded by then, or
// its first frame stutters just as play becomes playable. The null renderer
// decodes nothing by itself, so only the loading scene can have done it.
TEST_F(SceneFlowTest, theGuideCardPlayOpensOnIsDecodedWhileLoading) {
    ASSERT_TRUE(quill::test::installBirds(h->writableDir()));
    FileUtils* files = FileUtils::getInstance();
    // The level file is read from the build's assets and written under the same relative name in
    // the writable folder, whose subfolder is made first so that the copy has somewhere to go.
    files->createDirectory(h->writableDir() + "chapterjson");
    ASSERT_TRUE(files->writeStringToFile(files->getStringFromFile("chapterjson/level1.json"),
                                         h->writableDir() + "chapterjson/level1.json"));
    AppDelegate::StartOptions start;
    start.startLevel = 1;
    AppDelegate::create(start)->applicationDidFinishLaunching();
    UIGuideLayer* card = nullptr;
    // Waits for a card that is attached to a parent while a physics scene exists, since the card
    // object alone does not show that play is up. The limit of 600 frames turns a card that never
    // comes into a failure instead of an endless loop.
    for (int i = 0; i < 600 && !card; ++i) {
        h->runFrames(1);
        UIGuideLayer* current = UIGuideLayer::getCurrent();
        if (current && current->getParent() && SceneManage::shared()->getPhysicsScene()) card = current;
    }
    ASSERT_NE(card, nullptr) << "play never showed its guide card";
    int pictures = 0;
    // Walks the card's tree with a stack of its own. A hidden node is dropped together with its
    // children, because nothing below it would be drawn on the first frame.
    std::vector<Node*> pending{card};
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        if (!n->isVisible()) continue;
        Texture* t = nullptr;
        // A picture hangs either on a sprite or on a widget's image. An image without a frame has
        // no texture to ask for, so hasFrame() is tested before getFrame().
        if (auto* sprite = dynamic_cast<Sprite*>(n)) t = sprite->getTexture();
        if (auto* image = dynamic_cast<ui::WidgetImage*>(n); image && image->hasFrame())
            t = image->getFrame()->getTexture();
        if (t) {
            ++pictures;
            EXPECT_TRUE(t->hasPixels()) << "a picture of the card decodes on its first draw";
        }
        for (const Ref<Node>& child : n->getChildren()) pending.push_back(child.get());
    }
    // Without this, a card with no visible pictures would pass, as the loop would have checked
    // nothing.
    EXPECT_GT(pictures, 0);
    // The fixture does not delete the delegate, so the test that launched the app does, while the
    // harness and the audio engine are still there.
    delete AppDelegate::get();
}

TEST_F(SceneFlowTest, anUnknownTargetBuildsNothingAndTheAnimationKeepsRunning) {
    SceneLoading::setTarget(SCENE_TYPE_CHAPTER);  // no map builder registered
    Ref<Scene> loading = SceneLoading::createScene();
    h->runScene(loading);
    // Twice the switch frame, so both the build and the switch have had their turn and been passed
    // over.
    h->runFrames(200);
    EXPECT_EQ(h->scene(), loading.get());
}

TEST_F(SceneFlowTest, theCacheResetLeavesBothFrameAnimationsWithTheirFramesAndDelays) {
    SceneManage::shared()->releaseAndRetainSpriteFrameCache_Game();
    // At one delay unit a frame, the first animation lasts 5 * 0.08 = 0.4 s and the second 17 *
    // 0.04 = 0.68 s, each played once.
    struct Case {
        const char* name;
        std::size_t frames;
        double delay;
    } cases[] = {{"jinBiAnimation", 5, 0.08}, {"baoZhaAnimation", 17, 0.04}};
    for (const Case& c : cases) {
        Animation* a = AnimationCache::getInstance()->getAnimation(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->getFrames().size(), c.frames) << c.name;
        EXPECT_DOUBLE_EQ(a->getDelayPerUnit(), c.delay) << c.name;
        EXPECT_EQ(a->getLoops(), 1u) << c.name;
    }
    // A second reset replaces them rather than adding to them.
    SceneManage::shared()->releaseAndRetainSpriteFrameCache_Game();
    // Frames added to the old animation would make 34 here.
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("baoZhaAnimation")->getFrames().size(), 17u);
}

TEST_F(SceneFlowTest, musicOffStartsSilentlyAndSwitchingItOnMakesItAudibleWithoutRestarting) {
    GameData::shared()->musicSwitch = false;
    // With the switch off the music is still started, only at volume 0. That is why switching it
    // on later needs a change of volume and no second playBackgroundMusic call.
    MusicHelper::shared()->playMusic("sound/mainBG.mp3", true);
    EXPECT_EQ(audio->getMusicState(), NullAudioEngine::MusicState::Playing);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.f);

    // Setting the field alone changes nothing audible; resumeMusic() reads it and sets the volume
    // to match.
    GameData::shared()->musicSwitch = true;
    MusicHelper::shared()->resumeMusic();
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.f);
    EXPECT_EQ(audio->callsNamed("playBackgroundMusic").size(), 1u);

    // Going to the background silences it; coming back respects the switch.
    MusicHelper::shared()->pauseMusic();
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.f);
    GameData::shared()->musicSwitch = false;
    MusicHelper::shared()->resumeMusic();
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.f);
}

TEST_F(SceneFlowTest, voiceOffPlaysNoEffectNotEvenALoopingOne) {
    GameData::shared()->voiceSwitch = false;
    MusicHelper::shared()->playEffect("sound/ballhit.mp3", false);
    // Unlike music, an effect asked for while the switch is off is dropped, not started silently,
    // so a loop requested now does not become audible when the switch goes on.
    MusicHelper::shared()->playEffect("sound/shit.wav", true);
    EXPECT_TRUE(audio->callsNamed("playEffect").empty());
    GameData::shared()->voiceSwitch = true;
    MusicHelper::shared()->playEffect("sound/ballhit.mp3", false);
    EXPECT_EQ(audio->callsNamed("playEffect").size(), 1u);
}

TEST_F(SceneFlowTest, theCoverStartsTheMusicLoadsTheTablesAndItsButtonLeadsToTheMapLoading) {
    SceneManage::shared()->setSceneBuilder(SCENE_TYPE_CHAPTER,
                                           [] { return Ref<Scene>(makeRef<ProbeScene>()); });
    AppDelegate::create({})->applicationDidFinishLaunching();
    h->runFrames(1);
    ASSERT_NE(dynamic_cast<SceneCover*>(h->scene()), nullptr);
    EXPECT_EQ(audio->getCurrentMusic(), "sound/mainBG.mp3");

    h->tap({SceneCover::kStartX, SceneCover::kStartY});
    h->runFrames(30);
    auto* loading = dynamic_cast<SceneLoading*>(h->scene());
    ASSERT_NE(loading, nullptr);
    // The tap is judged by the target and by the scene on show, which is the loading scene and not
    // yet the map.
    EXPECT_EQ(SceneLoading::getTarget(), SCENE_TYPE_CHAPTER);
    // Back on the loading scene does nothing.
    h->pressBack();
    EXPECT_EQ(h->scene(), loading);
    delete AppDelegate::get();
}

TEST_F(SceneFlowTest, theStartButtonGoesToTheMapThroughTheLoadingScene) {
    AppDelegate::create({})->applicationDidFinishLaunching();
    h->runFrames(1);
    h->tap({SceneCover::kStartX, SceneCover::kStartY});
    h->runFrames(30);
    ASSERT_NE(dynamic_cast<SceneLoading*>(h->scene()), nullptr);
    EXPECT_EQ(SceneLoading::getTarget(), SCENE_TYPE_CHAPTER);
    // This test registers no builder itself, and TearDown clears the one an earlier test may have
    // set, so the map's builder must come from the launch.
    EXPECT_TRUE(SceneManage::shared()->hasSceneBuilder(SCENE_TYPE_CHAPTER));
    delete AppDelegate::get();
}

// Leaving a level goes to the map through the loading scene; with no map
// builder (a build without the map) it goes to the cover the same way.
TEST_F(SceneFlowTest, leavingALevelGoesToTheMapAndWithoutOneToTheCover) {
    Ref<Scene> play = makeRef<ProbeScene>();
    SceneManage::shared()->setSceneBuilder(SCENE_TYPE_GAME, [&] { return play; });
    // The first pass has no map builder and must end on the cover; the second registers one and
    // must end on that map.
    for (bool withMap : {false, true}) {
        SCOPED_TRACE(withMap);
        Ref<Scene> map = makeRef<ProbeScene>();
        // A null builder counts as none. The explicit SceneBuilder gives both branches of the
        // conditional a common type, which a bare lambda and nullptr do not have.
        SceneManage::shared()->setSceneBuilder(
            SCENE_TYPE_CHAPTER, withMap ? SceneManage::SceneBuilder([&] { return map; }) : nullptr);
        h->runScene(makeRef<ProbeScene>());  // a level being played
        SceneManage::shared()->replaceToChapter();
        // The extra tenth of a second carries the run past the end of the fade, when the loading
        // scene has become the current one.
        h->runSeconds(SceneManage::kFadeSeconds + 0.1);
        ASSERT_NE(dynamic_cast<SceneLoading*>(h->scene()), nullptr);
        EXPECT_EQ(SceneLoading::getTarget(), withMap ? SCENE_TYPE_CHAPTER : SCENE_TYPE_COVER);
        // The loading scene may already have counted frames during the fade in; a full
        // kSwitchFrame from here reaches the switch either way, and the fade out follows.
        h->runFrames(SceneLoading::kSwitchFrame);
        h->runSeconds(SceneManage::kFadeSeconds + 0.1);
        if (withMap) {
            EXPECT_EQ(h->scene(), map.get());
            continue;
        }
        EXPECT_NE(dynamic_cast<SceneCover*>(h->scene()), nullptr);
    }
}

TEST_F(SceneFlowTest, aSaveThatFailsTellsThePlayerOnceAndTheGameGoesOn) {
    quill::test::ExpectLog cannotWrite("files: cannot write");
    AppDelegate::create({})->applicationDidFinishLaunching();
    h->runFrames(1);
    // A folder where the record's temporary file goes: every save fails, as
    // on a full disk or a read-only folder.
    const std::string settings = SettingsStore::getInstance()->filePath();
    // The x inside keeps the folder from being empty, so it cannot simply be removed or replaced
    // to make room for the temporary file.
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(FileUtils::tempPathFor(settings) + "/x"));
    // Counts the toasts among the direct children of whichever scene is current at the call; a
    // failed cast adds 0.
    auto toasts = [&] {
        int n = 0;
        for (const Ref<Node>& child : h->scene()->getChildren())
            n += dynamic_cast<PopupToolsLayer*>(child.get()) != nullptr;
        return n;
    };
    GameData::shared()->pJinbiNumber = 321;
    GameData::shared()->saveData();
    EXPECT_EQ(toasts(), 0) << "shown on the next frame";
    h->runFrames(1);
    EXPECT_EQ(toasts(), 1);
    EXPECT_EQ(PopupToolsLayer::getText(), "Progress can't be saved");

    GameData::shared()->saveData();
    // The record in memory must keep changing although it cannot be written: 321 + 5 gives the 326
    // checked below.
    GameData::shared()->appendJinbi(5, true);
    // A second toast would also appear a frame late, so frames are run before counting again.
    h->runFrames(2);
    EXPECT_EQ(toasts(), 1) << "once per run";
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 326);
    delete AppDelegate::get();
}

TEST_F(SceneFlowTest, goingToTheBackgroundStopsTheLoopAndSilencesTheMusic) {
    AppDelegate::create({})->applicationDidFinishLaunching();
    h->runFrames(1);
    Director* d = Director::getInstance();
    d->applicationDidEnterBackground();
    EXPECT_FALSE(d->isAnimating());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.f);
    d->applicationWillEnterForeground();
    EXPECT_TRUE(d->isAnimating());
    // The fresh record has its music switch on, so coming back restores full volume; with the
    // switch off it would stay at 0.
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.f);
    delete AppDelegate::get();
}
