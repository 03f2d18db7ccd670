// The play layer's scene life and frame: what it adds around the board when
// built, what entering the scene starts, the frame step, pause and resume,
// the board's movement, the time limit and the tutorial.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/text/Label.h"
#include "game/app/MusicHelper.h"
#include "game/data/GameData.h"
#include "game/data/Tools.h"
#include "game/data/XmlDataMgr.h"
#include "game/play/PhysicsScene.h"
#include "game/playui/GuideType.h"
#include "game/playui/UIGuideLayer.h"

using namespace quill;

namespace {

// Each update runs three of these, so a frame moves the physics on by 3/180 = 1/60 second however
// long it really took. A slow frame slows the balls down instead of lengthening the step.
constexpr float kPhysicsStep = 1.f / 180.f;
constexpr float kSpeedLineY = 280.f;
constexpr int kBombProp = 3;  // PROPS_ZHADAN

// The in-play tips (aim, swap, rage, bomb) are lines of the tutorial table.
const char* tipText(int entry) {
    // The table can answer with null, which must not reach the label as its text; a missing entry
    // becomes an empty line.
    const char* text = XmlDataMgr::getInstance()->getPropValue(entry, XmlDataMgr::kGuideInfo);
    return text ? text : "";
}

}  // namespace

// --- built around the board -------------------------------------------------------------------

void PhysicsScene::buildDecorations() {
    Size visible = Director::getInstance()->getVisibleSize();
    // The ceiling hangs on ballLayer_ and so travels with the board, while the speed line below is
    // a child of the scene and stays put as the board sinks towards it.
    if (Ref<Sprite> ceiling = Sprite::createWithSpriteFrameName("img/game/dashed02.png")) {
        ceiling->setPosition(visible.width / 2, boardTop_ + 3.f);
        ballLayer_->addChild(ceiling);
    }
    // The speed stage's losing line, with a shine running along it.
    speedLine_ = Sprite::createWithSpriteFrameName("img/game/dashed.png");
    if (speedLine_) {
        speedLine_->setPosition(visible.width / 2, kSpeedLineY);
        speedLine_->setVisible(false);
        addChild(speedLine_);
    }
    speedShine_ = Sprite::createWithSpriteFrameName("img/game/dashed01.png");
    if (speedShine_) {
        // Half the shine's width puts both ends of its run outside the screen: on a 480 wide view
        // a 100 wide shine goes from -50 to 530, so the jump back by Place is not seen.
        float half = speedShine_->getContentSize().width / 2;
        speedShine_->setPosition(-half, kSpeedLineY);
        speedShine_->setVisible(false);
        speedShine_->runAction(RepeatForever::create(Sequence::create(
            MoveTo::create(1.2, {visible.width + half, kSpeedLineY}), Place::create({-half, kSpeedLineY}))));
        addChild(speedShine_);
    }

    static const char* const kRageLoops[3] = {"animation", "animation2", "animation3"};
    // The choice indexes kRageLoops, so it must stay within 0 to 2: a stored 7 plays the third
    // loop and -1 the first.
    int bird = std::clamp(GameData::shared()->pChoosePet, 0, 2);
    rageEffect_ = SkeletonAnimation::createWithFiles("spine/baoqi2.json", "spine/baoqi2.atlas", 1.f);
    if (rageEffect_) {
        rageEffect_->setPosition(kBirdX, kBirdY);
        rageEffect_->setAnimation(0, kRageLoops[bird], true);
        // The loop runs from the start but stays hidden until loadRageBall shows it;
        // rageBallStruck fades it and hides it again.
        rageEffect_->setVisible(false);
        addChild(rageEffect_);
    }
}

// --- scene ----------------------------------------------------------------------------------------

void PhysicsScene::onEnter() {
    Layer::onEnter();
    // The handler captures this scene by plain pointer, so onExit has to take it off the world
    // again.
    world_->setContactBeginHandler([this](PhysicsContact& c) { return onContactBegin(c); });
    if (speedLine_) speedLine_->setVisible(rules_->sinks());
    if (speedShine_) speedShine_->setVisible(rules_->sinks());
    // The time board shows the whole limit; it slides in when play starts.
    if (rules_->hasTimeLimit()) {
        // Only the display is set here. The countdown itself waits for the first shot, see
        // updateTimeLimit.
        clock_.showFullTime(chapter_.shijian);
        if (ui_) ui_->setShengYuTimesValue(chapter_.shijian);
    }
    MusicHelper::shared()->playMusic("sound/mainBG.mp3", true);
}

