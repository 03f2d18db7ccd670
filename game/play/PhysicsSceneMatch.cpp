// A turn from the moment the shot has its cell: the landing, the covers, the
// same-colour group and its bursts, the link search and the falls, and the
// end-of-turn check that asks the stage's rules.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/data/Tools.h"
#include "game/play/PhysicsScene.h"
#include "game/play/PlayScene.h"

using namespace quill;

namespace {
// Tags of actions the board looks for again.
constexpr int kBurstActionTag = 0x42A1;
// With this step a group of three bursts after 0, 0.02 and 0.04 seconds.
constexpr float kBurstStagger = 0.02f;  // seconds between the balls of a group
}  // namespace

// --- a turn -----------------------------------------------------------------------------------

void PhysicsScene::prepareBoardForShot() {
    // The last turn burst nothing: the streak is over.
    if (scoring_.beginShot()) GameData::shared()->continueCleanTimes = 0;
    for (auto& row : board_)
        for (Ref<Ball>& b : row) {
            if (!b) continue;
            b->bumped = false;
            b->visited = false;
            b->linked = false;
            // Balls thawed in the previous turn were barred from matching; from this shot on they
            // can match again.
            b->matchable = true;  // the model's copy follows below
            // Rows scrolled above the view take no part in contacts.
            bool on = b->line >= movement_.getLineMove();
            if (PhysicsBody* body = b->getPhysicsBody()) {
                body->setEnabled(on);
                b->active = on;
            } else {
                giveBoardBody(b, on);
            }
        }
    // The model keeps its own matchable marks and does the group search, so resetting the balls
    // alone would leave the two out of step.
    model_.makeAllMatchable();
}

// The first contact to supply a cell wins; later ones are turned away by the snapped flag. The
// turn is resolved after 0.01 seconds, while the 0.2 second glide into the cell comes after it, so
// matching relies on the line and list stored here, not on where the ball is drawn.
void PhysicsScene::contactShootBall(Ball* ball, MapAtt cell) {
    if (!ball || ball->snapped) return;
    ball->snapped = true;
    ball->line = cell.line;
    ball->list = cell.list;
    ball->cellPos = cell.position;
    ball->runAction(Sequence::create(
        DelayTime::create(0.01), CallBack::withNode([this](Node* n) { callbackND2(static_cast<Ball*>(n)); }),
        MoveTo::create(0.2, cell.position)));
}

void PhysicsScene::callbackND2(Ball* ball) {
    if (!ball) return;
    // The ball may lose its parent and the flying reference below, so this reference keeps it
    // alive until the method returns.
    Ref<Ball> keep(ball);
    int line = ball->line, list = ball->list;
    // A stored ball is never overwritten: a shot given no free cell is lost
    // and the turn ends without a match.
    if (!isCellOnBoard(line, list) || (board_[line][list] && board_[line][list] != ball)) {
        log("play: no free cell at line %d, list %d for the shot; it is dropped", line, list);
        if (ball == flying_) flying_ = nullptr;
        rainbowColour_ = 0;
        if (ball->getParent()) ball->removeFromParent();
        // A dropped shot still has to finish its turn, so the end check runs here although nothing
        // was stored or matched.
        checkGameEnd(true);
        return;
    }
    ball->setTag(kTagBoard);
    ball->cellPos = getLineListPosition(line, list);
    giveBoardBody(ball, false);
    ball->free = false;
    // This comes before the type is read for the switch, so a rainbow ball that has taken a colour
    // is resolved as a ball of that colour.
    if (ball->getType() == BALL_RAINBOW) rainbowTakesColour(ball);
    // The ball must be in its cell before any matching: the group search returns an empty group if
    // the cell does not hold this very ball.
    storeBall(ball);
    turn_.resolve();
    if (ball == flying_) flying_ = nullptr;
    // The special balls apply their own effect and then start the link search here; a colour ball
    // reaches the same search through resolveColourBall.
    switch (BALL_TYPE t = ball->getType()) {
        case BALL_BOMB:
            explodeBomb(ball);
            startChooseUnLinkBall();
            break;
        case BALL_SAME_COLOR:
            contactNormalBallSkill3(ball);
            startChooseUnLinkBall();
            break;
        case BALL_ROW:
            contactNormalBallSkill4(ball);
            startChooseUnLinkBall();
            break;
        default:
            if (isColourBall(t)) resolveColourBall(ball);
            break;
    }
}

