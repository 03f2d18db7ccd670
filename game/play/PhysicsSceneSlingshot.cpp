// The slingshot's drawing: the pouch and the two bands that follow the
// pulled ball and wobble after a shot or a swap, and the aim guide's length
// against the board.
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
// Places the pouch, the two bands and the aim guide. During a pull one method takes the finger's
// position, limits how far the ball goes, and derives the pouch's rotation and both band ends from
// the result. Wobbles are tagged actions, stopped before a new pull or wobble so that two never
// move the same node. The guide is cut separately, by testing its dots against the balls on the
// board.
constexpr Vec2 kSling{PhysicsScene::kSlingX, PhysicsScene::kSlingY};
constexpr Vec2 kLeftPost{190.f, 210.f};
constexpr Vec2 kRightPost{290.f, 210.f};
// Rest anchors of the bands: 25 points from the slingshot at 210 and 330 degrees.
constexpr Vec2 kLeftRest{PhysicsScene::kSlingX - 21.650637f, PhysicsScene::kSlingY - 12.5f};
constexpr Vec2 kRightRest{PhysicsScene::kSlingX + 21.650637f, PhysicsScene::kSlingY - 12.5f};
// Distance from the ball to each band's end. The rest anchors use the same 25 points (25 x sin 60
// = 21.65, 25 x cos 60 = 12.5), so changing one means changing the other.
constexpr float kBandReach = 25.f;
constexpr float kWobbleStep = 0.08f;
constexpr float kGuideTouch = 27.f;  // a dot this near a board ball ends the guide
constexpr double kPiD = 3.14159265358979323846;
constexpr float kPi = static_cast<float>(kPiD);

// Points offset from `from` by each y in turn, 0.08 s a step.
Ref<Sequence> wobbleMoves(Vec2 from, float first) {
    // Each target is counted from the start, not from the step before: first = 6 gives +6, -6, +3,
    // -3 and 0. The node therefore ends exactly where it began, after 0.4 s.
    const float ys[5] = {first, -first, first / 2, -first / 2, 0.f};
    std::vector<Ref<FiniteTimeAction>> steps;
    for (float y : ys) steps.push_back(MoveTo::create(kWobbleStep, {from.x, from.y + y}));
    return Sequence::create(std::move(steps));
}

// cos(i degrees) x 100000, truncated, for i = 0 to 360.
const std::array<int, 361>& cosTable() {
    // Built on the first call and kept from then on.
    static const std::array<int, 361> table = [] {
        std::array<int, 361> t{};
        for (int i = 0; i <= 360; ++i)
            t[static_cast<std::size_t>(i)] =
                static_cast<int>(std::cos(static_cast<double>(i) * kPiD / 180.0) * 100000.0);
        return t;
    }();
    return table;
}
}  // namespace

// --- slingshot drawing ------------------------------------------------------------------------

void PhysicsScene::buildSlingshot() {
    // If a picture is missing an empty sprite takes its place, so the pouch and the dots still
    // exist for the code that moves them.
    pouch_ = Sprite::createWithSpriteFrameName("img/game/shuye.png");
    if (!pouch_) pouch_ = Sprite::create();
    pouch_->setPosition(kSling);
    pouch_->setVisible(false);
    addChild(pouch_, 2);
    for (int i = 0; i < 4; ++i) {
        for (int side = 0; side < 2; ++side) {
            Ref<Sprite> dot = Sprite::createWithSpriteFrameName("img/game/danxian.png");
            if (!dot) dot = Sprite::create();
            dot->setPosition(side == 0 ? kLeftPost : kRightPost);
            // Dots grow from 0.3 at the post to 0.6 at the pouch.
            dot->setScale(0.3f + 0.1f * static_cast<float>(i));
            dot->setVisible(false);
            addChild(dot, 2);
            (side == 0 ? bandL_ : bandR_)[i] = dot;
        }
    }
    setDangongLPos(kLeftRest);
    setDangongRPos(kRightRest);
}

void PhysicsScene::restBands() {
    setDangongLPos(kLeftRest);
    setDangongRPos(kRightRest);
}

void PhysicsScene::showSlingshot(bool visible) {
    if (pouch_) pouch_->setVisible(visible);
    for (int i = 0; i < 4; ++i) {
        if (bandL_[i]) bandL_[i]->setVisible(visible);
        if (bandR_[i]) bandR_[i]->setVisible(visible);
    }
}

// Gives null for an index outside 0 to 3.
Sprite* PhysicsScene::getBandDot(bool left, int i) const {
    if (i < 0 || i > 3) return nullptr;
    return (left ? bandL_ : bandR_)[i].get();
}

