// The special balls on the board: destroying one ball, the bomb's blast in
// the landing step, the same-colour lightning, the row ball and the rainbow
// taking its colour. Which cells each takes is BallSkills' rule; here the
// balls go, with their effects, sounds and points.
#include <cstdlib>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/app/MusicHelper.h"
#include "game/data/Tools.h"
#include "game/play/BallSkills.h"
#include "game/play/PhysicsScene.h"

using namespace quill;

namespace {
// Bursts balls, one at a time or in the groups that the special balls take. Each special ball gets
// its cells from BallSkills, turns them into balls and sends them to the single-ball burst, at
// once or through a timer that marks them as going in the meantime. Where a group is taken, the
// streak moves on before the first ball leaves, and only if the group is not empty. The line and
// type struck by the shot must already be stored, since the row, same-colour and rainbow balls
// work from them.
constexpr float kOuterRingDelay = 0.1f;     // the bomb's second ring follows the first
constexpr float kLightningStagger = 0.02f;  // seconds between the same-colour ball's victims
constexpr float kEffectSeconds = 1.f;
}  // namespace

// Takes one ball off the board for good. Effects come first and removal last, because the effects
// read the ball's position, line and list.
void PhysicsScene::contactNormalBallSkill1(Ball* ball) {
    if (!ball) return;
    // The board and the layer both let go of the ball below; this reference keeps it valid until
    // the end.
    Ref<Ball> keep(ball);
    ball->bumped = true;
    addQiPaoSpine(true, ballLayer_, ballLayer_->getBombParticleBatch(), ballLayer_->getBombSpriteBatch(),
                  ball->getPosition(), ball->getType());
    if (rules_->rescuesBirds() && ball->getType() == BALL_BIRD) createPetMoveAction(ball);
    if (rules_->holdsSprites() && ball->line == 0 && progress_.holdsSprite(ball->list) &&
        ball->getType() <= BALL_COIN)
        createJingLingMoveAction(visiblePositionOf(ball), ball->list);
    takeFromBoard(ball);
    ballLayer_->removeBallChild(ball);
}

void PhysicsScene::destroyAfter(Ball* ball, float seconds) {
    // Marked at once, not when the time is up: from now on the ball holds no shot up and the
    // piercing ball passes over it.
    markRemoving(ball);
    ball->runAction(Sequence::create(DelayTime::create(seconds), CallBack::withNode([this](Node* n) {
                                         auto* b = static_cast<Ball*>(n);
                                         // The board may have let it go meanwhile (the win).
                                         if (holdsOnBoard(b)) contactNormalBallSkill1(b);
                                     })));
}

// The position is in the layer's coordinates, as the effect is added to ballLayer_ and moves with
// it. If the skeleton cannot be loaded there is just no effect.
void PhysicsScene::playSkillEffect(const char* skeleton, const char* animation, Vec2 at) {
    const std::string base = std::string("spine/") + skeleton;
    Ref<SkeletonAnimation> effect = SkeletonAnimation::createWithFiles(base + ".json", base + ".atlas", 1.f);
    if (!effect) return;
    effect->setName(skeleton);
    effect->setPosition(at);
    effect->setAnimation(0, animation, false);
    ballLayer_->addChild(effect, 5);
    // Removal goes by the clock, not by the end of the animation, so an animation longer than
    // kEffectSeconds would be cut off.
    effect->runAction(Sequence::create(DelayTime::create(kEffectSeconds), RemoveSelf::create()));
}