// Sends a knocked ball home. After 0.1 seconds of free movement its body is stopped and switched
// off, and it glides back for 0.2 seconds. The bumped flag rejects further knocks until then, so
// two return moves do not compete for the position.
void PhysicsScene::contactNormalBall(Ball* ball) {
    if (!ball || ball->bumped) return;
    ball->bumped = true;
    ball->runAction(Sequence::create(DelayTime::create(0.1), CallBack::withNode([](Node* n) {
                                         auto* b = static_cast<Ball*>(n);
                                         // A ball that began to fall during the delay must keep
                                         // its motion, so it is not called back to its cell.
                                         if (b->falling) return;
                                         if (PhysicsBody* body = b->getPhysicsBody()) {
                                             body->setVelocity({0.f, 0.f});
                                             body->setEnabled(false);
                                         }
                                         Vec2 home = b->cellPos;
                                         b->runAction(Sequence::create(
                                             MoveTo::create(0.2, home), CallBack::withNode([home](Node* m) {
                                                 // Placing the ball exactly on its cell removes any
                                                 // remainder of the glide before it may be bumped
                                                 // again.
                                                 m->setPosition(home);
                                                 static_cast<Ball*>(m)->bumped = false;
                                             })));
                                     })));
}

void PhysicsScene::resolveColourBall(Ball* landed) {
    // Ice and fog are dealt with before the group is collected. The thawed balls are marked
    // unmatchable at that point, which keeps them out of this turn's group.
    addTypeBallTouch(landed);
    chooseSamelBall(landed);
    // An empty group, which comes back when the landed ball is not in its cell, also counts as a
    // miss.
    if (group_.size() < 3) {
        shootBallIsLianXiao(false);
        landed->runAction(Sequence::create(DelayTime::create(0.2), CallBack::withNode([](Node* n) {
                                               if (Node* trail = n->getChildByName(Ball::kTrailName))
                                                   trail->removeFromParent();
                                           })));
    } else {
        // Marking comes before the link search below, because unLinkBallDown skips marked balls.
        // Without the marks, a group cut off from the top would be dropped as well as burst.
        for (Ref<Ball>& b : group_) markRemoving(b);
        scheduleOnce([this](float) { startDispeBallCallBack(); }, 0.f, "burstPass");
        if (scoring_.takeComboPending()) shootBallIsLianXiao(true);
    }
    // In the same frame, so what hung only from the group drops while the
    // group is still bursting.
    startChooseUnLinkBall();
}

// --- matching ---------------------------------------------------------------------------------

void PhysicsScene::addTypeBallTouch(Ball* landed) {
    if (!landed) return;
    for (Ball* n : getBallAround(landed)) {
        // Ice reacts to a landing ball of its own colour, while fog clears for any colour. A
        // neighbour already thawed as part of an earlier neighbour's cluster no longer carries ice
        // when its turn comes, so the cluster is not thawed twice.
        if (n->getAddType() == ADD_ICE && n->getType() == landed->getType()) {
            // The whole frozen cluster of this colour thaws together.
            for (Ball* m : ballsAt(model_.iceCluster(n->line, n->list))) {
                setBallAddType(m, ADD_NONE);
                setBallMatchable(m, false);  // thawed this turn, it bursts in a later one
                if (Ref<ParticleSystem> shards = ParticleSystem::create("particles/bing002.plist")) {
                    shards->setPosition(m->getPosition());
                    ballLayer_->addChild(shards);
                    shards->runAction(Sequence::create(DelayTime::create(1.0), RemoveSelf::create()));
                }
            }
        } else if (n->getAddType() == ADD_FOG) {
            setBallAddType(n, ADD_NONE);
        }
    }
}

void PhysicsScene::chooseSamelBall(Ball* landed) {
    group_.clear();
    if (!landed || getMapBall(landed->line, landed->list) != landed) return;
    for (Ball* b : ballsAt(model_.sameColourGroup(landed->line, landed->list))) {
        // The delay uses the group's size before the ball is added, so the first ball gets 0 and
        // the order of the search becomes the order of the bursts.
        b->burstDelay = kBurstStagger * static_cast<float>(group_.size());
        group_.push_back(b);
    }
}

