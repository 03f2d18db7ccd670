// Aiming and shooting: the touch handling, firing, the flight (the piercing
// ball's own stepping), the contacts and the choice of the cell a shot
// snaps to.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/platform/Log.h"
#include "game/app/MusicHelper.h"
#include "game/data/GameData.h"
#include "game/data/Tools.h"
#include "game/play/PhysicsScene.h"

using namespace quill;

namespace {
// Turns touches into shots and settles where each shot ends up. A touch starts either a pull,
// which drags the loaded ball, or a direct aim, which only points; releasing it fires or puts the
// ball back. Firing replaces the loaded ball with a new one held in flying_ and notes its type in
// shootType_, which the later steps branch on. Physics contacts then end the flight by snapping
// the ball to a free cell or dropping it, while the piercing ball is moved by hand until it leaves
// the view. The line and type of the ball struck are stored before snapping, because the special
// balls read them afterwards.
constexpr Vec2 kSling{PhysicsScene::kSlingX, PhysicsScene::kSlingY};
}  // namespace

// --- hit tests ----------------------------------------------------------------------------

bool PhysicsScene::isCollsion(int x, int y, int rx, int ry, int w, int h) {
    // The edges count as inside: a box at 10 with a width of 60 takes x from 10 to 70. The point
    // (rx, ry) is the corner with the smallest coordinates, not the centre.
    return rx <= x && x <= rx + w && ry <= y && y <= ry + h;
}

// Compares squared lengths, so no root is needed, and circles that just touch count as a hit. Two
// radii of 20 with centres 40 apart give 1600 <= 1600, which is true.
bool PhysicsScene::isCollisionWithCircle(int x1, int y1, int x2, int y2, int r1, int r2) {
    long dx = x1 - x2, dy = y1 - y2, r = r1 + r2;
    return dx * dx + dy * dy <= r * r;
}

// A point is a circle of radius 0, so a point exactly r away still counts.
bool PhysicsScene::isCollisionWithPointCircle(int x1, int y1, int x2, int y2, int r) {
    return isCollisionWithCircle(x1, y1, x2, y2, r, 0);
}

// Puts an unfired ball back. Must run before aimState_.end(), because the mode decides how much
// has to be put back.
void PhysicsScene::returnLoadedBall() {
    if (!launcher_.getLoaded()) return;
    if (aimState_.isPullMode()) {
        // A pull has also moved the pouch and the bands, and this call takes them back along with
        // the ball. A direct aim moved neither, so there the ball alone is placed.
        setTouchReadBallPos(kSling);
    } else {
        launcher_.getLoaded()->setPosition(kSling);
    }
}

// --- touches ----------------------------------------------------------------------------------

void PhysicsScene::updateAimValid(Vec2 location) {
    // The angle is judged from the finger, not from the ball, which stops at the pull limit.
    // Piercing balls are told apart because the test takes that as a separate argument.
    const bool valid = AimState::isSteepEnough(location, kSling, getReadBallType() == BALL_PIERCE);
    GameData* g = GameData::shared();
    if (aimState_.setValid(valid) && g->pGuideMiaoZhun) {
        // The player has found how to aim; the aim tip goes with the tutorial.
        g->pGuideMiaoZhun = false;
        g->saveData();
        // Another tip may be on show by now; that one must stay.
        if (guide_.getShownTip() == GUIDE_TIP_AIM) removeGuideTip();
    }
}

