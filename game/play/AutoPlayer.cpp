#include "game/play/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "game/data/GameData.h"
#include "game/play/AimState.h"
#include "game/play/PhysicsScene.h"
#include "game/play/PlayScene.h"
#include "game/play/PlayTurn.h"
#include "game/playui/UIGuideLayer.h"
#include "game/playui/UiGameLayer.h"

using namespace quill;

namespace {

const Vec2 kSling{PhysicsScene::kSlingX, PhysicsScene::kSlingY};
constexpr float kTouchRadius = 150.f;  // how far above the slingshot the finger goes
constexpr float kFirstAngle = 11.f;    // degrees from the horizontal, just past the limit
constexpr float kAngleStep = 2.f;
constexpr int kMaxFlightFrames = 600;
constexpr int kCardReadingFrames = 90;

// What a trial may change in the player record, put back when it is done;
// while it runs the trial is silent and shows no tutorial.
class RecordGuard {
public:
    RecordGuard() : g_(GameData::shared()) {
        saved_ = Fields::of(*g_);
        quiet();
    }
    ~RecordGuard() { saved_.to(*g_); }
    // Building a trial resets the play's fields as a new play does; they are
    // the player's again before the trial shot.
    void restorePlay() {
        saved_.to(*g_);
        quiet();
    }

private:
    struct Fields {
        int shengYuQiuShu, shengYuTimes, gameType, continueCleanTimes, maxContinueCleanTimes, ballCoin,
            winStars;
        bool guideShown, voiceSwitch, pGuide, pGuideBaoQi, pGuideZhaDan, pGuideMiaoZhun, pGuideHuanQiu;
        static Fields of(const GameData& g) {
            return {g.shengYuQiuShu,         g.shengYuTimes, g.gameType,    g.continueCleanTimes,
                    g.maxContinueCleanTimes, g.ballCoin,     g.winStars,    g.guideShown,
                    g.voiceSwitch,           g.pGuide,       g.pGuideBaoQi, g.pGuideZhaDan,
                    g.pGuideMiaoZhun,        g.pGuideHuanQiu};
        }
        void to(GameData& g) const {
            g.shengYuQiuShu = shengYuQiuShu;
            g.shengYuTimes = shengYuTimes;
            g.gameType = gameType;
            g.continueCleanTimes = continueCleanTimes;
            g.maxContinueCleanTimes = maxContinueCleanTimes;
            g.ballCoin = ballCoin;
            g.winStars = winStars;
            g.guideShown = guideShown;
            g.voiceSwitch = voiceSwitch;
            g.pGuide = pGuide;
            g.pGuideBaoQi = pGuideBaoQi;
            g.pGuideZhaDan = pGuideZhaDan;
            g.pGuideMiaoZhun = pGuideMiaoZhun;
            g.pGuideHuanQiu = pGuideHuanQiu;
        }
    };
    void quiet() {
        g_->voiceSwitch = false;
        g_->pGuide = false;
        g_->guideShown = true;
        g_->pGuideBaoQi = g_->pGuideZhaDan = g_->pGuideMiaoZhun = g_->pGuideHuanQiu = false;
    }

    GameData* g_;
    Fields saved_;
};

int sameTypeAround(const PhysicsScene& play, int line, int list, BALL_TYPE type) {
    return static_cast<int>(play.getBoardModel().sameTypeAround(line, list, type, 0).size());
}

bool showsGuideCard(const PhysicsScene& play) {
    for (const Ref<Node>& child : play.getChildren())
        if (dynamic_cast<const UIGuideLayer*>(child.get())) return true;
    return false;
}

}  // namespace

Ref<AutoPlayer> AutoPlayer::create(int holdFrames, bool useProps) {
    Ref<AutoPlayer> p = makeRef<AutoPlayer>();
    return p->init(holdFrames, useProps) ? p : nullptr;
}

bool AutoPlayer::init(int holdFrames, bool useProps) {
    holdFrames_ = holdFrames < 0 ? 0 : holdFrames;
    useProps_ = useProps;
    setName("autoPlayer");
    scheduleUpdate();
    return true;
}

const std::vector<Vec2>& AutoPlayer::candidateTouches() {
    static const std::vector<Vec2> touches = [] {
        std::vector<Vec2> out;
        for (float deg = kFirstAngle; deg <= 180.f - kFirstAngle + 0.01f; deg += kAngleStep) {
            const float a = deg * 3.14159265f / 180.f;
            out.push_back(kSling + Vec2{std::cos(a), std::sin(a)} * kTouchRadius);
        }
        return out;
    }();
    return touches;
}