// Sweeps the whole board for balls marked as removing instead of reading group_, so it can be run
// again while earlier bursts are still waiting. The action tag shows which balls already have a
// burst queued.
void PhysicsScene::startDispeBallCallBack() {
    for (int l = kLines - 1; l >= 0; --l)
        for (int c = 0; c < kLists; ++c) {
            Ball* b = board_[l][c].get();
            // A ball already waiting for its burst keeps its place in line.
            if (!b || !b->removing || b->getActionByTag(kBurstActionTag)) continue;
            Ref<Sequence> burst = Sequence::create(
                DelayTime::create(b->burstDelay),
                CallBack::withNode([this](Node* n) { actionDispeBallCallBack(static_cast<Ball*>(n)); }));
            burst->setTag(kBurstActionTag);
            b->runAction(burst);
        }
}

void PhysicsScene::actionDispeBallCallBack(Ball* ball) {
    if (!ball) return;
    // The layer and the board each let go of the ball at the end of this method; this reference
    // keeps it valid through both steps.
    Ref<Ball> keep(ball);
    addQiPaoSpine(true, ballLayer_, ballLayer_->getBombParticleBatch(), ballLayer_->getBombSpriteBatch(),
                  ball->getPosition(), ball->getType());
    if (rules_->holdsSprites() && ball->line == 0 && progress_.holdsSprite(ball->list))
        createJingLingMoveAction(visiblePositionOf(ball), ball->list);
    ballLayer_->removeBallChild(ball);
    takeFromBoard(ball);
}

// Shows one pop and books its reward, for bursting and fallen balls alike. The position must be in
// the coordinates of the layer passed in, or of the scene when none is given. Missing artwork
// skips that part of the show but not the score.
void PhysicsScene::addQiPaoSpine(bool burst, Node* layer, Node* particleBatch, Node* spriteBatch,
                                 Vec2 position, BALL_TYPE type) {
    Node* host = layer ? layer : this;
    if (Animation* frames = AnimationCache::getInstance()->getAnimation("baoZhaAnimation")) {
        if (Ref<Sprite> pop = Sprite::createWithSpriteFrameName("001.png")) {
            pop->setPosition(position);
            (spriteBatch ? spriteBatch : host)->addChild(pop);
            pop->runAction(Sequence::create(Animate::create(frames), RemoveSelf::create()));
        }
    }
    MusicHelper::shared()->playEffect("sound/ballblast.mp3", false);

    // Borrows the first idle particle pair from a fixed pool and gives it back after one second.
    // When all are busy the pop simply has no particles. The timer runs on the scene, because the
    // ball itself is about to be removed.
    for (std::size_t i = 0; i < bombs_.size(); ++i) {
        BallBomb& bomb = *bombs_[i];
        if (bomb.inUse) continue;
        bomb.inUse = true;
        if (ParticleSystem* p = bomb.getFirst()) {
            p->setPosition(position);
            (particleBatch ? particleBatch : host)->addChild(p);
            p->resetSystem();
        }
        if (ParticleSystem* p = bomb.getSecond()) p->setPosition(position);
        runAction(Sequence::create(DelayTime::create(1.0), CallBack::create([this, i] { releaseBomb(i); })));
        break;
    }

    // Coins are collected, not scored.
    if (type == BALL_COIN) {
        scoring_.collectCoin();
        return;
    }
    // A fallen ball is worth 100. A burst ball is worth 40 after a special shot and the current
    // per-ball value otherwise, so three balls burst by a special shot bring 120 and three that
    // fall bring 300.
    int points = !burst ? 100 : (scoring_.isSpecialShot() ? 40 : scoring_.getPointsPerBall());
    if (Ref<Label> label = Label::createWithCharMap("img/num/shuzi11.png", 18, 16, '.')) {
        label->setString(std::to_string(points));
        label->setPosition(position);
        label->setScale(0.2f);
        host->addChild(label, 1);
        label->runAction(Sequence::create(ScaleTo::create(0.3, 1.2f), ScaleTo::create(0.2, 1.f),
                                          DelayTime::create(0.2), MoveBy::create(0.2, {0.f, 30.f}),
                                          RemoveSelf::create()));
    }
    augmentScore(points);
}

void PhysicsScene::releaseBomb(std::size_t index) {
    if (index < bombs_.size()) bombs_[index]->detach();
}

int PhysicsScene::countBombsInUse() const {
    return static_cast<int>(
        std::count_if(bombs_.begin(), bombs_.end(), [](const auto& b) { return b->inUse; }));
}

// --- falling ----------------------------------------------------------------------------------

