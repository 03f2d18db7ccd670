// The end of play: the end-of-turn check that asks the stage's rules, the
// end dialogs a failure or a loss opens, and the win sequence with its bonus
// balls, the final score, the stage record and the lives it pays.

#include <algorithm>
#include <cstdlib>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/Log.h"
#include "game/app/LotuseedCallJava.h"
#include "game/app/MusicHelper.h"
#include "game/data/GameData.h"
#include "game/data/Tools.h"
#include "game/pets/BasePet.h"
#include "game/play/PhysicsScene.h"
#include "game/playui/UIGameDialogLayer.h"

using namespace quill;

namespace {

constexpr float kEndDialogDelay = 1.f;
constexpr float kWinFallDelay = 1.f;
constexpr float kBonusCheckSeconds = 1.f;
constexpr float kBonusBallGap = 0.03f;
constexpr float kLauncherShrinkSeconds = 0.2f;
constexpr int kEndDialogZ = 100;
constexpr float kSettleCheckSeconds = 0.1f;

}  // namespace

// --- the end-of-turn check ------------------------------------------------------------------------

void PhysicsScene::checkGameEnd(bool newBall) {
    if (isGameOver()) return;
    ballCount_ = model_.liveCount();
    if (scoring_.takeComboPending()) shootBallIsLianXiao(false);
    // The clock and the sinking board ask mid-turn; only the end of a turn
    // moves the turn along.
    if (newBall) turn_.checkEnd();
    switch (rules_->checkEndOfTurn(stageFacts())) {
        case STAGE_GO_ON:
            break;
        case STAGE_GOAL_MET:
            // The stars are judged once the turn's bursts and falls have
            // scored: the shot that meets the goal often earns the star too.
            turn_.end(true);
            if (ui_) ui_->setMenuEnabled(false);
            judgingGoal_ = true;
            schedule([this](float) { judgeGoalMet(); }, kSettleCheckSeconds, "judgeGoal");
            return;
        case STAGE_LOST:
            failLevel(rules_->lossDialog(), rules_->lossDialog() == StageRules::kLoseDialog);
            break;
        case STAGE_WIN:
            startWinSequence();
            return;
    }
    if (!newBall) return;
    dealNextBall();
}

void PhysicsScene::dealNextBall() {
    const bool ended = isGameOver();
    if (!ended) turn_.deal();
    if (scoring_.isRagePending()) {
        creatShootBall(getRageBallType(GameData::shared()->pChoosePet));
    } else if (readyToShootBall()) {
        creatReadyBall();
    }
    if (!ended) turn_.aim();
}

void PhysicsScene::judgeGoalMet() {
    if (!isTurnSettled()) return;
    unschedule("judgeGoal");
    judgingGoal_ = false;
    if (GameData::shared()->winStars >= 1) {
        startWinSequence();
    } else {
        failLevel(StageRules::kLoseDialog, true);
    }
}

bool PhysicsScene::isTurnSettled() const {
    if (!falling_.empty()) return false;
    for (const auto& row : board_)
        for (const Ref<Ball>& b : row)
            if (b && b->removing) return false;
    return true;
}

// --- failing and losing ---------------------------------------------------------------------------

void PhysicsScene::failLevel(int dialogType, bool birdDies) {
    turn_.end(false);
    if (ui_) ui_->setMenuEnabled(false);
    runAction(Sequence::create(
        DelayTime::create(kEndDialogDelay),
        CallBack::create([this, dialogType, birdDies] { actionToGameEndOrContinue(dialogType, birdDies); })));
}

void PhysicsScene::actionToGameEndOrContinue(int dialogType, bool birdDies) {
    if (birdDies) setNiaoSpineType(MIAO_SPINE_DIE);
    // The time offer must not watch its own seconds run out.
    if (rules_->pausesOnLoss() && dialogType == rules_->lossDialog()) gamePause();
    openEndDialog(dialogType);
}