// Spreads dots 1 to 3 evenly from the post to the anchor; dot 0 stays on the post. From (190, 210)
// to (160, 180) they land on (180, 200), (170, 190) and (160, 180).
void PhysicsScene::setBandAnchor(Ref<Sprite>* band, Vec2 post, Vec2 anchor) {
    for (int i = 1; i < 4; ++i)
        if (band[i]) band[i]->setPosition(post + (anchor - post) * (static_cast<float>(i) / 3.f));
}

void PhysicsScene::setDangongLPos(Vec2 anchor) {
    setBandAnchor(bandL_, kLeftPost, anchor);
}

void PhysicsScene::setDangongRPos(Vec2 anchor) {
    setBandAnchor(bandR_, kRightPost, anchor);
}

// Finds an angle in whole degrees from its cosine and sine, both times 100000. The signs choose
// the quarter, then the table is searched for the two neighbours that enclose the cosine. For cx =
// 52000 and a positive sine that is between 58 and 59 degrees, and 58 is returned. The first two
// arguments are not used.
int PhysicsScene::getMoveRotation(int, int, int cx, int sy) {
    const std::array<int, 361>& t = cosTable();
    auto at = [&t](int i) { return t[static_cast<std::size_t>(i)]; };
    if (cx >= 0 && sy >= 0) {
        for (int i = 0; i <= 90; ++i)
            if (at(i) >= cx && cx >= at(i + 1)) return i;
    } else if (cx > 0 && sy < 0) {
        // The table ends at 360, so the last pair is (359, 360).
        for (int i = 270; i < 360; ++i)
            if (at(i) <= cx && cx <= at(i + 1)) return i;
    } else if (cx < 0 && sy >= 0) {
        for (int i = 90; i <= 180; ++i)
            if (at(i) >= cx && cx >= at(i + 1)) return i;
    } else {
        // This quarter also takes cx = 0 with a negative sine, which gives 270. It compares with
        // the entry before i, so here the angle is rounded up.
        for (int i = 180; i <= 270; ++i)
            if (at(i) >= cx && cx >= at(i - 1)) return i;
    }
    // Reached when no pair encloses the value, for instance a cosine just over 100000; 0 is then
    // upright.
    return 0;
}

// Stops by tag, so other actions on the same nodes, such as the jump of a ball being loaded, run
// on.
void PhysicsScene::stopShuYeMove() {
    if (pouch_) pouch_->stopAllActionsByTag(kTagWobble);
    for (int i = 0; i < 4; ++i) {
        if (bandL_[i]) bandL_[i]->stopAllActionsByTag(kTagWobble);
        if (bandR_[i]) bandR_[i]->stopAllActionsByTag(kTagWobble);
    }
    if (launcher_.getLoaded()) launcher_.getLoaded()->stopAllActionsByTag(kTagWobble);
}

void PhysicsScene::wobbleSlingshot(float first, bool afterShot) {
    if (!pouch_) return;
    stopShuYeMove();
    // After a shot the pouch is still where it was pulled to, so the shiver is centred on the
    // slingshot instead of on its present place.
    Vec2 start = afterShot ? kSling : pouch_->getPosition();
    Ref<Action> pouchMove;
    if (afterShot) {
        // The pouch springs back from the pull, then shivers.
        pouchMove = Sequence::create(MoveTo::create(0.1, kSling),
                                     Spawn::create(RotateTo::create(0.1, 0.f), wobbleMoves(start, first)));
    } else {
        pouchMove = Spawn::create(RotateTo::create(0.1, 0.f), wobbleMoves(start, first));
    }
    // The tag goes on the outermost action, the one that is run, so that stopShuYeMove() can find
    // it.
    pouchMove->setTag(kTagWobble);
    pouch_->runAction(pouchMove);
    // Dot 0 is fixed to the post and does not shiver.
    for (int i = 1; i < 4; ++i)
        for (Sprite* dot : {bandL_[i].get(), bandR_[i].get()}) {
            if (!dot) continue;
            // After a shot the dots wait 0.1 s, the time the pouch takes to spring back, so that
            // they all shiver together.
            Ref<Action> move = afterShot
                                   ? static_cast<Ref<Action>>(Sequence::create(
                                         DelayTime::create(0.1), wobbleMoves(dot->getPosition(), first)))
                                   : static_cast<Ref<Action>>(wobbleMoves(dot->getPosition(), first));
            move->setTag(kTagWobble);
            dot->runAction(move);
        }
    // After a shot the loaded ball has left the slingshot. Otherwise it gets the pouch's own moves
    // from the same start, so the two stay together.
    if (!afterShot && launcher_.getLoaded()) {
        Ref<Sequence> ride = wobbleMoves(start, first);
        ride->setTag(kTagWobble);
        launcher_.getLoaded()->runAction(ride);
    }
}