void PhysicsScene::startChooseUnLinkBall() {
    chooseUnLinkBall();
    unLinkBallDown();
    checkGameEnd(true);
}

void PhysicsScene::chooseUnLinkBall() {
    // Marks of an earlier search this turn would hide balls from this one.
    for (auto& row : board_)
        for (Ref<Ball>& b : row)
            if (b) b->visited = b->linked = false;
    // Balls the model does not report keep linked at false, and that is what unLinkBallDown takes
    // as its sign to drop them.
    for (Ball* b : ballsAt(model_.linkedToTop())) b->visited = b->linked = true;
}

void PhysicsScene::unLinkBallDown() {
    srand48(Tools::getNowTimeSec());
    for (int l = 0; l < kLines; ++l)
        for (int c = 0; c < kLists; ++c) {
            // A counted copy, not a reference to the cell: the ball is used again after the layer
            // has released it, and takeFromBoard still needs it.
            Ref<Ball> b = board_[l][c];
            // Balls marked as removing stay for their own burst, which takes them off the board
            // later.
            if (!b || b->linked || b->removing || b->falling) continue;
            // In a stage that does not rescue birds, an unlinked bird goes on to the last branch
            // and falls like a colour ball.
            if (b->getType() == BALL_BIRD && rules_->rescuesBirds()) {
                createPetMoveAction(b);
            } else if (b->getType() == BALL_COIN) {
                addQiPaoSpine(true, ballLayer_, ballLayer_->getBombParticleBatch(),
                              ballLayer_->getBombSpriteBatch(), b->getPosition(), BALL_COIN);
            } else {
                createFallBall(b);
            }
            ballLayer_->removeBallChild(b);
            takeFromBoard(b);
        }
}

// The board ball does not fall itself. A copy is made in the scene, outside the ball layer, so its
// start is converted to scene coordinates, and the caller then removes the original.
void PhysicsScene::createFallBall(Ball* ball) {
    long r1 = lrand48(), r2 = lrand48();
    Ref<Ball> copy =
        Ball::create(world_, ball->getType(), ADD_NONE, visiblePositionOf(ball), -1, -1, true, true);
    PhysicsBody* body = copy->getPhysicsBody();
    body->setContactTestValue(Ball::kContactFalling);
    // Sideways speed runs from -50 to 149 and downward speed from 250 to 449. Draws of 130 and 75
    // give 80 across and -325 up the y axis.
    body->setVelocity({static_cast<float>(r1 % 200 - 50), static_cast<float>(-(r2 % 200) - 250)});
    copy->falling = true;
    addBallChild(copy, 2);
    falling_.push_back(copy);

    if (ball->fallDelay > 0.f) {
        // Hangs in place for the delay, then drops.
        copy->fallVelocity = {static_cast<float>(r1 % 200 - 100), static_cast<float>(-(r2 % 200) - 250)};
        body->setVelocity({0.f, 0.f});
        body->setGravityEnabled(false);
        body->setEnabled(false);
        copy->runAction(Sequence::create(DelayTime::create(ball->fallDelay), CallBack::withNode([](Node* n) {
                                             auto* b = static_cast<Ball*>(n);
                                             if (PhysicsBody* pb = b->getPhysicsBody()) {
                                                 pb->setEnabled(true);
                                                 pb->setGravityEnabled(true);
                                                 pb->setVelocity(b->fallVelocity);
                                             }
                                         })));
    }
}

// The ball is looked up by serial number, so a contact reported for a copy that is already gone
// finds nothing and no dead pointer is followed.
void PhysicsScene::fallBallBurst(int serial) {
    auto it = std::find_if(falling_.begin(), falling_.end(),
                           [serial](const Ref<Ball>& b) { return b->serial == serial; });
    // A copy that bounced touches the floor again; it already burst.
    if (it == falling_.end()) return;
    // Taken before the erase, which drops the list's own reference. The copy lives in the scene,
    // so the pop is placed there and not in the ball layer.
    Ref<Ball> ball = *it;
    falling_.erase(it);
    addQiPaoSpine(false, this, fallParticles_, fallBombSprites_, ball->getPosition(), ball->getType());
    removeBallChild(ball);
}

// Turns a layer position into a scene position by adding the layer's offset: a ball at y 500 in a
// layer at y -120 is seen at y 380.
Vec2 PhysicsScene::visiblePositionOf(Ball* ball) const {
    return ball->getPosition() + ballLayer_->getPosition();
}

