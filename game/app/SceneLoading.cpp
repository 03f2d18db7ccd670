#include "game/app/SceneLoading.h"

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/WidgetImage.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneManage.h"
#include "game/play/PhysicsScene.h"
#include "game/playui/UIGuideLayer.h"

using namespace quill;

namespace {
int gTarget = SCENE_TYPE_COVER;

Texture* pictureOf(Node& node) {
    if (auto* sprite = dynamic_cast<Sprite*>(&node)) return sprite->getTexture();
    if (auto* image = dynamic_cast<ui::WidgetImage*>(&node))
        return image->hasFrame() ? image->getFrame()->getTexture() : nullptr;
    return nullptr;
}

// The first picture a visible sprite or widget of the subtree shows that is
// not decoded yet. Hidden ones wait for their first draw: decoding what play
// may never show would only raise its memory.
Texture* firstUndecodedPicture(Node& node) {
    if (!node.isVisible()) return nullptr;
    if (Texture* t = pictureOf(node); t && !t->hasPixels() && !t->isBroken()) return t;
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
    } else if (frames_ == kBuildFrame + 1 && built_) {
        makeUpcomingCard();
    } else if (frames_ > kBuildFrame && frames_ < kSwitchFrame && built_) {
        // The built scene's pictures would otherwise decode on its first
        // frames, a stutter just as play becomes playable; one a frame here
        // is hidden behind the loading animation.
        Texture* texture = firstUndecodedPicture(*built_);
        if (!texture && upcomingCard_) texture = firstUndecodedPicture(*upcomingCard_);
        if (texture && texture->loadPixels())
            Director::getInstance()->getRenderer()->prepareTexture(*texture);
    } else if (frames_ == kSwitchFrame && built_) {
        // Its text stays rendered and its pictures decoded in their caches.
        upcomingCard_ = nullptr;
        Ref<Scene> next = built_;
        built_ = nullptr;
        Director::getInstance()->replaceSceneWithFade(next, SceneManage::kFadeSeconds);
    }
}

void SceneLoading::makeUpcomingCard() {
    PhysicsScene* play = SceneManage::shared()->getPhysicsScene();
    const int guide = play ? play->upcomingGuideCard() : -1;
    if (guide < 0) return;
    if (Ref<UIGuideLayer> card = UIGuideLayer::create()) {
        card->setGuideIndex(static_cast<GuideType>(guide));
        upcomingCard_ = card;
    }
}

void SceneLoading::enterGame() {
    SceneManage::shared()->replaceToChapter();
}

void SceneLoading::writeState(nlohmann::json& out) const {
    out["scene"] = "loading";
    out["loading"] = {{"target", target_}, {"frame", frames_}};
}
