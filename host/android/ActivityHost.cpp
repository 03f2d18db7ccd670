#include "host/android/ActivityHost.h"

#ifdef __ANDROID__
#include <SDL.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioEngine.h"
#endif

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/data/GameData.h"
#include "host/android/JniGuard.h"

namespace featherpop::jni {

namespace {

using quill::Director;

quill::Vec2 toDesign(float x, float y) {
    return Director::getInstance()->convertToGL({x, y});
}

}  // namespace

ActivityHost& ActivityHost::get() {
    static ActivityHost* host = new ActivityHost();  // lives as long as the library
    return *host;
}

void ActivityHost::onGameThread(std::function<void()> fn) {
    std::thread::id game = gameThread_.load();
    if (game == std::thread::id() || game == std::this_thread::get_id()) {
        guarded("activity host", fn);
        return;
    }
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void ActivityHost::runQueued() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        calls.swap(queue_);
    }
    for (auto& fn : calls) guarded("activity host", fn);
}

bool ActivityHost::isRunning() const {
    return started_ && foreground_ && surface_ && !Director::getInstance()->isEnded();
}

void ActivityHost::create(std::string writablePath, std::function<void()> setUpAssets) {
    // Until frames come, the thread that creates the game is its thread.
    if (!sawFrame_) gameThread_ = std::this_thread::get_id();
    onGameThread([this, writablePath = std::move(writablePath), setUpAssets = std::move(setUpAssets)] {
        if (created_) {
            // A new activity over a game that still lives (the old one went
            // without destroy): it carries on where it was, with its folders.
            quill::logDebug("activity host: create again; the running game carries on");
            return;
        }
        created_ = true;
        foreground_ = true;
        if (setUpAssets) setUpAssets();
        quill::FileUtils* files = quill::FileUtils::getInstance();
        files->setWritablePath(writablePath);
        if (files->getWritablePath().empty())
            quill::log("activity host: no writable directory given; progress will not be kept");
        // The record is read from the directory just set, not from wherever
        // the store looked before it was known.
        quill::SettingsStore::getInstance()->reload();
        GameData::destroyInstance();
        startGameIfReady();
    });
}

void ActivityHost::destroy() {
    onGameThread([this] {
        if (!created_) return;
        if (started_ && foreground_) Director::getInstance()->applicationDidEnterBackground();
        stopGame();
        surface_.reset();
        size_ = {0.f, 0.f};
        created_ = false;
    });
}

void ActivityHost::surfaceCreated(std::shared_ptr<HostSurface> surface) {
    onGameThread([this, surface = std::move(surface)] {
        surface_ = surface;
        // Android reports the size right after; a surface that comes back with
        // the size it had is drawable at once.
        makeRenderer();
    });
}

void ActivityHost::surfaceChanged(int widthPixels, int heightPixels) {
    onGameThread([this, widthPixels, heightPixels] {
        if (widthPixels <= 0 || heightPixels <= 0) {
            quill::log("activity host: surface size %dx%d ignored", widthPixels, heightPixels);
            return;
        }
        size_ = {static_cast<float>(widthPixels), static_cast<float>(heightPixels)};
        makeRenderer();
        startGameIfReady();
    });
}

void ActivityHost::surfaceDestroyed() {
    onGameThread([this] {
        // The finger was on a surface that is gone.
        touchCancel();
        surface_.reset();
        if (started_) Director::getInstance()->setRenderer(nullptr);
    });
}

void ActivityHost::makeRenderer() {
    if (!surface_ || size_.width <= 0.f || !created_) return;
    Director* d = Director::getInstance();
    d->setFrameSize(size_);
    d->setRenderer(surface_->makeRenderer(size_));
}

void ActivityHost::startGameIfReady() {
    if (!created_ || started_ || !surface_ || size_.width <= 0.f) return;
    Director* d = Director::getInstance();
    // A game that ended earlier in this process left its end flag and scenes.
    d->reset();
    makeRenderer();
#ifdef __ANDROID__
    // OpenSL ES needs nothing from Java, unlike SDL's other Android drivers,
    // whose Java half this app does not carry.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "openslES");
    if (auto mixer = quill::MixerAudioEngine::open()) quill::AudioEngine::setInstance(std::move(mixer));
#endif
    AppDelegate* app = AppDelegate::get() ? AppDelegate::get() : AppDelegate::create({});
    app->applicationDidFinishLaunching();
    started_ = true;
    lastFrame_ = std::chrono::steady_clock::now();
    if (!foreground_) d->applicationDidEnterBackground();
}

void ActivityHost::stopGame() {
    if (!started_) return;
    Director* d = Director::getInstance();
    d->reset();
    d->setRenderer(nullptr);
    started_ = false;
    finger_ = -1;
}

bool ActivityHost::frame() {
    sawFrame_ = true;
    gameThread_ = std::this_thread::get_id();
    runQueued();
    bool alive = true;
    guarded("frame", [&] {
        Director* d = Director::getInstance();
        if (started_ && d->isEnded()) {
            stopGame();
            alive = false;
            return;
        }
        if (!isRunning()) return;
        auto now = std::chrono::steady_clock::now();
        double realDt = std::chrono::duration<double>(now - lastFrame_).count();
        lastFrame_ = now;
        d->mainLoop(realDt);
        if (d->isEnded()) {
            stopGame();
            alive = false;
        }
    });
    return alive;
}

void ActivityHost::touchDown(int pointerId, float x, float y) {
    onGameThread([this, pointerId, x, y] {
        if (!isRunning() || finger_ >= 0) return;
        finger_ = pointerId;
        Director::getInstance()->getEventDispatcher()->touchBegan(toDesign(x, y));
    });
}

void ActivityHost::touchMove(int pointerId, float x, float y) {
    onGameThread([this, pointerId, x, y] {
        if (!isRunning() || pointerId != finger_) return;
        Director::getInstance()->getEventDispatcher()->touchMoved(toDesign(x, y));
    });
}

void ActivityHost::touchUp(int pointerId, float x, float y) {
    onGameThread([this, pointerId, x, y] {
        if (pointerId != finger_) return;
        finger_ = -1;
        if (isRunning()) Director::getInstance()->getEventDispatcher()->touchEnded(toDesign(x, y));
    });
}

void ActivityHost::touchCancel() {
    onGameThread([this] {
        if (finger_ < 0) return;
        finger_ = -1;
        if (started_) Director::getInstance()->getEventDispatcher()->touchCancelled();
    });
}

void ActivityHost::backKey() {
    onGameThread([this] {
        if (!isRunning()) return;
        quill::EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        events->keyPressed(quill::KeyCode::Back);
        events->keyReleased(quill::KeyCode::Back);
    });
}

void ActivityHost::pause() {
    onGameThread([this] {
        if (!created_ || !foreground_) return;
        // A finger held while the app goes drops its aim instead of firing on return.
        touchCancel();
        foreground_ = false;
        if (started_) Director::getInstance()->applicationDidEnterBackground();
    });
}

void ActivityHost::resume() {
    onGameThread([this] {
        if (!created_ || foreground_) return;
        foreground_ = true;
        if (!started_) return;
        Director::getInstance()->applicationWillEnterForeground();
        // The time spent away is not a frame's worth of game time.
        lastFrame_ = std::chrono::steady_clock::now();
    });
}

void ActivityHost::lowMemory() {
    onGameThread([] {
        // Frames hold their textures: drop the frames first.
        quill::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
        quill::TextureCache::getInstance()->removeUnusedTextures();
    });
}

}  // namespace featherpop::jni