void PhysicsScene::onExit() {
    world_->setContactBeginHandler(nullptr);
    Layer::onExit();
}

// The world and the counters keep running when play is paused or over, since the win sequence
// waits for its falling balls to leave. Guides, board movement, the time limit and the aim line
// stop at the checks further down.
void PhysicsScene::update(float) {
    if (shootType_ == BALL_PIERCE) stepPierceBall();
    // Three fixed steps: a slow frame must not let a ball tunnel through a line.
    for (int i = 0; i < 3; ++i) world_->step(kPhysicsStep);

    if (ui_) {
        ui_->setCoins(scoring_.getCoinsCollected());
        // What is still flying to the counter is counted when it lands there.
        const int landed = -flyingToCounter_;
        if (rules_->holdsSprites()) ui_->setButterfly(std::min(6, std::max(0, getJinglingNum() + landed)));
        if (rules_->rescuesBirds())
            ui_->setButterfly(std::max(0, getZhengJiuPetNum() + landed), progress_.getBirdBallCount());
    }
    // The arrow shows only while a swap can be made: both balls are there, the loaded one is at
    // rest, nothing is in flight, and the loaded type is not above 9.
    if (swapArrow_)
        swapArrow_->setVisible(launcher_.getReady() && launcher_.getLoaded() && launcher_.isArrived() &&
                               !isShotInFlight() && launcher_.isCanSwap() && getReadBallType() <= 9);
    if (isGameOver() || clock_.isPaused()) return;
    chooseGuide();
    // The guide card pauses play in the frame it opens.
    if (clock_.isPaused()) return;
    updateBoardMovement();
    if (rules_->hasTimeLimit()) updateTimeLimit();
    if (aim_ && aim_->isVisible()) updateAimLength();
}

// --- pause ----------------------------------------------------------------------------------------

void PhysicsScene::gamePause() {
    // This stops the clock alone, not the scene: update goes on stepping the world and reads
    // isPaused to hold back the rest of play.
    clock_.pause(Tools::getNowTimeSec());
}

void PhysicsScene::gameResume() {
    // The pause does not count as waiting for the speed stage's sinking either.
    movement_.delayLastMove(clock_.resume(Tools::getNowTimeSec()));
}

// --- the board's movement and the clock --------------------------------------------------------------

void PhysicsScene::updateBoardMovement() {
    // Each call does one stage of a move: start it, take one step, or finish it. A move is not
    // started over one already begun, and the shot in flight is passed in because it bears on
    // whether one may start.
    if (movement_.mayStartMove(isShotInFlight())) {
        const int target = getBallMapLineMove();
        // A row sunk for waiting goes down faster than a scroll for cleared rows.
        const bool sinking = rules_->sinks() && model_.getSinking().advanced;
        // A refused start leaves everything as it was: the balls keep their bodies, and the
        // advanced flag stays set for a later frame to try again.
        if (!movement_.startMove(target, ballLayer_->getPositionY(), sinking)) return;
        if (sinking) model_.clearAdvanced();
        for (auto& row : board_)
            for (Ref<Ball>& b : row)
                if (b) {
                    // The board's balls have no bodies while the layer travels, so nothing can
                    // collide with them halfway; they get them back on arrival.
                    b->setPhysicsBody(nullptr);
                    b->active = false;
                }
        return;
    }
    if (!movement_.isMoving()) return;
    float y = ballLayer_->getPositionY();
    // Arrival is tested before stepping, so the step that reaches the target and the work of
    // arriving fall in different frames.
    if (!movement_.hasArrived(y)) {
        ballLayer_->setPositionY(movement_.stepFrom(y));
        return;
    }
    movement_.arrive(Tools::getNowTimeSec());
    const int lineMove = movement_.getLineMove();
    // A sunken board has its ceiling where its top row now is.
    if (lineMove < 0) rebuildCeiling(boardTop_ + kRowHeight * static_cast<float>(lineMove));
    for (auto& row : board_)
        for (Ref<Ball>& b : row)
            if (b) {
                giveBoardBody(b, false);
                // The short move ends at cellPos, which takes out any offset a ball still has from
                // its cell.
                b->runAction(MoveTo::create(0.2, b->cellPos));
            }
    // Sinking can lose the stage without a shot. Passing false asks the rules for a verdict but
    // neither advances the turn nor deals a ball.
    if (rules_->sinks()) checkGameEnd(false);
}

