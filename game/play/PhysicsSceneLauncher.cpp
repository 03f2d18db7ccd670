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

// Choices 1 and 2 have their own ball; any other value, 0 included, falls back to the bomb, so an
// unexpected choice still yields a ball that can be shot.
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
    // Ball-count stages deal only while balls remain; the clock stages always.
    return !rules_->countsBalls() || GameData::shared()->shengYuQiuShu > 0;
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
    // No column gave a colour, for example on an empty board, so the five plain colours stand in
    // and the chooser gets a list with something in it.
    if (candidates.empty())
        candidates = {BALL_COLOR_1, BALL_COLOR_2, BALL_COLOR_3, BALL_COLOR_4, BALL_COLOR_5};

    if (launcher_.getReady() || !mayDeal()) {
        uiSetShengYuQiuShuValue(0);
        return;
    }
    srand48(Tools::getNowTimeSec());
    const long draw = lrand48();
    const int count = launcher_.getLaunchCount();
    // The launch count indexes the stage's list but may lie outside it, so both bounds are tested
    // before the entry is read. This block just logs; the choice itself is made by the call below.
    if (count >= 0 && count < static_cast<int>(chapter_.shootball.size()) &&
        !Launcher::isShootable(chapter_.shootball[static_cast<std::size_t>(count)]))
        log("play: launcher list entry %d is %d, not a ball that can be shot; dealing a colour instead",
            count, chapter_.shootball[static_cast<std::size_t>(count)]);
    creatReadyBall(launcher_.chooseDeal(candidates, chapter_.shootball, draw));
}

void PhysicsScene::creatReadyBall(BALL_TYPE type) {
    if (launcher_.getReady() || !mayDeal()) {
        uiSetShengYuQiuShuValue(0);
        return;
    }
    Ref<Ball> ball = Ball::create(world_, type, 0, {kReadyX, kReadyY}, -1, -1, true, false);
    addLauncherBall(ball);
    ball->setScale(0.f);
    ball->runAction(ScaleTo::create(kDealScaleSeconds, 0.94f));
    // The count drops when a ball is dealt, not when it is shot. With 10 left, the stored count
    // becomes 9 while the display shows 10; dealing the last one stores 0 and shows 1.
    if (rules_->countsBalls()) {
        GameData* g = GameData::shared();
        --g->shengYuQiuShu;
        // The ball in the slingshot still counts as left.
        uiSetShengYuQiuShuValue(g->shengYuQiuShu + 1);
    }
    launcher_.deal(ball);
}

// Shared by loading and swapping. The callback runs 0.25 seconds after the start, 0.2 for the jump
// and 0.05 for the pause, and finishes the move for whichever ball the launcher then holds.
void PhysicsScene::jumpIntoSlingshot(Ball* ball) {
    ball->stopAllActions();
    Ref<Sequence> jump = Sequence::create(
        JumpTo::create(kJumpSeconds, {kSlingX, kSlingY}, kJumpHeight, 1), DelayTime::create(kArrivalPause),
        CallBack::create([this] { actionReplaceReadyBallAndShootBallCallBack(); }));
    jump->setTag(kTagLoadJump);
    ball->runAction(jump);
}

bool PhysicsScene::readyToShootBall() {
    if (!launcher_.load()) return false;
    Ball* loaded = launcher_.getLoaded();
    jumpIntoSlingshot(loaded);
    // Set after the jump has begun, because starting it stops all actions, including the growth
    // from scale 0 that a freshly dealt ball may still be running.
    loaded->setScale(0.94f);
    return true;
}

void PhysicsScene::actionReplaceReadyBallAndShootBallCallBack() {
    // The arrival is recorded before a pending rage ball is tried, since the replacement asks the
    // launcher whether it may replace the loaded ball.
    launcher_.arrive();
    if (scoring_.isRagePending()) replaceShootBall(getRageBallType(GameData::shared()->pChoosePet));
    wobbleSlingshot(-6.f, false);
}

void PhysicsScene::replaceReadyBallAndShootBall() {
    if (!launcher_.swap()) return;
    jumpIntoSlingshot(launcher_.getLoaded());
    Ball* ready = launcher_.getReady();
    ready->stopAllActions();
    // The outgoing ball dips on its way to the side.
    ready->runAction(JumpTo::create(kJumpSeconds, {kReadyX, kReadyY}, -kJumpHeight, 1));
}

// Fills an empty slingshot directly, without going through the ready place and without charging
// the ball count.
void PhysicsScene::creatShootBall(BALL_TYPE type) {
    if (launcher_.getLoaded()) return;
    Ref<Ball> ball = Ball::create(world_, type, 0, {kSlingX, kSlingY}, -1, -1, true, false);
    addLauncherBall(ball);
    ball->setScale(0.f);
    ball->runAction(ScaleTo::create(kDealScaleSeconds, 0.94f));
    launcher_.setLoaded(ball);
}

bool PhysicsScene::replaceShootBall(BALL_TYPE type) {
    if (!launcher_.mayReplace(isShotInFlight())) return false;
    // Held by reference because the old ball leaves both the scene and the launcher below. The
    // replacement takes over its position, which is read before the removal.
    Ref<Ball> old = launcher_.getLoaded();
    Ref<Ball> replacement = Ball::create(world_, type, 0, old->getPosition(), -1, -1, true, false);
    addLauncherBall(replacement);
    old->removeFromParentAndCleanup(true);
    launcher_.setLoaded(replacement);
    return true;
}

int PhysicsScene::getReadBallType() const {
    return launcher_.getLoadedType();
}

int PhysicsScene::getReadyBallType() const {
    return launcher_.getReadyType();
}
