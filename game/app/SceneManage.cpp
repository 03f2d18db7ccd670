#include "game/app/SceneManage.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/app/SceneCover.h"
#include "game/app/SceneLoading.h"

using quill::Ref;
using quill::Scene;

namespace {
const char* const kAtlases[] = {"img/texture", "img/goldTexture", "img/plistGift", "img/plistGuide",
                                "img/plistUi", "img/plistUi1",    "img/plistUi2",  "img/plistShop"};

// A named frame animation rebuilt from frame names; frames missing from the
// atlases are dropped with one log line by the animation itself.
void rebuildAnimation(const char* name, const std::vector<std::string>& frames, double delay) {
    auto* cache = quill::AnimationCache::getInstance();
    cache->removeAnimation(name);
    if (auto anim = quill::Animation::createWithSpriteFrameNames(frames, delay, 1))
        cache->addAnimation(anim, name);
}

std::vector<std::string> numberedNames(const char* shortPattern, const char* longPattern, int count) {
    std::vector<std::string> names;
    char buf[64];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(buf, sizeof buf, i < 10 ? shortPattern : longPattern, i);
        names.push_back(buf);
    }
    return names;
}
}  // namespace

SceneManage* SceneManage::shared() {
    static SceneManage* instance = new SceneManage();  // lives until the process ends
    return instance;
}

void SceneManage::setSceneBuilder(SCENE_TYPE target, SceneBuilder builder) {
    if (target == SCENE_TYPE_CHAPTER) mapBuilder_ = std::move(builder);
    if (target == SCENE_TYPE_GAME) playBuilder_ = std::move(builder);
}

bool SceneManage::hasSceneBuilder(SCENE_TYPE target) const {
    switch (target) {
        case SCENE_TYPE_COVER:
            return true;
        case SCENE_TYPE_CHAPTER:
            return static_cast<bool>(mapBuilder_);
        case SCENE_TYPE_GAME:
            return static_cast<bool>(playBuilder_);
    }
    return false;
}

Ref<Scene> SceneManage::buildScene(int target) const {
    switch (target) {
        case SCENE_TYPE_COVER:
            return SceneCover::createScene();
        case SCENE_TYPE_CHAPTER:
            return mapBuilder_ ? mapBuilder_() : nullptr;
        case SCENE_TYPE_GAME:
            return playBuilder_ ? playBuilder_() : nullptr;
        default:
            return nullptr;
    }
}

void SceneManage::replaceToSceneCover() {
    if (Ref<Scene> s = SceneCover::createScene())
        quill::Director::getInstance()->replaceSceneWithFade(s, kFadeSeconds);
}

void SceneManage::replaceToSceneLoadIng(SCENE_TYPE target) {
    physicsScene_ = nullptr;
    setSceneMap(nullptr);
    SceneLoading::setTarget(target);
    if (Ref<Scene> s = SceneLoading::createScene())
        quill::Director::getInstance()->replaceSceneWithFade(s, kFadeSeconds);
}

void SceneManage::replaceToChapter() {
    physicsScene_ = nullptr;
    // Until the level map is part of the game, leaving a level goes back to
    // the cover, whose Play starts the next one, rather than to a loading
    // screen that never ends.
    replaceToSceneLoadIng(mapBuilder_ ? SCENE_TYPE_CHAPTER : SCENE_TYPE_COVER);
}

void SceneManage::replaceToPhysicsScene() {
    if (Ref<Scene> s = playBuilder_ ? playBuilder_() : nullptr)
        quill::Director::getInstance()->replaceSceneWithFade(s, kFadeSeconds);
}

void SceneManage::releaseAndRetainSpriteFrameCache_Game() {
    auto* frames = quill::SpriteFrameCache::getInstance();
    frames->removeUnusedSpriteFrames();
    quill::TextureCache::getInstance()->removeUnusedTextures();
    for (const char* atlas : kAtlases) frames->addSpriteFramesWithFile(std::string(atlas) + ".plist");
    // The spinning coin and the burst of a ball, each played once per run.
    rebuildAnimation("jinBiAnimation", numberedNames("gold00%d.png", "gold0%d.png", 5), 0.08);
    rebuildAnimation("baoZhaAnimation", numberedNames("00%d.png", "0%d.png", 17), 0.04);
}