void PhysicsScene::updateTimeLimit() {
    // Until the first shot the display keeps the full limit that onEnter gave it.
    if (!clock_.isFirstShotMade()) return;
    const int left = clock_.countDown(chapter_.shijian, Tools::getNowTimeSec());
    if (ui_) ui_->setShengYuTimesValue(left);
    // Once the rules call it lost, failLevel ends the turn and update returns before coming here,
    // so the loss is not raised again each frame.
    if (left == 0) checkGameEnd(false);
}

// --- HUD ------------------------------------------------------------------------------------------

void PhysicsScene::uiSetShengYuQiuShuValue(int value) {
    // Remembered even without a ui_, so the scene knows the last value set whether or not it was
    // drawn.
    hudBallsShown_ = value;
    if (ui_) ui_->setShengYuQiuShuValue(value);
}

void PhysicsScene::uiSetShengYuQiuShuVisible(bool visible) {
    hudBallsVisible_ = visible;
    if (ui_) ui_->setShengYuQiuShuVisible(visible);
}

// --- tutorial -------------------------------------------------------------------------------------

Ref<Sprite> PhysicsScene::pulsingHand(Vec2 at) {
    // The caller must add the hand to a parent, and gets null if the image is missing. One beat
    // takes 0.4 seconds, from full size to 1.2 and back.
    Ref<Sprite> hand = Sprite::createWithSpriteFrameName("img/ui/hand003.png");
    if (!hand) return nullptr;
    hand->setPosition(at);
    hand->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.2, 1.2f), ScaleTo::create(0.2, 1.f))));
    return hand;
}

// Builds a tip with up to two lines and adds it to the scene; a negative entry leaves its line
// out, so the swap tip's 9 and -1 give one line. Returns null if the layer cannot be made, so
// callers check before adding to it.
Ref<TransparentLayer> PhysicsScene::makeTip(Rect hole, int firstTip, int secondTip, Vec2 first, Vec2 second,
                                            bool centred) {
    Ref<TransparentLayer> tip = TransparentLayer::create(hole);
    if (!tip) return nullptr;
    const int entries[2] = {firstTip, secondTip};
    const Vec2 places[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        if (entries[i] < 0) continue;
        Ref<Label> text = Label::createWithTTF(tipText(entries[i]), "fonts/Marker Felt.ttf", 22.f);
        if (!text) continue;
        // The given place is the middle of a centred line, otherwise the left end of it.
        text->setAnchorPoint(centred ? Vec2{0.5f, 0.5f} : Vec2{0.f, 0.5f});
        text->setPosition(places[i]);
        text->setScale(0.8f);
        text->setColor(Color3B{255, 255, 255});
        tip->addChild(text);
    }
    addChild(tip, 10);
    return tip;
}

void PhysicsScene::fadeAwayTip(Ref<TransparentLayer> tip) {
    if (!tip) return;
    tip->setTag(kTagFadingTip);
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // Everything on it fades with it, and nothing on it takes another touch.
    std::vector<Node*> pending{tip.get()};
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        events->removeEventListenersForTarget(n);
        // Opacity passes down only through nodes that have this enabled, so one node left out
        // would keep its children solid during the fade.
        n->setCascadeOpacityEnabled(true);
        for (const Ref<Node>& child : n->getChildren()) pending.push_back(child.get());
    }
    tip->runAction(Sequence::create(FadeOut::create(kTipFadeSeconds), RemoveSelf::create()));
}