UIGameDialogLayer* PhysicsScene::openEndDialog(int dialogType) {
    endDialogType_ = dialogType;
    UIGameDialogLayer::setShowType(dialogType);
    Ref<UIGameDialogLayer> dialog = UIGameDialogLayer::create();
    if (!dialog) {
        log("play: end dialog %d could not be made; play stays over", dialogType);
        return nullptr;
    }
    addChild(dialog, kEndDialogZ);
    return dialog.get();
}

void PhysicsScene::continuePlay() {
    if (!isGameOver() || turn_.getState() == TURN_WON) return;
    turn_.resume();
    if (ui_) ui_->setMenuEnabled(true);
    // A loss on the clock can come while the last shot flies; that shot's
    // turn found play over and dealt nothing, so the slingshot is empty.
    if (!launcher_.getLoaded() && !isShotInFlight()) dealNextBall();
}

// --- winning --------------------------------------------------------------------------------------

void PhysicsScene::startWinSequence() {
    GameData* g = GameData::shared();
    turn_.end(true);
    if (ui_) ui_->setMenuEnabled(false);

    // Everything still on the board lets go together, hangs a second, then
    // falls for its points; the free run keeps its board.
    for (auto& row : board_)
        for (Ref<Ball>& b : row)
            if (b) {
                b->linked = false;
                b->fallDelay = kWinFallDelay;
            }
    if (rules_->kind() != STAGE_TYPE_TIME_FREE) unLinkBallDown();

    for (Ball* b : {launcher_.getLoaded(), launcher_.getReady()})
        if (b) b->runAction(ScaleTo::create(kLauncherShrinkSeconds, 0.f));

    // What is left over is paid as bonus balls: the balls or the seconds.
    switch (rules_->kind()) {
        case STAGE_TYPE_SPRITE:
        case STAGE_TYPE_ZHENGJIU_CHONGWU:
            g->ballCoin = g->shengYuQiuShu;
            break;
        case STAGE_TYPE_TIME:
            g->shengYuQiuShu = g->ballCoin = clock_.getRemainingTime();
            break;
        case STAGE_TYPE_TIME_FREE:
            g->shengYuQiuShu = -1;
            g->ballCoin = clock_.getRemainingTime();
            break;
        default:
            g->shengYuQiuShu = g->ballCoin = -1;
            break;
    }
    bonusVelocities_.clear();
    for (int i = 0; i <= g->shengYuQiuShu; ++i) {
        const long first = lrand48() % 1000, second = lrand48() % 500;
        bonusVelocities_.push_back({static_cast<float>(first - 500), static_cast<float>(second + 1000)});
    }
    bonusFired_ = 0;

    setNiaoSpineType(MIAO_SPINE_WIN);
    if (rageBar_) rageBar_->setVisible(false);
    scheduleOnce([this](float) { unShootBallOut(); }, kEndDialogDelay, "winBonus");
}

void PhysicsScene::unShootBallOut() {
    bonusPhase_ = true;
    schedule([this](float) { checkBonusPhase(); }, kBonusCheckSeconds, "bonusPhase");
    checkBonusPhase();
}

void PhysicsScene::checkBonusPhase() {
    // What left the screen will never reach the floor.
    const Size visible = Director::getInstance()->getVisibleSize();
    const Rect view{0.f, 0.f, visible.width, visible.height};
    for (auto it = falling_.begin(); it != falling_.end();) {
        if (view.containsPoint((*it)->getPosition())) {
            ++it;
            continue;
        }
        removeBallChild(*it);
        it = falling_.erase(it);
    }
    if (!falling_.empty() || bonusFiring_) return;
    if (GameData::shared()->shengYuQiuShu >= 0) {
        bonusFiring_ = true;
        fireBonusBall();
        return;
    }
    unschedule("bonusPhase");
    bonusPhase_ = false;
    finishWin();
}