// Types from BALL_COLOR_2 to BALL_COLOR_5 choose the picture by their number, as 3 gives
// qiu003.png. All others, and no ball at all, use qiu001.png.
void PhysicsScene::setAimImage(Ball* ball) {
    if (!aim_) return;
    int type = ball ? ball->getType() : 0;
    std::string name = "img/game/qiu001.png";
    if (type >= BALL_COLOR_2 && type <= BALL_COLOR_5) name = "img/game/qiu00" + std::to_string(type) + ".png";
    aim_->setAimSprite(name);
}

// Moves the loaded ball with the finger and fits the pouch, the bands and the guide's direction to
// it. Passing the slingshot's own position puts them all at rest.
void PhysicsScene::setTouchReadBallPos(Vec2 p) {
    if (!launcher_.getLoaded()) return;
    // Above the slingshot there is nothing to pull: the ball rests at the centre.
    if (p.y > kSlingY) p = kSling;
    // At the centre there is no direction, so straight down is used, which leaves the guide
    // pointing up and the pouch unturned.
    Vec2 v = AimState::unitOr(p - kSling, {0.f, -1.f});
    if (aim_) aim_->setAngle(-v.x, -v.y);
    // Past the limit the ball stays on the line to the finger: with a limit of 100, a finger 150
    // below leaves the ball 100 below.
    Vec2 at = p.distance(kSling) < kPullLimit ? p : kSling + v * kPullLimit;
    launcher_.getLoaded()->setPosition(at);
    if (pouch_) {
        // The rotation is the angle between the shot and straight up, so the y part serves as
        // cosine and the x part as sine. A pull towards (-0.6, -0.8) passes 80000 and 60000 and
        // gives 36 degrees.
        int r = getMoveRotation(0, 0, static_cast<int>(-v.y * 100000.f), static_cast<int>(-v.x * 100000.f));
        pouch_->setPosition(at);
        pouch_->setRotation(static_cast<float>(r));
        float rad = static_cast<float>(r) * kPi / 180.f;
        const float sixty = kPi / 3.f;
        // The ends lie 60 degrees to either side of the pull, kBandReach from the ball. With no
        // rotation they fall on the rest anchors.
        setDangongLPos(at - Vec2{std::sin(rad + sixty), std::cos(rad + sixty)} * kBandReach);
        setDangongRPos(at - Vec2{std::sin(rad - sixty), std::cos(rad - sixty)} * kBandReach);
    }
}

// --- the guide's length -----------------------------------------------------------------------------

void PhysicsScene::updateAimLength() {
    // A hidden guide needs no length, which also spares the search through the board.
    if (!aim_ || !aim_->isVisible()) return;
    // The long aim line is always on, so the guide may use all its dots.
    if (aimState_.isLongAim()) aim_->setFullLength(AimLayer::kDots);
    // After a move the old cut no longer applies, so the guide starts from its full length and is
    // cut again below.
    if (aimState_.takeTouchMoved()) aim_->setVisibleLength(aim_->getFullLength());
    if (!aimState_.isValid()) {
        aim_->setVisibleLength(0);
        aim_->layoutDots();
        return;
    }
    // The dots must be laid out for the present angle before their positions are tested.
    aim_->layoutDots();
    const std::vector<Ref<AimSprite>>& dots = aim_->getDots();
    // Balls are placed in the layer and dots in the scene, so the offset is added to each ball's
    // height before the two are compared.
    const int offset = static_cast<int>(getLayerOffset());
    // Never more than the dots that exist, as the loop below indexes them directly.
    const int full = std::min<int>(aim_->getFullLength(), static_cast<int>(dots.size()));
    // Starts at the lowest line, the one nearest the slingshot, and stops at the first ball that a
    // dot touches.
    for (int l = kLines - 1; l >= 0; --l)
        for (int c = 0; c < kLists; ++c) {
            const Ball* b = board_[l][c].get();
            if (!b) continue;
            const int bx = static_cast<int>(b->getPositionX());
            const int by = static_cast<int>(b->getPositionY()) + offset;
            bool touched = false;
            for (int i = 0; i < full; ++i) {
                Vec2 p = dots[static_cast<std::size_t>(i)]->getPosition();
                if (isCollisionWithPointCircle(static_cast<int>(p.x), static_cast<int>(p.y), bx, by,
                                               static_cast<int>(kGuideTouch))) {
                    touched = true;
                    // The loop runs on, so the last dot touching this ball sets the length: if
                    // dots 7 and 8 both touch it, the length is 8.
                    aim_->setVisibleLength(i);
                }
            }
            if (touched) {
                // Laid out a second time, because the length has changed since the first.
                aim_->layoutDots();
                return;
            }
        }
}
