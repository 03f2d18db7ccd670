// Points, the streak of clearing turns, the combo banners and the rage bar.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Log.h"
#include "game/data/GameData.h"
#include "game/data/Tools.h"
#include "game/play/PhysicsScene.h"

using namespace quill;

void PhysicsScene::augmentScore(int points) {
    scoring_.add(points);
    // The HUD also moves the stars of this play on.
    if (ui_) ui_->setFenshu(scoring_.getScore());
}

void PhysicsScene::shootBallIsLianXiao(bool cleared) {
    GameData* g = GameData::shared();
    if (!cleared) {
        scoring_.breakStreak();
        g->continueCleanTimes = 0;
        updateRageBar();
        return;
    }
    scoring_.advanceStreak();
    ++g->continueCleanTimes;
    g->maxContinueCleanTimes = std::max(g->maxContinueCleanTimes, g->continueCleanTimes);
    showLianxiaoSprie(g->continueCleanTimes);
    updateRageBar();

    // A bird busy with another animation keeps the full bar for a later
    // turn; the turn after that runs past it and empties the bar.
    if (scoring_.takeRage(getNiaoSpineTypeIsLock())) {
        setNiaoSpineType(MIAO_SPINE_BAOQI);
        if (g->pGuideBaoQi && !guide_.isRageTipShown()) showRageTip();
    }
}

void PhysicsScene::showLianxiaoSprie(int combo) {
    char name[8] = "";
    switch (combo) {
        case 6:
            std::snprintf(name, sizeof name, "001");
            break;
        case 8:
            std::snprintf(name, sizeof name, "002");
            break;
        case 10:
            std::snprintf(name, sizeof name, "003");
            break;
        case 12:
            std::snprintf(name, sizeof name, "004");
            break;
        default:
            if (combo > 13 && combo % 2 == 0) {
                srand48(Tools::getNowTimeSec());
                std::snprintf(name, sizeof name, "00%d", static_cast<int>(lrand48() % 4 + 1));
            }
            break;
    }
    if (name[0] == '\0') return;
    lastComboAnimation_ = name;
    ++comboBannersShown_;
    Ref<SkeletonAnimation> banner =
        SkeletonAnimation::createWithFiles("spine/lianji.json", "spine/lianji.atlas", 1.f);
    if (!banner) return;
    Size visible = Director::getInstance()->getVisibleSize();
    banner->setName("lianji");
    banner->setPosition(visible.width / 2, visible.height / 2);
    banner->setTimeScale(0.8f);
    banner->setAnimation(0, name, false);
    addChild(banner, 10);
    banner->runAction(Sequence::create(DelayTime::create(1.0), RemoveSelf::create()));
}

void PhysicsScene::updateRageBar() {
    // Each stage plays its filling once, then idles on the next track.
    static constexpr const char* kFill[4] = {"01", "03", "05", "07"};
    static constexpr const char* kIdle[4] = {"02", "04", "06", "08"};
    if (scoring_.getRageLevel() < 2 || scoring_.getRageLevel() > 5) {
        if (rageBar_) rageBar_->removeFromParent();
        rageBar_ = nullptr;
        return;
    }
    if (scoring_.getRageLevel() == 2 || !rageBar_) {
        if (rageBar_) rageBar_->removeFromParent();
        rageBar_ = SkeletonAnimation::createWithFiles("spine/nuqitiao.json", "spine/nuqitiao.atlas", 1.f);
        if (!rageBar_) return;
        rageBar_->setPosition(30.f, 330.f);
        rageBar_->setTimeScale(0.5f);
        rageBar_->setCompleteListener([bar = rageBar_.get()](int track, TrackEntry*) {
            // Fill tracks are 1, 3, 5, 7; their idle loops sit one track above.
            if (track == 1 || track == 3 || track == 5 || track == 7)
                bar->addAnimation(track + 1, kIdle[(track - 1) / 2], true);
        });
        addChild(rageBar_);
    }
    int stage = scoring_.getRageLevel() - 2;
    rageBar_->setAnimation(2 * stage + 1, kFill[stage], false);
}

void PhysicsScene::showRageTip() {
    guide_.markRageTipShown();
    rageTip_ = makeTip({0.f, 280.f, 55.f, 118.f}, 7, 8, {89.f, 390.f}, {89.f, 360.f}, false);
    if (!rageTip_) return;
    Ref<Sprite> hand = pulsingHand({70.f, 280.f});
    if (!hand) hand = Sprite::create();
    rageTip_->addChild(hand, 11);
    // The hand sits above the spotlight, so it hears the next touch first.
    // One outside the clear hole is the spotlight's to stop; one inside it
    // goes on to play, which dismisses the tip and starts no aim with it.
    auto next = EventListenerTouchOneByOne::create();
    next->onTouchBegan = [this](Touch* touch, Event*) {
        if (rageTip_ && !rageTip_->isInClearRect(touch->getLocation())) dismissRageTip();
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(next, hand);
}

void PhysicsScene::dismissRageTip() {
    if (!rageTip_) return;
    fadeAwayTip(rageTip_);
    rageTip_ = nullptr;
    GameData* g = GameData::shared();
    g->pGuideBaoQi = false;
    g->saveData();
}
