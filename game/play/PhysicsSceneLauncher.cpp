// The launcher: dealing, loading, swapping and replacing the balls that wait
// in and beside the slingshot, and the ball count of the ball-count stages.
#include <cstdlib>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/Log.h"
#include "game/data/GameData.h"
#include "game/data/Tools.h"
#include "game/play/PhysicsScene.h"

using namespace quill;

namespace {
constexpr float kDealScaleSeconds = 0.2f;
constexpr float kJumpSeconds = 0.2f;
constexpr float kJumpHeight = 35.f;
constexpr float kArrivalPause = 0.05f;
}  // namespace

BALL_TYPE PhysicsScene::getRageBallType(int chosenBird) {
    switch (chosenBird) {
        case 1:
            return BALL_ROW;
        case 2:
            return BALL_SAME_COLOR;
        default:
            return BALL_BOMB;
    }
}

bool PhysicsScene::mayDeal() const {
    int kind = chapter_.leixingtype;
    // Ball-count stages deal only while balls remain; the clock stages always.
    if (kind == STAGE_TYPE_SPRITE || kind == STAGE_TYPE_ZHENGJIU_CHONGWU)
        return GameData::shared()->shengYuQiuShu > 0;
    return true;
}

void PhysicsScene::addLauncherBall(Ball* ball) {
    // Launcher balls never collide: their bodies wait switched off.
    if (PhysicsBody* body = ball->getPhysicsBody()) body->setEnabled(false);
    ball->active = false;
    addChild(ball, 3);
}

void PhysicsScene::creatReadyBall() {
    std::vector<BALL_TYPE> candidates;
    candidates.reserve(kLists);
    for (int c = 0; c < kLists; ++c)
        for (int l = kLines - 1; l >= 0; --l) {
            const Ball* b = board_[l][c].get();
            // Colours 1 to 5 only: colour 6, coins, birds and specials are
            // passed over, and an empty-type ball (type 0) must never be dealt.
            if (b && b->active && !b->removing && b->getType() >= BALL_COLOR_1 &&
                b->getType() <= BALL_COLOR_5) {
                candidates.push_back(b->getType());
                break;
            }
        }
    if (candidates.empty())
        candidates = {BALL_COLOR_1, BALL_COLOR_2, BALL_COLOR_3, BALL_COLOR_4, BALL_COLOR_5};

    if (ready_ || !mayDeal()) {
        uiSetShengYuQiuShuValue(0);
        return;
    }
    srand48(Tools::getNowTimeSec());
    // Not deduplicated: a colour lowest in several columns comes more often.
    BALL_TYPE type = candidates[static_cast<std::size_t>(lrand48()) % candidates.size()];
    if (launchCount_ >= 0 && launchCount_ < static_cast<int>(chapter_.shootball.size())) {
        int listed = chapter_.shootball[static_cast<std::size_t>(launchCount_)];
        // Birds, coins and empty balls cannot be fired and would block the
        // launcher for good.
        if ((listed >= BALL_COLOR_1 && listed <= BALL_COLOR_6) ||
            (listed >= BALL_PIERCE && listed <= BALL_RAINBOW))
            type = static_cast<BALL_TYPE>(listed);
        else
            log("play: launcher list entry %d is %d, not a ball that can be shot; dealing a colour instead",
                launchCount_, listed);
    }
    creatReadyBall(type);
}

void PhysicsScene::creatReadyBall(BALL_TYPE type) {
    if (ready_ || !mayDeal()) {
        uiSetShengYuQiuShuValue(0);
        return;
    }
    ready_ = Ball::create(world_, type, 0, {kReadyX, kReadyY}, -1, -1, true, false);
    addLauncherBall(ready_);
    ready_->setScale(0.f);
    ready_->runAction(ScaleTo::create(kDealScaleSeconds, 0.94f));
    int kind = chapter_.leixingtype;
    if (kind == STAGE_TYPE_SPRITE || kind == STAGE_TYPE_ZHENGJIU_CHONGWU) {
        GameData* g = GameData::shared();
        --g->shengYuQiuShu;
        // The ball in the slingshot still counts as left.
        uiSetShengYuQiuShuValue(g->shengYuQiuShu + 1);
    }
    ++launchCount_;
}

bool PhysicsScene::readyToShootBall() {
    if (!ready_ || loaded_) return false;
    loaded_ = ready_;
    ready_ = nullptr;
    arrived_ = false;
    loaded_->stopAllActions();
    loaded_->setScale(0.94f);
    Ref<Sequence> jump = Sequence::create(
        JumpTo::create(kJumpSeconds, {kSlingX, kSlingY}, kJumpHeight, 1), DelayTime::create(kArrivalPause),
        CallBack::create([this] { actionReplaceReadyBallAndShootBallCallBack(); }));
    jump->setTag(kTagLoadJump);
    loaded_->runAction(jump);
    ++shotsLoaded_;
    return true;
}

void PhysicsScene::actionReplaceReadyBallAndShootBallCallBack() {
    canSwap_ = true;
    arrived_ = true;
    if (ragePending_) replaceShootBall(getRageBallType(GameData::shared()->pChoosePet));
    wobbleSlingshot(-6.f, false);
}

void PhysicsScene::replaceReadyBallAndShootBall() {
    if (!loaded_ || !ready_) return;
    std::swap(loaded_, ready_);
    canSwap_ = false;
    arrived_ = false;
    loaded_->stopAllActions();
    Ref<Sequence> jump = Sequence::create(
        JumpTo::create(kJumpSeconds, {kSlingX, kSlingY}, kJumpHeight, 1), DelayTime::create(kArrivalPause),
        CallBack::create([this] { actionReplaceReadyBallAndShootBallCallBack(); }));
    jump->setTag(kTagLoadJump);
    loaded_->runAction(jump);
    ready_->stopAllActions();
    // The outgoing ball dips on its way to the side.
    ready_->runAction(JumpTo::create(kJumpSeconds, {kReadyX, kReadyY}, -kJumpHeight, 1));
}

void PhysicsScene::creatShootBall(BALL_TYPE type) {
    if (loaded_) return;
    loaded_ = Ball::create(world_, type, 0, {kSlingX, kSlingY}, -1, -1, true, false);
    addLauncherBall(loaded_);
    loaded_->setScale(0.f);
    loaded_->runAction(ScaleTo::create(kDealScaleSeconds, 0.94f));
}

bool PhysicsScene::replaceShootBall(BALL_TYPE type) {
    if (!loaded_ || !arrived_ || shotInFlight_ || !canSwap_) return false;
    Ref<Ball> replacement = Ball::create(world_, type, 0, loaded_->getPosition(), -1, -1, true, false);
    addLauncherBall(replacement);
    loaded_->removeFromParentAndCleanup(true);
    loaded_ = replacement;
    return true;
}

int PhysicsScene::getReadBallType() const {
    return loaded_ ? loaded_->getType() : 0;
}

int PhysicsScene::getReadyBallType() const {
    return ready_ ? ready_->getType() : 0;
}

// --- bird stand-in ------------------------------------------------------------------------

void PhysicsScene::setNiaoSpineType(MIAO_SPINE_TYPE state) {
    if (!isMiaoSpineType(state)) return;
    niaoState_ = state;
}

bool PhysicsScene::getNiaoSpineTypeIsLock() const {
    return (niaoState_ >= MIAO_SPINE_BAOQI && niaoState_ <= MIAO_SPINE_DIE2) || niaoState_ == MIAO_SPINE_WIN;
}