// Tries the uses of a touch in a fixed order: rage tip, pull, bird, swap, direct aim. The pull
// comes before the direct aim because starting it rules the direct aim out, and the direct aim
// comes last because it is open only to a touch nothing else has claimed.
void PhysicsScene::onTouchDown(Vec2 l) {
    // Straight up is the fallback for a touch exactly on the slingshot, which has no direction of
    // its own.
    Vec2 u = AimState::unitOr(l - kSling, {0.f, 1.f});
    bool used = false;  // taken by the rage tip or the bird: no direct aim

    if (rageTip_) {
        dismissRageTip();
        // Bars the direct aim at the end of this method; the pull and the swap do not look at it.
        used = true;
    }

    // The mode is set afresh for each touch, so a pull left from an earlier one cannot leak into
    // this one.
    aimState_.clearPull();
    // Distance is taken to wherever the ball is now, so a ball still jumping into place can be
    // caught too.
    if (launcher_.getLoaded() && !isShotInFlight() &&
        l.distance(launcher_.getLoaded()->getPosition()) <= kPullRadius) {
        aimState_.startPull(l);
        // A pull shoots the opposite way: a finger straight below the slingshot gives u = (0, -1),
        // and the guide points to (0, 1).
        if (aim_) aim_->setAngle(-u.x, -u.y);
        // The bird changes its animation here only while it is not locked, so a longer animation
        // is not cut short by aiming.
        if (!getNiaoSpineTypeIsLock()) setNiaoSpineType(MIAO_SPINE_AIM);
        // A pull catches the ball mid-jump: it counts as arrived.
        launcher_.getLoaded()->stopAllActionsByTag(kTagLoadJump);
        // A wobble still running would go on moving the ball, the pouch and the bands away from
        // the finger, so it stops before they are placed.
        stopShuYeMove();
        setTouchReadBallPos(l);
        launcher_.arrive();
        launcher_.getLoaded()->setScale(0.94f);
        setAimImage(launcher_.getLoaded());
        updateAimValid(l);
    }

    // The bird's box reaches 50 to each side of kBirdX, and from 10 below kBirdY to 100 above it.
    if (isCollsion(static_cast<int>(l.x), static_cast<int>(l.y), static_cast<int>(kBirdX - 50.f),
                   static_cast<int>(kBirdY - 10.f), 100, 110)) {
        used = true;
        // A bird already in this animation is left alone, so repeated taps do not start it over.
        if (!getNiaoSpineTypeIsLock() && launcherBird_.getState() != MIAO_SPINE_FANTASY)
            setNiaoSpineType(MIAO_SPINE_FANTASY);
    }

    if (launcher_.mayOfferSwap(isShotInFlight())) {
        Vec2 r = launcher_.getReady()->getPosition();
        // The ready ball's box is 60 wide and high and centred on it, hence the 30 taken from each
        // coordinate.
        if (isCollsion(static_cast<int>(l.x), static_cast<int>(l.y), static_cast<int>(r.x - 30.f),
                       static_cast<int>(r.y - 30.f), 60, 60)) {
            replaceReadyBallAndShootBall();
            GameData* g = GameData::shared();
            if (g->pGuideHuanQiu) {
                g->pGuideHuanQiu = false;
                g->saveData();
                if (guide_.getShownTip() == GUIDE_TIP_SWAP) removeGuideTip();
            }
        }
    }

    // Direct mode is switched on again below only if all the conditions hold for this touch.
    aimState_.clearDirect();
    // A touch that pulls the ball aims by pulling, never by pointing too.
    if (!aimState_.isPullMode() && !used && launcher_.getLoaded() && launcher_.isArrived() &&
        !isShotInFlight() && launcher_.isCanSwap() && l.y > kSlingY) {
        setAimImage(launcher_.getLoaded());
        if (!getNiaoSpineTypeIsLock()) setNiaoSpineType(MIAO_SPINE_AIM);
        aimState_.startDirect(l);
        if (aim_) {
            aim_->setAngle(u.x, u.y);
            // The same kMinAim limit is checked on release, so a direct aim too short to shoot
            // shows no guide.
            bool show = l.distance(kSling) > kMinAim;
            aim_->setVisible(show);
            if (show) aim_->setVisibleLength(aim_->getFullLength());
        }
        updateAimValid(l);
    }
}

// Follows the finger in whichever mode the touch began; a touch that began neither is ignored.
// Both modes end by judging the angle again.
void PhysicsScene::onTouchMove(Vec2 l) {
    if (aimState_.isPullMode()) {
        setTouchReadBallPos(l);
        // Measured from the ball after it was placed, not from the finger. With the finger above
        // the slingshot the ball sits at the centre, the distance is 0 and the guide is hidden.
        if (aim_ && launcher_.getLoaded())
            aim_->setVisible(launcher_.getLoaded()->getPosition().distance(kSling) > kMinAim);
        aimState_.moveTouch(l);
    } else if (aimState_.isDirectMode()) {
        aimState_.moveTouch(l);
        Vec2 u = AimState::unitOr(l - kSling, {0.f, 1.f});
        if (aim_) {
            aim_->setAngle(u.x, u.y);
            // Pointing level with the slingshot or below it cannot shoot, so the guide goes as
            // well.
            aim_->setVisible(l.distance(kSling) > kMinAim && l.y > kSlingY);
        }
    } else {
        return;
    }
    updateAimValid(l);
}