namespace {

// Aims and fires the trial's loaded ball as a finger would and flies it to
// its first contact; the shot that took a cell there, or null.
Ball* fly(PhysicsScene& trial, Vec2 touch) {
    trial.onTouchDown(touch);
    trial.onTouchUp(touch);
    for (int i = 0; i < kMaxFlightFrames && trial.isShotInFlight(); ++i) trial.update(1.f / 60.f);
    Ball* shot = trial.getFlyingBall();
    return shot && !trial.isShotInFlight() && shot->snapped ? shot : nullptr;
}

void finish(Ref<PhysicsScene>& trial) {
    if (!trial) return;
    trial->onExit();
    trial->cleanup();
    trial = nullptr;
}

// The first aim that reaches each cell, flown on one trial for all of them.
std::vector<Vec2> aimsByCell(const PhysicsScene& play, BALL_TYPE type) {
    std::vector<Vec2> aims;
    std::vector<int> cells;
    RecordGuard guard;
    Ref<PhysicsScene> trial = play.createTrial(type);
    if (!trial) return aims;
    guard.restorePlay();
    for (Vec2 touch : AutoPlayer::candidateTouches()) {
        Ball* shot = fly(*trial, touch);
        if (!shot) {
            // A shot with no cell ends the trial's turn: copy the play again.
            play.resetTrial(*trial, type);
            guard.restorePlay();
            continue;
        }
        const int cell = shot->line * PhysicsScene::kLists + shot->list;
        if (std::find(cells.begin(), cells.end(), cell) == cells.end()) {
            cells.push_back(cell);
            aims.push_back(touch);
        }
        trial->takeBackTrialShot(type);
    }
    finish(trial);
    return aims;
}

}  // namespace

namespace {

// The trial's shot along that aim, from firing to the end-of-turn check.
AutoPlayer::Outcome shootTrial(PhysicsScene& trial, const PhysicsScene& play, BALL_TYPE type, Vec2 touch) {
    AutoPlayer::Outcome o;
    const int liveBefore = play.getBoardModel().liveCount();
    const int lowestBefore = play.getBoardModel().bottomLiveLine();
    if (Ball* shot = fly(trial, touch)) {
        o.landed = true;
        o.line = shot->line;
        o.list = shot->list;
        o.sameAround = sameTypeAround(trial, o.line, o.list, type);
        o.lowers = o.line > lowestBefore;
        trial.callbackND2(shot);
        const std::size_t group = trial.getSameColorGroup().size();
        o.burst = group >= 3 ? static_cast<int>(group) : 0;
        const int removed = liveBefore + 1 - trial.getBoardModel().liveCount();
        o.fallen = removed - o.burst;
        o.spritesFreed = trial.getJinglingNum() - play.getJinglingNum();
        o.birdsRescued = trial.getZhengJiuPetNum() - play.getZhengJiuPetNum();
        o.coins = trial.getCoinsCollected() - play.getCoinsCollected();
    }
    o.won = trial.getTurnState() == TURN_WON;
    o.lost = trial.getTurnState() == TURN_LOST;
    if (o.won && trial.isGoalBeingJudged()) {
        // The goal is met; the stars are judged once this turn's bursts and
        // falls have scored, which the trial does not play out. Count it a
        // win only with the star already in hand: a sure win, never a
        // hoped-for one.
        o.won = trial.getScore() >= trial.getStarScore(1);
        o.lost = !o.won;
    }
    return o;
}

}  // namespace

AutoPlayer::Outcome AutoPlayer::tryShot(const PhysicsScene& play, BALL_TYPE type, Vec2 touch) {
    RecordGuard guard;
    Ref<PhysicsScene> trial = play.createTrial(type);
    if (!trial) return {};
    guard.restorePlay();
    Outcome o = shootTrial(*trial, play, type, touch);
    finish(trial);
    return o;
}

float AutoPlayer::valueOf(const Outcome& o, int stageKind, bool starScored) {
    if (o.won) return 10000.f;
    if (o.lost) return -10000.f;
    if (!o.landed) return -5.f;
    // The goal only counts with a star already scored: until then falls are
    // worth more than getting closer to it.
    const float goal = starScored ? 8.f : 1.f;
    const float fall = starScored ? 2.f : 3.f;
    float v = static_cast<float>(o.burst) + fall * static_cast<float>(o.fallen) +
              0.5f * static_cast<float>(o.coins) + goal * static_cast<float>(o.spritesFreed + o.birdsRescued);
    if (o.burst == 0) {
        // Nothing went: build towards a group, and keep the board high.
        v = 0.4f * static_cast<float>(o.sameAround) - 0.3f;
        if (o.lowers) v -= stageKind == 2 ? 2.f : 0.6f;
    }
    return v;
}

