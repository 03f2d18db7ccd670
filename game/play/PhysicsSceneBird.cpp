// The bird beside the slingshot: its skeleton, its states chained on the
// completion of their animations, and the rage it brings: the aura, the rage
// ball loaded (or left pending) and the aura fading once that ball strikes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "game/data/GameData.h"
#include "game/data/Tools.h"
#include "game/play/Decorations.h"
#include "game/play/PhysicsScene.h"

using namespace quill;

namespace {
constexpr int kBirdTrack = 1;
// How long a state lasts when the bird has no skeleton to time it: the
// states still follow one another, so a rage is never stuck waiting.
constexpr float kStandInSeconds = 0.5f;
constexpr float kRageFadeSeconds = 1.f;
const char* const kStandInKey = "birdStandIn";
}  // namespace

void PhysicsScene::buildBird() {
    // The birds come with the pet downloads, so they live in the writable
    // directory like the level files.
    int bird = GameData::shared()->pChoosePet;
    if (bird < 0 || bird > 2) {
        log("play: chosen bird %d is not one of the three; the first one sits on the launcher", bird);
        bird = 0;
    }
    char name[32];
    std::snprintf(name, sizeof name, "niao00%d", bird + 1);
    const std::string base = FileUtils::getInstance()->getWritablePath() + "spine/" + name;
    if (!FileUtils::getInstance()->isFileExist(base + ".json")) {
        log("play: no bird skeleton %s.json in the writable directory; the launcher has no bird", name);
    } else {
        bird_ = SkeletonAnimation::createWithFiles(base + ".json", base + ".atlas", 1.f);
    }
    if (bird_) {
        bird_->setPosition(kBirdX, kBirdY);
        bird_->setTimeScale(1.f);
        bird_->setCompleteListener([this](int track, TrackEntry* entry) {
            // Only the state playing now moves on; a replaced one is history.
            if (track == kBirdTrack && entry == birdEntry_.get()) birdAnimationDone(launcherBird_.getState());
        });
        addChild(bird_, 2);
    }
    setNiaoSpineType(MIAO_SPINE_JUMP);
}

void PhysicsScene::setNiaoSpineType(MIAO_SPINE_TYPE state) {
    if (!isMiaoSpineType(state)) return;
    launcherBird_.setState(state);
    unschedule(kStandInKey);
    const bool loops = LauncherBird::loops(state);
    birdEntry_ = bird_ ? bird_->setAnimation(kBirdTrack, LauncherBird::animationName(state), loops) : nullptr;
    // Standing about it is a decoration; a jump or a shot moves every frame.
    if (bird_) bird_->setPoseEvery(LauncherBird::isAtRest(state) ? kDecorationPoseEvery : 1);
    if (!birdEntry_ && !loops)
        scheduleOnce([this, state](float) { birdAnimationDone(state); }, kStandInSeconds, kStandInKey);
}

bool PhysicsScene::getNiaoSpineTypeIsLock() const {
    return launcherBird_.isLocked();
}

void PhysicsScene::actionToChangeNiaoSpineType(Node*, void*) {}

std::string PhysicsScene::getBirdAnimation() const {
    return birdEntry_ ? birdEntry_->getAnimationName() : std::string();
}

void PhysicsScene::birdAnimationDone(MIAO_SPINE_TYPE finished) {
    if (finished != launcherBird_.getState() || LauncherBird::loops(finished)) return;
    long draw = 0;
    if (finished == MIAO_SPINE_STAND || finished == MIAO_SPINE_STAND2) {
        srand48(Tools::getNowTimeSec());
        draw = lrand48();
    }
    setNiaoSpineType(LauncherBird::afterCompletion(finished, draw));
    if (finished == MIAO_SPINE_BAOQI) loadRageBall();
}

void PhysicsScene::loadRageBall() {
    if (rageEffect_) {
        rageEffect_->stopAllActions();
        rageEffect_->setOpacity(255);
        rageEffect_->setVisible(true);
    }
    const BALL_TYPE rage = getRageBallType(GameData::shared()->pChoosePet);
    // The end of the rage turn may already have put it in the slingshot.
    if (getReadBallType() == rage) return;
    // Mid-flight or mid-jump: the next ball to rest in the slingshot becomes it.
    if (!replaceShootBall(rage)) scoring_.setRagePending(true);
}

void PhysicsScene::rageBallStruck() {
    setNiaoSpineType(MIAO_SPINE_BAOQI3);
    if (rageEffect_)
        rageEffect_->runAction(Sequence::create(FadeOut::create(kRageFadeSeconds), Hide::create()));
    if (rageBar_) rageBar_->runAction(FadeOut::create(kRageFadeSeconds));
}