// Settles the aim: a shot if all the conditions hold, otherwise the ball goes back. Either way the
// guide is hidden and the aim ended.
void PhysicsScene::onTouchUp(Vec2 l) {
    if (!aimState_.isAiming()) return;
    // This is the finger's distance, used by fire() to scale the direction to length 1. The
    // minimum pull is tested on r instead, which in a pull is the ball's own place.
    float d = l.distance(kSling);
    Vec2 r = aimState_.isDirectMode()
                 ? l
                 : (launcher_.getLoaded() ? launcher_.getLoaded()->getPosition() : kSling);
    // A paused play takes no shot, whatever lies over it: pausing must not
    // become a way to stop a clock and still shoot.
    if (isGameOver() || clock_.isPaused()) {
        returnLoadedBall();
    } else {
        const int type = getReadBallType();
        // All the conditions must hold together. In a direct aim r is the finger itself, so
        // passing kMinAim also means that d is long enough to divide by. The test against kSlingY
        // is needed for direct aims only, since a pull above the slingshot has already put the
        // ball at the centre.
        const bool allowed = launcher_.getLoaded() && Launcher::isShootable(type) &&
                             r.distance(kSling) > kMinAim &&
                             AimState::isSteepEnough(l, kSling, type == BALL_PIERCE) &&
                             (!aimState_.isDirectMode() || l.y > kSlingY);
        // While the board is moving a shot is refused just like a bad aim: the bird relaxes and
        // the ball returns.
        if (!allowed || movement_.isMoving()) {
            if (!getNiaoSpineTypeIsLock()) setNiaoSpineType(MIAO_SPINE_AIM3);
            returnLoadedBall();
        } else {
            fire(l, d);
        }
    }
    if (aim_) aim_->setVisible(false);
    // Must come last, because both fire() and returnLoadedBall() still ask whether this was a
    // pull.
    aimState_.end();
}

// A cancelled touch ends like a refused shot, and never fires, however good the aim was.
void PhysicsScene::onTouchCancel() {
    if (!aimState_.isAiming()) return;
    if (!getNiaoSpineTypeIsLock()) setNiaoSpineType(MIAO_SPINE_AIM3);
    returnLoadedBall();
    if (aim_) aim_->setVisible(false);
    aimState_.end();
}

// --- firing -----------------------------------------------------------------------------------

void PhysicsScene::fire(Vec2 l, float d) {
    if (!getNiaoSpineTypeIsLock()) setNiaoSpineType(MIAO_SPINE_AIM3);
    shootType_ = static_cast<BALL_TYPE>(getReadBallType());
    // With the finger at (30, 40) from the slingshot, d is 50 and dir is (0.6, 0.8). A pull to
    // (-30, -40) gives (-0.6, -0.8), which the next line turns round to the same shot.
    Vec2 dir = (l - kSling) * (1.f / d);
    if (aimState_.isPullMode()) dir = -dir;
    // The loaded ball is placed in the scene, but the shot will live in ballLayer_, so the layer's
    // offset is taken off: with an offset of 40, y = 200 becomes 160 there. It has to be read
    // before takeLoaded() below.
    Vec2 start = launcher_.getLoaded()->getPosition() - Vec2{0.f, getLayerOffset()};

    Ref<Ball> shot = Ball::create(world_, shootType_, 0, start, -1, -1, true, false);
    shot->batched = false;
    if (shootType_ == BALL_PIERCE) {
        // It passes through balls by its own stepping, never by collisions.
        if (PhysicsBody* body = shot->getPhysicsBody()) body->setEnabled(false);
        // The whole distance covered by one call of stepPierceBall(), so its speed depends on how
        // often that runs.
        shot->step = dir * kPierceStep;
    } else {
        // The body carries the same contact kind as the board's balls. onContactBegin() therefore
        // tells the shot from them by its tag and flags, not by the kind.
        Ref<PhysicsBody> body = Ball::createCircleBody(world_, kShotRadius, 1.f, false, Ball::kContactBall);
        shot->setPhysicsBody(body);
        if (body) body->setVelocity(dir * kShotSpeed);
    }
    ballLayer_->addBallChild(shot);
    if (Ref<ParticleSystem> trail = ParticleSystem::create("particles/tuowei002.plist")) {
        // Free particles stay where they were emitted instead of moving with the ball, which is
        // what draws a tail.
        trail->setPositionType(ParticleSystem::PositionType::Free);
        trail->setPosition(shot->getContentSize().width / 2, shot->getContentSize().height / 2);
        trail->setName(Ball::kTrailName);
        shot->addChild(trail, -1);
    }
    flying_ = shot;

    // Relies on the special types standing together in the enum; a type added between these two
    // would count as special as well.
    scoring_.setSpecialShot(shootType_ >= BALL_PIERCE && shootType_ <= BALL_RAINBOW);
    clock_.shotFired(Tools::getNowTimeSec());
    movement_.noteShot(Tools::getNowTimeSec());
    MusicHelper::shared()->playEffect("sound/shit.wav", false);

    // The loaded ball has served its purpose: its type and position were copied above, and the new
    // ball flies in its place.
    launcher_.takeLoaded()->removeFromParentAndCleanup(true);
    // Clears the last turn's marks, breaks an unfinished streak and wakes the
    // bodies of the visible lines.
    prepareBoardForShot();

    turn_.fire();
    // The bands must be at rest before the wobble starts, because it swings each dot about the
    // position it has at that moment.
    restBands();
    wobbleSlingshot(6.f, true);
    if (aim_) aim_->setVisible(false);
}

