/*
 * Starts the game and handles its moves to and from the background. create() makes the single
 * object; applicationDidFinishLaunching() then sets up the screen, registers the scene builders,
 * dialogs and save-failure handler, and last of all chooses the first scene, which may depend on
 * them. A failed save is shown as a toast through the scheduler.
 */
#include "game/app/AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Log.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/data/UserExchangeData.h"
#include "game/data/XmlDataMgr.h"
#include "game/map/MapDialogs.h"
#include "game/map/SceneMap.h"
#include "game/play/AutoPlayer.h"
#include "game/play/PhysicsScene.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/shops/UIPropsLayer.h"

using namespace quill;

namespace {
constexpr const char* kSaveFailedText = "Progress can't be saved";
constexpr const char* kSaveFailedFont = "fonts/Marker Felt.ttf";
constexpr const char* kToastFrames = "img/plistUi1.plist";
}  // namespace

AppDelegate* AppDelegate::instance_ = nullptr;

AppDelegate* AppDelegate::create(StartOptions options) {
    logDebug("featherpop: native entry, creating the application");
    // The old object goes first: its destructor clears instance_ and the save-failure handler,
    // which would undo the new object's set-up if it ran later.
    delete instance_;
    instance_ = new AppDelegate(options);
    return instance_;
}

AppDelegate::~AppDelegate() {
    if (instance_ == this) {
        instance_ = nullptr;
        GameData::setSaveFailureHandler({});
    }
}

void AppDelegate::applicationDidFinishLaunching() {
    Director* d = Director::getInstance();
    d->setDesignResolutionSize({480.f, 800.f});
    d->setAnimationInterval(1.0 / 60.0);
    // Both handlers capture this, so they depend on the object staying alive.
    d->setBackgroundHandlers([this] { applicationDidEnterBackground(); },
                             [this] { applicationWillEnterForeground(); });
    PhysicsScene::registerSceneBuilder();
    SceneMap::registerSceneBuilder();
    registerMapDialogs();
    UIPropsLayer::registerAsPropsShop();
    if (options_.autoplay) {
        // Copied into locals so that the builder, which runs for later play scenes, does not
        // capture this object.
        const int hold = options_.autoplayHoldFrames;
        const bool props = options_.autoplayProps;
        SceneManage::shared()->setSceneBuilder(SCENE_TYPE_GAME, [hold, props] {
            Ref<Scene> scene = PhysicsScene::createScene();
            if (Ref<AutoPlayer> player = AutoPlayer::create(hold, props)) scene->addChild(player);
            return scene;
        });
    }
    GameData::setSaveFailureHandler(showSaveFailure);

    // Levels count from 1 and indices from 0: start level 5 becomes index 4, and the last level
    // accepted is kMaxLevelIndex + 1.
    if (options_.startLevel >= 1 && options_.startLevel <= GameData::kMaxLevelIndex + 1) {
        // Skipping the cover skips what it loads on entry: the texts and prices.
        XmlDataMgr::getInstance()->initXmlData();
        UserExchangeData::getInstance()->initData();
        GameData::shared()->curLevelIndex = options_.startLevel - 1;
        SceneManage::shared()->replaceToSceneLoadIng(SCENE_TYPE_GAME);
    } else {
        // Zero is the ordinary request for the cover, so only other rejected numbers are logged.
        if (options_.startLevel != 0)
            log("featherpop: no level %d; starting on the cover", options_.startLevel);
        SceneManage::shared()->replaceToSceneCover();
    }
}

void AppDelegate::showSaveFailure() {
    // On the next frame: a save can fail before the first scene is up, or in
    // the middle of a scene change.
    Director::getInstance()->getScheduler()->schedule(
        [](float) {
            // The cover shows before play has loaded the toast's backing.
            SpriteFrameCache* frames = SpriteFrameCache::getInstance();
            if (!frames->isSpriteFramesWithFileLoaded(kToastFrames))
                frames->addSpriteFramesWithFile(kToastFrames);
            // The scene is looked up when the callback runs, so the toast lands on whichever scene
            // is current by then. With none running, nothing is shown.
            if (Scene* scene = Director::getInstance()->getRunningScene())
                PopupToolsLayer::showToast(scene, kSaveFailedText, kSaveFailedFont);
        },
        instance_, 0.f, 0, 0.f, false, "saveFailedToast");
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    MusicHelper::shared()->pauseMusic();
    // Play held, not paused and not over: the same as pressing the HUD's
    // pause, so the player comes back to a paused board.
    if (PhysicsScene* play = SceneManage::shared()->getPhysicsScene();
        play && !play->isPaused() && !play->isGameOver()) {
        // The HUD may be null, in which case the board is left unpaused.
        if (UiGameLayer* hud = play->getUiGameLayer()) hud->menuPauseCallback(nullptr);
    }
}

// Restarts the frames and the music only; a board paused on the way out stays paused until
// something else resumes it.
void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    MusicHelper::shared()->resumeMusic();
}
