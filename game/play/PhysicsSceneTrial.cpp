// A trial of one shot: a second play layer that holds a copy of this one, so
// a shot can be tried through the play's own flight, snapping and matching
// without the player's board knowing.
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/play/PhysicsScene.h"

using namespace quill;

void PhysicsScene::rebuildCeiling(float y) {
    if (Node* old = getChildByName("ceiling")) old->removeFromParent();
    addEdgeLine("ceiling", y, 1.f, kContactCeiling);
}

Ref<PhysicsScene> PhysicsScene::createTrial(BALL_TYPE loaded) const {
    Ref<PhysicsWorld> world = PhysicsWorld::create({0.f, -2000.f});
    world->setDebugDrawEnabled(false);
    // The same level as this play, so the stage's rules, stars and sprites
    // match; its board is then replaced by this one as it stands.
    Ref<PhysicsScene> trial = create(world.get());
    if (!trial) return nullptr;
    resetTrial(*trial, loaded);
    // Running, so its bodies take part in its world; the layer's own entry
    // (music, the HUD's clock) is not wanted for a trial.
    trial->Layer::onEnter();
    trial->world_->setContactBeginHandler(
        [t = trial.get()](PhysicsContact& c) { return t->onContactBegin(c); });
    return trial;
}

void PhysicsScene::resetTrial(PhysicsScene& trial, BALL_TYPE loaded) const {
    // Whatever the last trial shot left behind goes first: its delayed
    // steps, the falling copies, the shot, the launcher's balls.
    trial.stopAllActions();
    trial.ballLayer_->stopAllActions();
    for (Ref<Ball>& f : trial.falling_)
        if (f->getParent()) f->removeFromParentAndCleanup(true);
    trial.falling_.clear();
    trial.group_.clear();
    for (Ref<Ball> b : {trial.flying_.get(), trial.launcher_.getLoaded(), trial.launcher_.getReady()})
        if (b && b->getParent()) b->removeFromParentAndCleanup(true);
    trial.flying_ = nullptr;
    trial.launcher_ = Launcher();
    for (auto& row : trial.board_)
        for (Ref<Ball>& slot : row)
            if (Ref<Ball> b = slot) {
                trial.takeFromBoard(b);
                b->stopAllActions();
                trial.ballLayer_->removeBallChild(b);
            }

    trial.model_ = model_;
    for (int l = 0; l < kLines; ++l)
        for (int c = 0; c < kLists; ++c) {
            const Ball* b = board_[l][c].get();
            if (!b) continue;
            // A ball still bursting or falling from the last turn is gone already.
            if (b->removing) {
                trial.model_.clear(l, c);
                continue;
            }
            Ref<Ball> copy = Ball::create(trial.world_, b->getType(), b->getAddType(),
                                          getLineListPosition(l, c), l, c, false, false);
            copy->setTag(kTagBoard);
            trial.ballLayer_->addBallChild(copy);
            copy->setAddType(b->getAddType());
            copy->linked = true;
            copy->setPhysicsBody(nullptr);
            trial.storeBall(copy);
        }
    trial.ballCount_ = trial.model_.liveCount();

    trial.movement_ = movement_;
    trial.ballLayer_->setPositionY(getLayerOffset());
    if (movement_.getLineMove() < 0)
        trial.rebuildCeiling(boardTop_ + kRowHeight * static_cast<float>(movement_.getLineMove()));
    trial.progress_ = progress_;
    trial.scoring_ = scoring_;
    trial.clock_ = clock_;
    trial.launcherBird_ = launcherBird_;
    trial.turn_ = PlayTurn();
    trial.aimState_ = AimState();
    trial.shootType_ = BALL_NONE;
    trial.endDialogType_ = 0;
    trial.bonusVelocities_.clear();
    trial.bonusFired_ = 0;
    trial.bonusPhase_ = trial.bonusFiring_ = false;

    trial.creatShootBall(loaded);
    trial.launcher_.arrive();
}

void PhysicsScene::takeBackTrialShot(BALL_TYPE loaded) {
    if (Ref<Ball> shot = flying_) {
        flying_ = nullptr;
        shot->stopAllActions();
        if (shot->getParent()) shot->removeFromParentAndCleanup(true);
    }
    for (int l = 0; l < kLines; ++l)
        for (int c = 0; c < kLists; ++c)
            if (Ball* b = board_[l][c].get()) {
                b->stopAllActions();
                b->setPosition(getLineListPosition(l, c));
                if (PhysicsBody* body = b->getPhysicsBody()) {
                    body->setVelocity({0.f, 0.f});
                    body->setEnabled(false);
                }
            }
    turn_ = PlayTurn();
    if (Ref<Ball> old = launcher_.getLoaded()) {
        launcher_.takeLoaded();
        old->removeFromParentAndCleanup(true);
    }
    creatShootBall(loaded);
    launcher_.arrive();
}