// Moves the piercing ball one step and bursts what it now overlaps, then handles the side walls
// and leaving the view. Does nothing for other shots, which the physics moves.
void PhysicsScene::stepPierceBall() {
    if (!flying_ || shootType_ != BALL_PIERCE) return;
    Ref<Ball> pierce = flying_;
    Vec2 p = pierce->getPosition() + pierce->step;
    pierce->setPosition(p);
    for (int l = 0; l < kLines; ++l)
        for (int c = 0; c < kLists; ++c) {
            // Read from the board anew for each cell, so a ball that an earlier hit in this step
            // took away is not met again.
            Ball* b = board_[l][c].get();
            // A ball already waiting for its delayed burst is skipped, otherwise it would be
            // destroyed twice.
            if (!b || !b->active || b->removing) continue;
            Vec2 q = b->getPosition();
            if (!isCollisionWithCircle(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(q.x),
                                       static_cast<int>(q.y), static_cast<int>(kShotRadius), 20))
                continue;
            // The streak is moved on before the ball goes, and only while scoring_ still holds a
            // pending combo, so piercing several balls need not count several times.
            if (scoring_.takeComboPending()) shootBallIsLianXiao(true);
            contactNormalBallSkill1(b);
        }
    const float w = Director::getInstance()->getVisibleSize().width;
    const float h = Director::getInstance()->getVisibleSize().height;
    if (p.x - kShotRadius <= 0.f || p.x + kShotRadius >= w) {
        // Only the direction turns; the ball is not pushed back. With a radius of 20 and a step of
        // 12, x goes from 30 to 18 and turns, and the next step returns it to 30, clear of the
        // wall. The test for leaving the view waits for that next step.
        pierce->step.x = -pierce->step.x;
        return;
    }
    // The view's lower edge in the layer's coordinates: an offset of -200 puts it at 200. With a
    // view 800 high, the flight then ends above 200 + 800 - 70 = 930.
    float bottom = -getLayerOffset();
    if (p.x < -10.f || p.x > w + 10.f || p.y < bottom || p.y > bottom + h - 70.f) {
        ballLayer_->removeBallChild(pierce);
        if (pierce->getParent()) pierce->removeFromParentAndCleanup(true);
        flying_ = nullptr;
        shootType_ = BALL_NONE;
        // This ball never snaps to a cell, so the turn is resolved here and the search for balls
        // left hanging starts from here.
        if (isShotInFlight()) {
            turn_.resolve();
            startChooseUnLinkBall();
        }
    }
}

// --- contacts ---------------------------------------------------------------------------------

void PhysicsScene::dropShot(Ball* flying) {
    if (!flying) return;
    // Clearing flying_ and leaving the parent may release the last references, so one is held
    // until the end.
    Ref<Ball> keep(flying);
    // Further contacts of the same ball are ignored once this is set, so a shot cannot be both
    // dropped and snapped.
    flying->snapped = true;
    if (flying == flying_) flying_ = nullptr;
    if (flying->getParent()) flying->removeFromParentAndCleanup(true);
    // A colour the rainbow had picked up must not pass to the next one.
    rainbowColour_ = 0;
    // The shot burst nothing, so the streak ends with the turn.
    checkGameEnd(true);
}