void PhysicsScene::removeGuideTip() {
    fadeAwayTip(guideTip_);
    // The member is cleared at once while the old tip is still fading as a child of the scene,
    // which lets chooseGuide put up the next one.
    guideTip_ = nullptr;
    guide_.dismiss();
}

// Gives -1 when no card is due: jinBiMoShi is 1, the guide is off, or the card has had its turn.
int PhysicsScene::upcomingGuideCard() const {
    const GameData* g = GameData::shared();
    if (g->jinBiMoShi == 1 || !g->pGuide || g->guideShown) return -1;
    return rules_->guideCard();
}

void PhysicsScene::chooseGuide() {
    GameData* g = GameData::shared();
    if (g->jinBiMoShi == 1 || !g->pGuide || !movement_.hasStarted()) return;

    if (!g->guideShown) {
        // Must be asked before guideShown is set, since upcomingGuideCard answers -1 from then on.
        const int guide = upcomingGuideCard();
        // Set even if there is no card or it cannot be made, so this is tried once and not every
        // frame.
        g->guideShown = true;
        if (guide >= 0) {
            if (Ref<UIGuideLayer> card = UIGuideLayer::create()) {
                // The card's close callback is what undoes this pause. Until then update does not
                // call chooseGuide, so no tip appears under the card.
                gamePause();
                card->setGuideIndex(static_cast<GuideType>(guide));
                card->setCloseCallback([this] { gameResume(); });
                addChild(card, 10);
                return;
            }
            log("play: the stage guide card could not be made; play goes on without it");
        }
    }

    // A tip already on the board waits until it is followed.
    if (guideTip_) return;
    PlayGuide::Situation now;
    now.levelIndex = g->curLevelIndex;
    now.shotsLoaded = launcher_.getShotsLoaded();
    now.aimPending = g->pGuideMiaoZhun;
    now.swapPending = g->pGuideHuanQiu;
    now.bombPending = g->pGuideZhaDan;
    const GUIDE_TIP_KIND due = guide_.dueTip(now);
    guide_.show(due);
    switch (due) {
        case GUIDE_TIP_AIM:
            // The hole spans 180 to 300 across, so the arrow at x 240 stands in its middle. The
            // two text lines share a left edge at 300, 30 apart.
            guideTip_ = makeTip({180.f, 85.f, 120.f, 175.f}, 5, 6, {300.f, 320.f}, {300.f, 290.f}, false);
            if (!guideTip_) return;
            if (Ref<Sprite> arrow = Sprite::createWithSpriteFrameName("img/guide/arrow001.png")) {
                arrow->setPosition(240.f, 140.f);
                guideTip_->addChild(arrow, 11);
                if (Ref<Sprite> hand = Sprite::createWithSpriteFrameName("img/ui/hand003.png")) {
                    // Measured from the arrow, its parent, not the screen: the hand slides 100
                    // down in a second, then jumps back to this spot.
                    hand->setPosition(40.f, 70.f);
                    hand->runAction(RepeatForever::create(
                        Sequence::create(MoveBy::create(1.0, {0.f, -100.f}), Place::create({40.f, 70.f}))));
                    arrow->addChild(hand);
                }
            }
            break;
        case GUIDE_TIP_SWAP:
            // One centred line only, so the second place is left empty and never read.
            guideTip_ = makeTip({105.f, 105.f, 90.f, 90.f}, 9, -1, {94.f, 236.f}, {}, true);
            if (guideTip_)
                if (Ref<Sprite> hand = pulsingHand({200.f, 100.f})) guideTip_->addChild(hand, 11);
            break;
        case GUIDE_TIP_BOMB:
            // One bomb to learn with. A player who left before using it
            // still has it, and coming back must not pile up more.
            if (g->getSkillItemCount(kBombProp) < 1) g->appendSkillItem(kBombProp, 1);
            guideTip_ = makeTip({5.f, 5.f, 80.f, 80.f}, 10, -1, {120.f, 115.f}, {}, true);
            if (guideTip_)
                if (Ref<Sprite> hand = pulsingHand({80.f, 20.f})) guideTip_->addChild(hand, 11);
            break;
        case GUIDE_TIP_NONE:
            break;
    }
}