void PhysicsScene::explodeBomb(Ball* bomb) {
    Ref<Ball> keep(bomb);
    // The whole blast is worked out while the board is still complete; the loops below then change
    // it.
    const BallSkills::Blast blast = BallSkills::bombBlast(model_, bomb->line, bomb->list);
    bomb->visited = true;
    if (!blast.ring.empty() && scoring_.takeComboPending()) shootBallIsLianXiao(true);
    // Held by reference, so each ball of the ring stays valid while the ones before it burst.
    std::vector<Ref<Ball>> ring;
    for (Ball* b : ballsAt(blast.ring)) {
        b->visited = true;
        ring.push_back(b);
    }
    for (std::size_t i = 0; i < ring.size(); ++i) {
        // Entry i of the outer list belongs to ball i of the ring, so both must keep the same
        // order. The outer balls go 0.1 s after the ring.
        for (Ball* outer : ballsAt(blast.outer[i])) {
            outer->visited = true;
            destroyAfter(outer, kOuterRingDelay);
        }
        contactNormalBallSkill1(ring[i]);
    }
    playSkillEffect("baozha", "baozha", bomb->getPosition());
    contactNormalBallSkill1(bomb);
}

void PhysicsScene::contactNormalBallSkill3(Ball* ball) {
    if (!ball) return;
    Ref<Ball> keep(ball);
    MusicHelper::shared()->playEffect("sound/sfx_lightning.wav", false);
    // Plain pointers are enough here: the loop below only marks the balls and starts their timers,
    // and none leaves the board yet.
    const std::vector<Ball*> struck = ballsAt(BallSkills::sameColour(
        model_, static_cast<BALL_TYPE>(hitType_), movement_.getLineMove(), {ball->line, ball->list}));
    if (!struck.empty() && scoring_.takeComboPending()) shootBallIsLianXiao(true);
    // Counted from 1, so the first ball bursts after 0.02 s, the second after 0.04 s and the tenth
    // after 0.2 s. The special ball itself goes at once.
    for (std::size_t k = 0; k < struck.size(); ++k)
        destroyAfter(struck[k], kLightningStagger * static_cast<float>(k + 1));
    contactNormalBallSkill1(ball);
}

void PhysicsScene::contactNormalBallSkill4(Ball* ball) {
    if (!ball) return;
    Ref<Ball> keep(ball);
    // The line that was struck, which need not be the line the ball snapped to.
    const int line = hitLine_;
    std::vector<Ref<Ball>> row;
    for (Ball* b : ballsAt(BallSkills::row(model_, line, {ball->line, ball->list}))) row.push_back(b);
    if (!row.empty() && scoring_.takeComboPending()) shootBallIsLianXiao(true);
    for (Ref<Ball>& b : row) contactNormalBallSkill1(b);
    // The flash is shown even if the row was empty, but the line must exist for its height to be
    // looked up.
    if (isCellOnBoard(line, 0))
        playSkillEffect("txdian", "animation", {240.f, getLineListPosition(line, 0).y});
    contactNormalBallSkill1(ball);
}

// Notes what the rainbow struck, then snaps or drops it. The snapped test makes the first contact
// decide when it touches several balls.
void PhysicsScene::contactNormalBallSkill5(Ball* flying, Ball* hit) {
    if (!flying || !hit || flying->snapped) return;
    hitLine_ = hit->line;
    hitType_ = hit->getType();
    // Colour 6 is never taken: the rainbow then draws one of the five.
    if (const int colour = BallSkills::rainbowColourOf(hitType_)) rainbowColour_ = colour;
    MapAtt cell = getShootBallPosition(flying, hit);
    if (cell.line < 0) {
        dropShot(flying);
    } else {
        contactShootBall(flying, cell);
    }
}

// Gives the snapped rainbow its colour. Needs a valid ball, as there is no test for null.
void PhysicsScene::rainbowTakesColour(Ball* ball) {
    BALL_TYPE colour = static_cast<BALL_TYPE>(rainbowColour_);
    if (colour == BALL_NONE) {
        // The seed is the time in whole seconds, so two draws within the same second give the same
        // colour.
        srand48(Tools::getNowTimeSec());
        colour = BallSkills::drawRainbowColour(lrand48());
    }
    ball->takeColour(colour);
    // Reset, so the next rainbow starts without a colour and takes its own.
    rainbowColour_ = 0;
    if (scoring_.takeComboPending()) shootBallIsLianXiao(true);
}