// Snaps the shot to the top visible line, or drops it if there is no room or nothing to hold it.
// Returns true only if it snapped.
bool PhysicsScene::contactShotWithCeiling(Ball* flying) {
    MapAtt cell = getTopBallPosition(flying);
    const int top = std::clamp(movement_.getLineMove(), 0, kLines - 1);
    // The top line may be full: then there is no cell for the shot at all.
    bool found =
        cell.line == top && isCellOnBoard(cell.line, cell.list) && !model_.isOccupied(cell.line, cell.list);
    if (!found) {
        log("play: no free cell on the top visible line %d for the shot; it is dropped", top);
        dropShot(flying);
        return false;
    }
    if (top != 0) {
        BoardCellIndex around[6];
        int n = BoardModel::neighbours(cell.line, cell.list, around);
        bool held = false;
        for (int k = 0; k < n && !held; ++k)
            held = model_.isOccupied(around[k].line, around[k].list) &&
                   !model_.at(around[k].line, around[k].list).removing;
        // Nothing would hold it up there: the line above the view is not the top of the board.
        if (!held) {
            dropShot(flying);
            return false;
        }
    }
    contactShootBall(flying, cell);
    return true;
}

// Sorts contacts by the kinds of the two bodies. The two may arrive in either order, so each
// branch either tries both ways round or calls putFirst() before using node A.
bool PhysicsScene::onContactBegin(PhysicsContact& contact) {
    const bool anyFalling = contact.involves(Ball::kContactFalling);
    // The cast gives null for a node that is not a ball, such as the floor, so a and b are tested
    // before use.
    Ball* a = dynamic_cast<Ball*>(contact.getNodeA());
    Ball* b = dynamic_cast<Ball*>(contact.getNodeB());
    auto isShot = [](Ball* x) { return x && x->getTag() == kTagShot && x->free && !x->falling; };

    // Noted before the branches below, which may snap or drop the shot. Falling balls are left
    // out: brushing one is no touch.
    if (!anyFalling && isShotInFlight() && (isShot(a) || isShot(b))) {
        turn_.touched();
        if (launcherBird_.getState() == MIAO_SPINE_BAOQI2) rageBallStruck();
    }

    if (contact.isBetween(Ball::kContactBall, Ball::kContactBall)) {
        switch (shootType_) {
            case BALL_COLOR_1:
            case BALL_COLOR_2:
            case BALL_COLOR_3:
            case BALL_COLOR_4:
            case BALL_COLOR_5:
            case BALL_COLOR_6:
            case BALL_BOMB:
            case BALL_SAME_COLOR:
            case BALL_ROW: {
                bool shotInvolved = false;
                // Runs once with each ball as self, so a single contact both bumps the board's
                // ball and snaps the shot. Two board balls touching are just bumped.
                for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
                    if (!self) continue;
                    if (self->getTag() == kTagBoard) {
                        contactNormalBall(self);
                    } else if (isShot(self) && !self->snapped && other && other->getTag() == kTagBoard) {
                        shotInvolved = true;
                        // Stored before snapping: the row ball clears this line and the
                        // same-colour ball strikes this type.
                        hitLine_ = other->line;
                        hitType_ = other->getType();
                        MapAtt cell = getShootBallPosition(self, other);
                        // A negative line means that no free cell was found.
                        if (cell.line < 0) {
                            dropShot(self);
                        } else {
                            contactShootBall(self, cell);
                        }
                    }
                }
                if (shotInvolved) MusicHelper::shared()->playEffect("sound/ballhit.mp3", false);
                break;
            }
            // The rainbow has its own branch because it must pick up the struck ball's colour
            // before it snaps. The snapped test is made inside the call.
            case BALL_RAINBOW:
                for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
                    if (!self) continue;
                    if (self->getTag() == kTagBoard) {
                        contactNormalBall(self);
                    } else if (isShot(self) && other && other->getTag() == kTagBoard) {
                        contactNormalBallSkill5(self, other);
                    }
                }
                break;
            default:
                break;
        }
        return true;
    }
    if (contact.isBetween(Ball::kContactFalling, Ball::kContactFalling) ||
        contact.isBetween(Ball::kContactFalling, kContactCeiling))
        return false;
    if (contact.isBetween(Ball::kContactFalling, kContactFloor)) {
        contact.putFirst(Ball::kContactFalling);
        if (auto* f = dynamic_cast<Ball*>(contact.getNodeA())) {
            // The number is captured rather than the ball, which may be gone before the half
            // second is over.
            int serial = f->serial;
            // A fallen ball lies on the floor for half a second, then bursts.
            runAction(Sequence::create(DelayTime::create(0.5),
                                       CallBack::create([this, serial] { fallBallBurst(serial); })));
        }
        return true;
    }
    if (contact.isBetween(Ball::kContactBall, kContactCeiling)) {
        contact.putFirst(Ball::kContactBall);
        Ball* shot = dynamic_cast<Ball*>(contact.getNodeA());
        // Board balls may touch the ceiling too, and a shot that has already snapped has nothing
        // more to do here.
        if (!isShot(shot) || shot->snapped) return false;
        switch (shootType_) {
            case BALL_COLOR_1:
            case BALL_COLOR_2:
            case BALL_COLOR_3:
            case BALL_COLOR_4:
            case BALL_COLOR_5:
            case BALL_COLOR_6:
            case BALL_RAINBOW:
                return contactShotWithCeiling(shot);
            case BALL_BOMB:
                contactShotWithCeiling(shot);
                return false;
            case BALL_SAME_COLOR:
                // Nothing was touched, so there is no colour to take: the shot is wasted.
                dropShot(shot);
                return false;
            case BALL_ROW: {
                bool snapped = contactShotWithCeiling(shot);
                // No ball was struck, so there is no hit line to take; the row ball uses the line
                // it came to rest on.
                if (snapped) hitLine_ = shot->line;
                return snapped;
            }
            default:
                return false;
        }
    }
    return false;
}