void PhysicsScene::fireBonusBall() {
    GameData* g = GameData::shared();
    if (g->shengYuQiuShu < 0) {
        bonusFiring_ = false;
        return;
    }
    --g->shengYuQiuShu;
    if (rules_->countsBalls()) {
        if (g->shengYuQiuShu > 0) {
            uiSetShengYuQiuShuValue(g->shengYuQiuShu);
        } else {
            uiSetShengYuQiuShuVisible(false);
        }
    } else if (rules_->hasTimeLimit() && ui_) {
        ui_->setShengYuTimesValue(std::max(0, g->shengYuQiuShu));
    }

    const Vec2 velocity = bonusFired_ < bonusVelocities_.size() ? bonusVelocities_[bonusFired_] : Vec2{};
    ++bonusFired_;
    const auto colour = static_cast<BALL_TYPE>(BALL_COLOR_1 + lrand48() % 5);
    Ref<Ball> ball = Ball::create(world_, colour, ADD_NONE, {kSlingX, kSlingY}, -1, -1, true, true);
    if (PhysicsBody* body = ball->getPhysicsBody()) {
        body->setContactTestValue(Ball::kContactFalling);
        body->setVelocity(velocity);
    }
    ball->falling = true;
    addBallChild(ball, 2);
    falling_.push_back(ball);
    MusicHelper::shared()->playEffect("sound/shit.wav", false);
    const long r1 = lrand48(), r2 = lrand48();
    logDebug("r1=%ld", r1);
    logDebug("r2=%ld", r2);
    logDebug("--------------------");
    // An action, not a keyed timer: a timer cannot set itself again from its own call.
    runAction(
        Sequence::create(DelayTime::create(kBonusBallGap), CallBack::create([this] { fireBonusBall(); })));
}

int PhysicsScene::getBonusLeft() const {
    if (turn_.getState() != TURN_WON) return 0;
    return std::max(0, static_cast<int>(bonusVelocities_.size()) - static_cast<int>(bonusFired_));
}

void PhysicsScene::finishWin() {
    GameData* g = GameData::shared();
    const float extra =
        static_cast<float>(scoring_.getScore()) * (1.f + BasePet::getChoosePetCoinPer(g->pChoosePet));
    logDebug("setWinScore()--------extraScore--%f: ", extra);
    scoring_.setScore(static_cast<int>(extra));
    if (ui_) ui_->setFenshu(scoring_.getScore());
    if (g->jinBiMoShi != 1) saveStageInfo(g->curLevelIndex, scoring_.getScore(), g->winStars);
    actionEnterGameWinCallback();
    const int lives = g->winStars >= 3 ? 5 : g->winStars == 2 ? 2 : 0;
    if (lives > 0) {
        g->appendLife(lives);
        g->saveData();
    }
}

void PhysicsScene::saveStageInfo(int levelIndex, int score, int stars) {
    if (!GameData::shared()->saveStageInfo(levelIndex, stars, score))
        log("play: the result of level %d could not be saved", levelIndex + 1);
}

void PhysicsScene::actionEnterGameWinCallback() {
    GameData* g = GameData::shared();
    if (g->jinBiMoShi == 1) {
        LotuseedCallJava::onMissionEnd(LotuseedCallJava::kGoldModeMission);
    } else {
        if (g->curLevelIndex == g->pUnlockLevel)
            g->pUnlockLevel = std::min(g->curLevelIndex + 1, GameData::kMaxLevelIndex);
        LotuseedCallJava::onMissionEnd(g->curLevelIndex + 1);
    }
    if (UIGameDialogLayer* dialog = openEndDialog(kWinDialog)) {
        dialog->setWinScore(scoring_.getScore());
        dialog->calcWinCoin(g->winStars, scoring_.getScore(), g->ballCoin, g->maxContinueCleanTimes,
                            scoring_.getCoinsCollected());
    }
}