// --- scoring and the end of a turn --------------------------------------------------------------

StageFacts PhysicsScene::stageFacts() const {
    // Collects the values afresh at each call, so the rules judge the state of that moment and not
    // a stored one.
    StageFacts f;
    f.liveBalls = ballCount_;
    f.spritesFreed = getJinglingNum();
    f.petsRescued = getZhengJiuPetNum();
    f.birdBallsAtStart = progress_.getBirdBallCount();
    f.remainingTime = clock_.getRemainingTime();
    f.remainingBalls = GameData::shared()->shengYuQiuShu;
    // Needed beside the remaining count, which is already reduced when a ball is dealt: the count
    // can be 0 while a last ball still waits to be shot.
    f.launcherEmpty = !launcher_.getLoaded() && !launcher_.getReady();
    f.ragePending = scoring_.isRagePending();
    f.lowestBallY = getBallMapBottomPosY() + getLayerOffset();
    return f;
}

Vec2 PhysicsScene::getHudCounterPosition() const {
    // Where the HUD shows the freed sprites and rescued birds, at the top right.
    Size visible = Director::getInstance()->getVisibleSize();
    return {390.f, visible.height - 45.f};
}

void PhysicsScene::createJingLingMoveAction(Vec2 visiblePosition, int list) {
    if (list >= 0 && list < kLists) {
        // The held sprite goes before the flying one is created, so it disappears even if the
        // animation cannot be loaded. Clearing the entry prevents a second removal through a stale
        // pointer.
        if (Node* held = heldSprites_[static_cast<std::size_t>(list)]) held->removeFromParent();
        heldSprites_[static_cast<std::size_t>(list)] = nullptr;
    }
    Ref<SkeletonAnimation> elf =
        SkeletonAnimation::createWithFiles("spine/jingling.json", "spine/jingling.atlas", 0.6f);
    if (!elf) return;
    elf->setPosition(visiblePosition);
    elf->setAnimation(0, "animation", true);
    elf->setTimeScale(0.3f);
    addChild(elf, 10);
    // Raised once the animation is certain to run; landOnCounter lowers it again 1.7 seconds
    // later, after the 0.2 second wait and the 1.5 second jump.
    ++flyingToCounter_;
    elf->runAction(Sequence::create(
        DelayTime::create(0.2), EaseSineIn::create(JumpTo::create(1.5, getHudCounterPosition(), -100.f, 1)),
        CallBack::create([this] { landOnCounter(); }), RemoveSelf::create()));
}

void PhysicsScene::createPetMoveAction(Ball* ball) {
    // The rescue is recorded before the early returns, so it counts even when there is no ball to
    // start from or no animation to show.
    progress_.rescuePet();
    if (!ball) return;
    Ref<SkeletonAnimation> bird =
        SkeletonAnimation::createWithFiles("spine/littlebird.json", "spine/littlebird.atlas", 1.f);
    if (!bird) return;
    bird->setPosition(visiblePositionOf(ball));
    bird->setAnimation(0, "fly", true);
    bird->setTimeScale(0.3f);
    addChild(bird, 10);
    ++flyingToCounter_;
    // The two parts run side by side, and the longer one, 0.1 plus 1.0 seconds, decides when the
    // bird lands on the counter.
    bird->runAction(Sequence::create(
        Spawn::create(
            Sequence::create(ScaleTo::create(0.1, 1.5f), ScaleTo::create(0.2, 1.f)),
            Sequence::create(DelayTime::create(0.1),
                             EaseSineIn::create(JumpTo::create(1.0, getHudCounterPosition(), -100.f, 1)))),
        CallBack::create([this] { landOnCounter(); }), RemoveSelf::create()));
}

void PhysicsScene::landOnCounter() {
    // Held at 0 so that an extra landing cannot make the number in flight negative.
    flyingToCounter_ = std::max(0, flyingToCounter_ - 1);
    if (ui_) ui_->tickCounter();
    MusicHelper::shared()->playEffect("sound/ballhit.mp3", false);
}

// This count and the one below come from the progress and the model, not from the animations, so
// they do not wait for a sprite or bird to reach the counter.
int PhysicsScene::getJinglingNum() const {
    return progress_.spritesFreed(model_);
}

int PhysicsScene::getZhengJiuPetNum() const {
    return progress_.petsRescued(model_);
}