// Finds the free cell nearest to the flying ball, first among the six neighbours of the ball it
// hit, then in the lines around it. A line of -1 means none, and the callers then drop the shot.
MapAtt PhysicsScene::getShootBallPosition(Ball* flying, Ball* hit) const {
    MapAtt none;
    none.line = -1;
    none.list = -1;
    if (!flying || !hit) return none;
    const int a = hit->line, b = hit->list;
    const Vec2 at = flying->getPosition();
    // A cell is free only when it reads empty and really holds no ball: an
    // empty-type ball reads as 0 but must not be overwritten.
    auto isFree = [this](int line, int list) {
        return getMapType(line, list) == 0 && !model_.isOccupied(line, list);
    };

    static constexpr int kOdd[6][2] = {{-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, 0}, {1, 1}};
    static constexpr int kEven[6][2] = {{-1, -1}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 0}};
    MapAtt best = none;
    if (isCellOnBoard(a, b)) {
        const int(*d)[2] = a % 2 == 1 ? kOdd : kEven;
        float bestDistance = 0.f;
        for (int i = 0; i < 6; ++i) {
            int l = a + d[i][0], c = b + d[i][1];
            // The bounds come first, because isFree() looks the cell up by its indices.
            if (!isCellOnBoard(l, c) || !isFree(l, c)) continue;
            Vec2 centre = getLineListPosition(l, c);
            float dist = centre.distance(at);
            // On equal distances the earlier entry wins, and the tables begin with the line above.
            if (best.line < 0 || dist < bestDistance) {
                bestDistance = dist;
                best = MapAtt{l, c, centre};
            }
        }
    }
    if (best.line < 0) {
        // Every neighbour is taken: the nearest empty cell around the hit line.
        int bestDistance = 1000;
        // Ten lines are searched, from five above the hit line to four below it, cut off at the
        // board's ends.
        for (int l = a - 5; l <= a + 4; ++l) {
            if (l < 0 || l >= kLines) continue;
            for (int c = 0; c < kLists; ++c) {
                if (!isCellOnBoard(l, c) || !isFree(l, c)) continue;
                Vec2 centre = getLineListPosition(l, c);
                float dist = centre.distance(at);
                if (dist < static_cast<float>(bestDistance)) {
                    // Kept as a whole number: once 40.7 is stored as 40, a later cell at 40.3 does
                    // not replace it. Cells 1000 or more away are never chosen.
                    bestDistance = static_cast<int>(dist);
                    best = MapAtt{l, c, centre};
                }
            }
        }
    }
    logDebug("ppMapAtt.line=%d,ppMapAtt.lise=%d", best.line, best.list);
    return best;
}