std::optional<AutoPlayer::Shot> AutoPlayer::chooseShot(const PhysicsScene& play) {
    std::optional<Shot> best;
    const int loaded = play.getReadBallType();
    const int ready = play.getReadyBallType();
    for (bool swap : {false, true}) {
        const int type = swap ? ready : loaded;
        if (type <= 0 || (swap && (ready == loaded || !play.isCanSwap() || loaded > 9))) continue;
        const BALL_TYPE ball = static_cast<BALL_TYPE>(type);
        const std::vector<Vec2> aims = aimsByCell(play, ball);
        RecordGuard guard;
        Ref<PhysicsScene> trial = aims.empty() ? nullptr : play.createTrial(ball);
        if (!trial) continue;
        for (std::size_t i = 0; i < aims.size(); ++i) {
            const Vec2 touch = aims[i];
            // One trial for every cell: made a copy of the play again before each shot.
            if (i > 0) play.resetTrial(*trial, ball);
            guard.restorePlay();
            Outcome o = shootTrial(*trial, play, ball, touch);
            const float v = valueOf(o, play.getGameType(), play.getScore() >= play.getStarScore(1));
            if (!best || v > best->value) best = Shot{swap, touch, v, o};
        }
        finish(trial);
    }
    return best;
}

int AutoPlayer::propWanted(const PhysicsScene& play) {
    switch (play.getGameType()) {
        case STAGE_TYPE_SPRITE:
        case STAGE_TYPE_ZHENGJIU_CHONGWU:
            // The last ball is in the slingshot: nothing waits behind it.
            return GameData::shared()->shengYuQiuShu <= 0 && !play.getReadyBall() ? PROPS_BUSHU5 : 0;
        case STAGE_TYPE_TIME:
            return play.getRemainingTime() <= 10 ? PROPS_SHIJIAN10 : 0;
        default:
            return 0;
    }
}

bool AutoPlayer::pressPropWanted(PhysicsScene& play, EventDispatcher* touches) {
    const int wanted = propWanted(play);
    UiGameLayer* hud = play.getUiGameLayer();
    if (wanted == 0 || !hud || hud->getPropsNum(static_cast<PROPS_TYPE>(wanted)) < 1) return false;
    for (int slot = 0; slot < UiGameLayer::kSlotCount; ++slot) {
        Node* button = hud->getPropButton(slot);
        if (hud->getSlotProp(slot) != wanted || !button) continue;
        const Size size = button->getContentSize();
        const Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
        touches->touchBegan(at);
        touches->touchEnded(at);
        return true;
    }
    return false;
}

bool AutoPlayer::mayShoot(const PhysicsScene& play) {
    return play.getBoardState() == BOARD_STATE_IDLE && !play.isGameOver() && !play.isPaused() &&
           !play.isShotInFlight() && play.getLoadedBall() && play.isArrived() && play.isCanSwap();
}

void AutoPlayer::update(float) {
    auto* scene = dynamic_cast<PlayScene*>(getParent());
    PhysicsScene* play = scene ? scene->getPlayLayer() : nullptr;
    if (!play) return;
    EventDispatcher* touches = Director::getInstance()->getEventDispatcher();
    if (play->isPaused() && phase_ == WAITING && showsGuideCard(*play)) {
        // A player reads the stage's card and taps it away.
        if (++frames_ % kCardReadingFrames == 0) {
            touches->touchBegan(kSling);
            touches->touchEnded(kSling);
        }
        return;
    }
    if (phase_ == HOLDING) {
        // The touch went to something else (a tip it closed), or the board
        // began to slide under the aim: lift the finger and look again.
        if (!play->isDirectMode() || play->isMoving()) {
            touches->touchEnded(planned_.touch);
            phase_ = WAITING;
            return;
        }
        if (frames_++ < holdFrames_) {
            touches->touchMoved(planned_.touch);
            return;
        }
        letGo(touches);
        return;
    }
    if (!mayShoot(*play)) return;
    // A pressed prop shows in the play by the next frame; the shot waits for it.
    if (useProps_ && pressPropWanted(*play, touches)) return;
    std::optional<Shot> shot = chooseShot(*play);
    if (!shot) return;
    planned_ = *shot;
    if (planned_.swap) {
        // The swapped ball jumps into the slingshot; the shot is chosen
        // again once it rests there.
        Vec2 at = play->getReadyBall()->getPosition();
        touches->touchBegan(at);
        touches->touchEnded(at);
        return;
    }
    touches->touchBegan(planned_.touch);
    frames_ = 0;
    phase_ = HOLDING;
    if (holdFrames_ == 0 && play->isDirectMode()) letGo(touches);
}

void AutoPlayer::letGo(EventDispatcher* touches) {
    touches->touchEnded(planned_.touch);
    releases_.push_back(planned_.touch);
    ++shotsFired_;
    phase_ = WAITING;
}
