#include "game/app/SceneLoading.h"

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/Sprite.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneManage.h"

using namespace quill;

namespace {
int gTarget = SCENE_TYPE_COVER;

// The first picture a visible sprite of the subtree shows that is not
// decoded yet. Hidden ones wait for their first draw: decoding what play may
// never show would only raise its memory.
Texture* firstUndecodedPicture(Node& node) {
    if (!node.isVisible()) return nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
        Texture* t = sprite->getTexture();
        if (t && !t->hasPixels() && !t->isBroken()) return t;
    }
    for (const Ref<Node>& child : node.getChildren())
        if (Texture* t = firstUndecodedPicture(*child)) return t;
    return nullptr;
}
}  // namespace

void SceneLoading::setTarget(int target) {
    gTarget = target;
}
int SceneLoading::getTarget() {
    return gTarget;
}

Ref<Scene> SceneLoading::createScene() {
    return create();
}

Ref<SceneLoading> SceneLoading::create() {
    auto s = makeRef<SceneLoading>();
    return s->init() ? s : nullptr;
}

bool SceneLoading::init() {
    target_ = gTarget;
    Size visible = Director::getInstance()->getVisibleSize();
    if (auto anim =
            SkeletonAnimation::createWithFiles("spine/loading01.json", "spine/loading01.atlas", 1.f)) {
        anim->setPosition(visible.width / 2, visible.height / 2);
        anim->setAnimation(0, "animation", true);
        anim->setName("loading");
        addChild(anim);
    }
    scheduleUpdate();
    return true;
}

void SceneLoading::onEnter() {
    Scene::onEnter();
    MusicHelper::shared()->playMusic("sound/mainBG.mp3", true);
    frames_ = 0;
}

void SceneLoading::update(float) {
    ++frames_;
    if (frames_ == kBuildFrame) {
        SceneManage::shared()->releaseAndRetainSpriteFrameCache_Game();
        built_ = SceneManage::shared()->buildScene(target_);
    } else if (frames_ > kBuildFrame && frames_ < kSwitchFrame && built_) {
        // The built scene's pictures would otherwise decode on its first
        // frames, a stutter just as play becomes playable; one a frame here
        // is hidden behind the loading animation.
        if (Texture* texture = firstUndecodedPicture(*built_)) {
            if (texture->loadPixels()) Director::getInstance()->getRenderer()->prepareTexture(*texture);
        }
    } else if (frames_ == kSwitchFrame && built_) {
        Ref<Scene> next = built_;
        built_ = nullptr;
        Director::getInstance()->replaceSceneWithFade(next, SceneManage::kFadeSeconds);
    }
}

void SceneLoading::enterGame() {
    SceneManage::shared()->replaceToChapter();
}

void SceneLoading::writeState(nlohmann::json& out) const {
    out["scene"] = "loading";
    out["loading"] = {{"target", target_}, {"frame", frames_}};
}
