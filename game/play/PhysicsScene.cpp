/*
 * Builds the play screen, loads a level into it and keeps the ball grid. init assembles the layer
 * in a fixed order: readLevel fills chapter_ and picks rules_, setupBoard turns the cells into
 * balls, and startEntryScroll slides the board in before startPlay deals the first balls and gives
 * the board its bodies. The board is kept twice, as balls in board_ and as plain cells in model_.
 * storeBall, takeFromBoard and the small setters beside them write both sides, so that searches on
 * the model and lookups of balls agree.
 */
#include "game/play/PhysicsScene.h"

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
#include "game/map/MapLayer.h"
#include "game/play/Decorations.h"
#include "game/play/KeyboardAim.h"
#include "game/play/PlayScene.h"

using namespace quill;

namespace {

// The three-star score of each level, by level index.
constexpr int kThreeStarScores[102] = {
    3000,  9000,  4000,  8000,  5000,  8000,  8500,  6000,  7000,  8500,  11000, 10000, 7000,  8000,  10000,
    11000, 8000,  20000, 10000, 16000, 15000, 8000,  14500, 12000, 13500, 12000, 10000, 20000, 18000, 11000,
    11000, 16000, 16000, 12000, 15000, 28000, 15000, 15000, 13000, 15000, 12000, 13000, 32000, 15000, 16000,
    10000, 20000, 12000, 12000, 15000, 15000, 12000, 20000, 15000, 12000, 20000, 15000, 12000, 12000, 20000,
    13000, 13000, 20000, 11000, 11000, 25000, 12000, 12000, 15000, 12000, 10000, 12000, 24000, 30000, 12000,
    26000, 18000, 10000, 32000, 18000, 10000, 12000, 10000, 30000, 26000, 9000,  18000, 35000, 10000, 12000,
    10000, 18000, 26000, 10000, 18000, 20000, 20000, 12000, 15000, 18000, 20000, 25000};
constexpr int kDefaultThreeStarScore = 10000;

constexpr float kEntryDelay = 0.5f;
constexpr float kEntrySpeed = 100.f;  // points per second
constexpr float kEntryMaxSeconds = 2.5f;

// A sprite batch draws from one texture, so the batch is made for the texture that holds the named
// frame. The result is null when the frame or its texture is missing, and callers test for that
// before adding it.
Ref<SpriteBatchNode> batchForFrame(const char* frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame || !frame->getTexture()) return nullptr;
    return SpriteBatchNode::createWithTexture(frame->getTexture(), BallLayer::kBatchCapacity);
}

}  // namespace

// --- building -------------------------------------------------------------------------

Ref<Scene> PhysicsScene::createScene() {
    // The scene comes first because it owns the physics world the layer is built on. If the layer
    // cannot be built, the scene is still returned, without a play layer.
    Ref<PlayScene> scene = PlayScene::create();
    if (Ref<PhysicsScene> layer = create(scene->getPhysicsWorld())) {
        SceneManage::shared()->setPhysicsScene(layer.get());
        scene->addChild(layer);
        scene->setPlayLayer(layer);
    }
    return scene;
}

void PhysicsScene::registerSceneBuilder() {
    SceneManage::shared()->setSceneBuilder(SCENE_TYPE_GAME, &PhysicsScene::createScene);
}

// When init refuses, the only reference goes out of scope here and the unfinished layer is
// destroyed.
Ref<PhysicsScene> PhysicsScene::create(PhysicsWorld* world) {
    Ref<PhysicsScene> layer = makeRef<PhysicsScene>();
    return layer->init(world) ? layer : nullptr;
}

PhysicsScene::~PhysicsScene() {
    // Taken off first, so that no contact is reported to a layer that is being torn down.
    if (world_) world_->setContactBeginHandler(nullptr);
    stopAllActions();
    // The level record and the burst records go with their owners; the aim
    // guide is let go here so nothing draws it after the board is gone.
    chapter_ = ChapterManager();
    bombs_.clear();
    aim_ = nullptr;
    // Only its own registration is withdrawn: if a newer play layer has registered itself before
    // this one dies, that one must stay.
    if (SceneManage::shared()->getPhysicsScene() == this) SceneManage::shared()->setPhysicsScene(nullptr);
}

bool PhysicsScene::init(PhysicsWorld* world) {
    if (!world) {
        log("play: no physics world; the play layer is not built");
        return false;
    }
    world_ = world;
    // GameData is shared and outlives this screen, so the counts of the previous game have to go
    // before anything built below reads them.
    resetPlayState();
    Size visible = Director::getInstance()->getVisibleSize();

    // Falling balls leave the board and live here, above it.
    char name[32];
    // Slot i holds the batch for colour i + 1, the same shift getBallBachNodeByBallType undoes
    // with type - 1. A slot stays null when its frame is missing, and balls of that colour then
    // become direct children of the layer.
    for (int i = 0; i < 6; ++i) {
        std::snprintf(name, sizeof name, "img/game/qiu00%d.png", i + 1);
        fallBatches_[i] = batchForFrame(name);
        if (fallBatches_[i]) addChild(fallBatches_[i], 2);
    }

    // Bursts borrow their particles from this pool instead of loading them.
    Ref<ParticleSystem> first = ParticleSystem::create("particles/hqiubao001.plist");
    Ref<ParticleSystem> second = ParticleSystem::create("particles/hqiubao002.plist");
    bombs_.reserve(kBombPoolSize);
    // Each pool entry is built from the same two particle systems, so the effect files are loaded
    // here once and not for each burst.
    for (int i = 0; i < kBombPoolSize; ++i)
        bombs_.push_back(std::make_unique<BallBomb>(first.get(), second.get()));

    boardTop_ = visible.height - 70.f;
    addWalls();
    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Each touch that arrives is claimed, wherever it falls, so that its moves and its release
    // come here as well; onTouchDown decides what the touch means.
    touches->onTouchBegan = [this](Touch* t, Event*) {
        onTouchDown(t->getLocation());
        return true;
    };
    touches->onTouchMoved = [this](Touch* t, Event*) { onTouchMove(t->getLocation()); };
    touches->onTouchEnded = [this](Touch* t, Event*) { onTouchUp(t->getLocation()); };
    touches->onTouchCancelled = [this](Touch*, Event*) { onTouchCancel(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    // The key control is a child with a plain pointer back to this layer. It calls the same
    // onTouchDown, onTouchMove and onTouchUp as the listener above, so a change to those handlers
    // changes play with keys too.
    addChild(KeyboardAim::create(this));

    // The meadow the levels stand in, behind the board.
    if (Ref<MapLayer> background = MapLayer::create()) {
        background->setName("background");
        addChild(background, 0);
    }

    ballLayer_ = BallLayer::create();
    ballLayer_->setPosition(0.f, 0.f);
    addChild(ballLayer_, 1);

    // Level index 0 has 3000 in the table, which gives thresholds of 750, 1800 and 3000. An index
    // outside the table gives 2500, 6000 and 10000.
    int three = getThreeStarScore(GameData::shared()->curLevelIndex);
    // Integer arithmetic, so 60 % of 9000 is 5400 and not 5399.
    starScore_[0] = three * 25 / 100;
    starScore_[1] = three * 60 / 100;
    starScore_[2] = three;

    comboAnimation_ = SkeletonAnimation::createWithFiles("spine/lianji.json", "spine/lianji.atlas", 1.f);
    if (comboAnimation_) {
        comboAnimation_->setPosition(visible.width / 2, visible.height / 2);
        comboAnimation_->setTimeScale(0.8f);
        comboAnimation_->setVisible(false);
        addChild(comboAnimation_, 10);
    }

    if (Ref<SkeletonAnimation> sling =
            SkeletonAnimation::createWithFiles("spine/skeleton.json", "spine/skeleton.atlas", 1.f)) {
        sling->setPosition(240.f, 115.f);
        sling->setAnimation(0, "animation", true);
        sling->setPoseEvery(kDecorationPoseEvery);
        addChild(sling, 1);
    }
    buildSlingshot();
    buildDecorations();
    buildBird();

    aim_ = AimLayer::create(Vec2{kSlingX, kSlingY});
    addChild(aim_, 2);

    addLines();

    // Must come before the HUD and the board: the HUD is told the stage kind from chapter_, and
    // setupBoard uses rules_ without testing it.
    readLevel();
    ui_ = UiGameLayer::create();
    if (ui_) {
        ui_->setStarScore(starScore_[0], starScore_[1], starScore_[2]);
        ui_->setFenshu(0);
        addChild(ui_, 10);
        ui_->setGameType(chapter_.leixingtype);
    } else {
        log("play: no HUD; play goes on without one");
    }

    // startEntryScroll asks the model how far the board has to move, so the cells must be stored
    // by then.
    setupBoard();
    startEntryScroll();

    swapArrow_ = Sprite::createWithSpriteFrameName("img/guide/arrow002.png");
    if (swapArrow_) {
        swapArrow_->setPosition(kReadyX, kReadyY);
        swapArrow_->setVisible(false);
        // Two half turns of 0.8 s make one full turn in 1.6 s. At -360 degrees the arrow looks as
        // it did at the start, so the repeat shows no jump.
        swapArrow_->runAction(RepeatForever::create(
            Sequence::create(RotateTo::create(0.8, -180.f), RotateTo::create(0.8, -360.f))));
        addChild(swapArrow_, 11);
    }
    scheduleUpdate();

    // Bursts of fallen balls draw over everything but the HUD.
    fallParticles_ = ParticleBatchNode::create();
    addChild(fallParticles_, 10);
    fallBombSprites_ = batchForFrame("001.png");
    if (fallBombSprites_) addChild(fallBombSprites_, 10);
    return true;
}

void PhysicsScene::resetPlayState() {
    GameData* g = GameData::shared();
    g->continueCleanTimes = 0;
    g->maxContinueCleanTimes = 0;
    g->ballCoin = 0;
    g->winStars = 0;
    g->guideShown = false;
}

void PhysicsScene::addWalls() {
    Size visible = Director::getInstance()->getVisibleSize();
    // Side walls only, plain collision, no contact calls, no loss of speed.
    // They reach as high as the whole board: a ball cut loose from a row
    // hidden above the view must fall through the view to the floor, not
    // come to rest on a lid over the screen.
    const float top = visible.height + kRowHeight * static_cast<float>(kLines);
    for (float x : {0.f, visible.width}) {
        Ref<Node> wall = Node::create();
        wall->setName("walls");
        wall->setPhysicsBody(
            PhysicsBody::createEdgeSegment(world_, {x, 0.f}, {x, top}, PhysicsMaterial(0.f, 1.f, 0.f), 0.f));
        addChild(wall);
    }
}

void PhysicsScene::addLines() {
    rebuildCeiling(boardTop_);
    addEdgeLine("floor", kFloorY, 0.5f, kContactFloor);
}

// Lays a horizontal edge across the whole width of the view. Unlike the side walls it carries a
// contact test value, which lets a touch on it be reported and told apart from other contacts.
void PhysicsScene::addEdgeLine(const char* name, float y, float restitution, std::int32_t contact) {
    Size visible = Director::getInstance()->getVisibleSize();
    Ref<Node> line = Node::create();
    line->setName(name);
    Ref<PhysicsBody> body = PhysicsBody::createEdgeSegment(world_, {0.f, y}, {visible.width, y},
                                                           PhysicsMaterial(0.f, restitution, 0.f), 1.f);
    body->setContactTestValue(contact);
    line->setPhysicsBody(body);
    addChild(line);
}

void PhysicsScene::readLevel() {
    GameData* g = GameData::shared();
    const std::string& dir = FileUtils::getInstance()->getWritablePath();
    if (dir.empty()) {
        log("play: no writable directory, so no level file; the board stays empty");
    } else {
        // File names are appended without a separator, so the directory has to end with one.
        std::string path = dir;
        if (g->jinBiMoShi == 1) {
            // The name lies in a fixed-size array. strnlen stops at the array's end, so a name
            // that fills it completely, with no closing zero, is still read within bounds.
            path.append(g->jinBiMoShiLevelFile,
                        strnlen(g->jinBiMoShiLevelFile, sizeof g->jinBiMoShiLevelFile));
        } else {
            char name[48];
            // Level indexes count from 0 and file names from 1: index 4 reads
            // chapterjson/level5.json.
            std::snprintf(name, sizeof name, "chapterjson/level%d.json", g->curLevelIndex + 1);
            path += name;
        }
        logDebug("testPath-->%s", path.c_str());
        chapter_.getJsonFromFile(path.c_str());
    }
    // These lines run even when no file could be read. chapter_ is then zeroed, so the counters
    // become 0 and rules_ is chosen for kind 0, and the rest of init can go on with an empty
    // board.
    g->shengYuQiuShu = chapter_.qiushu;
    g->shengYuTimes = chapter_.shijian;
    g->gameType = chapter_.leixingtype;
    rules_ = StageRules::forKind(chapter_.leixingtype);
}

// Creates one ball for each cell record and stores it in both grids, then derives the counts and
// the starting height from the finished board. It relies on rules_ from readLevel and on
// ballLayer_ being in place.
void PhysicsScene::setupBoard() {
    const bool sprites = rules_->holdsSprites();

    for (const MapType& m : chapter_.map) {
        // The reader keeps only cells on the board; a record filled any other
        // way gets the same guard, since the board array has no room outside.
        if (!isCellOnBoard(m.line, m.list)) {
            log("play: cell at line %d, list %d is not on the board; skipped", m.line, m.list);
            continue;
        }
        Vec2 centre = getLineListPosition(m.line, m.list);
        // One sprite per column: a cell given twice must not count a second
        // sprite, or freeing one would count as freeing two.
        if (sprites && m.line == 0 && progress_.placeSprite(m.list)) {
            // placeSprite has already counted the sprite at this point, so a skeleton that fails
            // to load costs only the picture and not the goal.
            if (Ref<SkeletonAnimation> elf = SkeletonAnimation::createWithFiles(
                    "spine/jingling.json", "spine/jingling.atlas", 0.35f)) {
                // In front of its ball, so a player sees at a glance which
                // balls hold one.
                elf->setPosition(centre + Vec2{0.f, -2.f});
                elf->setAnimation(0, "animation", true);
                elf->setTimeScale(0.3f);
                ballLayer_->addChild(elf, kHeldSpriteZOrder);
                heldSprites_[static_cast<std::size_t>(m.list)] = elf.get();
            }
        }

        Ref<Ball> ball =
            Ball::create(world_, getBallType(m.type), m.addtype, centre, m.line, m.list, false, false);
        ball->setTag(kTagBoard);
        ballLayer_->addBallChild(ball);
        ball->setAddType(m.addtype);
        ball->linked = true;
        // Bodies come when play starts.
        ball->setPhysicsBody(nullptr);
        // The last ball given for a cell wins; the one it replaces must not
        // stay drawn where no rule can reach it.
        if (Ball* replaced = board_[m.line][m.list].get()) ballLayer_->removeBallChild(replaced);
        // Stored last because the model takes a copy of the ball's type, cover and flags as they
        // are at this moment.
        storeBall(ball);
    }

    // Counted from what the board holds, so a cell given twice counts once.
    ballCount_ = model_.liveCount();
    progress_.setBirdBallsAtStart(model_.liveCount(BALL_BIRD));
    const int lowest = model_.bottomLiveLine();

    // The daily gold-coin board starts just above the view and comes down.
    if (GameData::shared()->jinBiMoShi == 1 && lowest >= 0)
        ballLayer_->setPositionY(kRowHeight * static_cast<float>(lowest + 1));
    // Before the first evaluation, so a speed stage does not sink at once.
    movement_.setLastMoveTime(Tools::getNowTimeSec());
}

void PhysicsScene::startEntryScroll() {
    float fromY = ballLayer_->getPositionY();
    int move = getBallMapLineMove();
    // Both the line move and the height must match. The raised gold-coin board may already have
    // the right line move and still has to scroll down from above the view.
    if (move == movement_.getLineMove() && fromY == getLayerOffset()) {
        runAction(
            Sequence::create(DelayTime::create(kEntryDelay), CallBack::create([this] { startPlay(); })));
        return;
    }
    // Set before the offset is read again, because getLayerOffset is to give the resting height
    // for the new line move and not for the old one.
    movement_.setLineMove(move);
    float toY = getLayerOffset();
    // 100 points a second, but a tall level never keeps the player waiting
    // more than 2.5 s. A sinking stage may start below 0, hence the distance.
    double seconds = std::min<double>(std::fabs(toY - fromY) / kEntrySpeed, kEntryMaxSeconds);
    ballLayer_->runAction(Sequence::create(DelayTime::create(kEntryDelay),
                                           MoveTo::create(seconds, {0.f, toY}),
                                           CallBack::create([this] { startPlay(); })));
}

// Runs once the board has come to rest, from the callback at the end of the entry. One ball is
// dealt and sent to the slingshot, which empties the ready place, and the second deal fills that
// place again. Swapping these calls would leave the launcher a ball short.
void PhysicsScene::startPlay() {
    creatReadyBall();
    readyToShootBall();
    creatReadyBall();
    showSlingshot(true);
    if (rules_->countsBalls()) uiSetShengYuQiuShuVisible(true);
    if (rules_->hasTimeLimit() && ui_) ui_->setShengYuTimesVisible(true);
    movement_.startPlay();
    // setupBoard set this time before the entry, which can last 3 s with its delay. Without a
    // fresh start the wait would count as idle time and the stage could sink a row at once.
    if (rules_->sinks()) movement_.setLastMoveTime(Tools::getNowTimeSec());
    // The bodies start disabled, so until something enables them the resting balls take no part in
    // collisions.
    for (auto& row : board_)
        for (Ref<Ball>& b : row)
            if (b) giveBoardBody(b, false);
}

// Gives the ball a new circle body in place of the one it had. The body is switched on or off
// before it is attached, and ball->active records the same choice; code that enables a body later
// has to keep the two in step.
void PhysicsScene::giveBoardBody(Ball* ball, bool enabled) {
    Ref<PhysicsBody> body =
        Ball::createCircleBody(world_, Ball::kBoardRadius, 0.3f, false, Ball::kContactBall);
    body->setEnabled(enabled);
    ball->setPhysicsBody(body);
    ball->active = enabled;
}

void PhysicsScene::writeState(nlohmann::json& out) const {
    nlohmann::json board = nlohmann::json::array();
    // Only occupied cells are listed, by line and then by list, so two equal boards produce the
    // same array and can be compared directly.
    for (int l = 0; l < kLines; ++l)
        for (int c = 0; c < kLists; ++c)
            if (const Ball* b = board_[l][c].get())
                board.push_back(
                    {{"line", l}, {"list", c}, {"type", b->getType()}, {"addType", b->getAddType()}});
    out["board"] = std::move(board);
    out["falling"] = falling_.size();
    out["coinsCollected"] = scoring_.getCoinsCollected();
    out["score"] = scoring_.getScore();
    out["lineMove"] = movement_.getLineMove();
    out["boardState"] = movement_.getState();
    out["loaded"] = getReadBallType();
    out["ready"] = getReadyBallType();
    out["shotInFlight"] = isShotInFlight();
    out["rageLevel"] = scoring_.getRageLevel();
    out["ragePending"] = scoring_.isRagePending();
    out["pointsPerBall"] = scoring_.getPointsPerBall();
    out["comboPending"] = scoring_.isComboPending();
    out["gameOver"] = isGameOver();
    out["ended"] = isGameOver();
    out["bonusLeft"] = getBonusLeft();
    out["bonusPhase"] = bonusPhase_;
    out["endDialog"] = endDialogType_;
    out["paused"] = clock_.isPaused();
    out["pausedTotal"] = clock_.getPausedTotal();
    out["gameType"] = chapter_.leixingtype;
    out["remainingTime"] = clock_.getRemainingTime();
    out["birdState"] = launcherBird_.getState();
    out["birdAnimation"] = getBirdAnimation();
    out["rainbowColour"] = rainbowColour_;
    // The nodes are reported only as present or absent, since their addresses would differ from
    // run to run.
    out["rageBar"] = rageBar_ != nullptr;
    out["guideTip"] = guideTip_ != nullptr;
    out["rageTip"] = rageTip_ != nullptr;
    // The launcher's and the turn's counters, so a replay also guards what
    // the HUD was told and how far the level's launcher list was dealt.
    out["launchCount"] = launcher_.getLaunchCount();
    out["shotsLoaded"] = launcher_.getShotsLoaded();
    out["hudBallsShown"] = hudBallsShown_;
    out["hudBallsVisible"] = hudBallsVisible_;
    out["arrived"] = launcher_.isArrived();
    out["canSwap"] = launcher_.isCanSwap();
    out["ballCount"] = ballCount_;
    out["shootType"] = shootType_;
    out["specialShot"] = scoring_.isSpecialShot();
    out["hitLine"] = hitLine_;
    out["hitType"] = hitType_;
    out["firstShotMade"] = clock_.isFirstShotMade();
    out["extraSeconds"] = clock_.getExtraSeconds();
    out["speedOffset"] = model_.getSinking().speedOffset;
    out["guideTipKind"] = guide_.getShownTip();
    out["spritesFreed"] = getJinglingNum();
    out["petsRescued"] = getZhengJiuPetNum();
    out["aimValid"] = aimState_.isValid();
}

// --- grid -----------------------------------------------------------------------------------

Vec2 PhysicsScene::getLineListPosition(int line, int list) const {
    float x = kCellWidth * static_cast<float>(list) + (line % 2 == 0 ? 20.f : 40.f);
    float y = boardTop_ - 20.f - kRowHeight * static_cast<float>(line);
    return {x, y};
}

int PhysicsScene::getMapType(int line, int list) const {
    return model_.getMapType(line, list);
}

// Relies on level numbers 1 to 8 having the same values in BALL_TYPE. A level type of 0 or 9
// becomes BALL_NONE, and setupBoard still creates a ball object for that cell.
BALL_TYPE PhysicsScene::getBallType(int levelType) {
    return levelType >= 1 && levelType <= 8 ? static_cast<BALL_TYPE>(levelType) : BALL_NONE;
}

// Checks the bounds of the array and not the honeycomb: the last list of an odd line passes,
// although no cell of the board lies there.
Ball* PhysicsScene::getMapBall(int line, int list) const {
    if (line < 0 || line >= kLines || list < 0 || list >= kLists) return nullptr;
    return board_[line][list].get();
}

float PhysicsScene::getBallMapTopPosY() const {
    const int line = model_.topLiveLine();
    return line < 0 ? 0.f : getLineListPosition(line, 0).y;
}

// An empty board answers boardTop_, as if the balls ended at the top edge, while getBallMapTopPosY
// answers 0 in that case.
float PhysicsScene::getBallMapBottomPosY() const {
    const int line = model_.bottomLiveLine();
    return line < 0 ? boardTop_ : getLineListPosition(line, 0).y;
}

// Finds the free cell nearest to the ball in the line that lineMove puts at the top. The ball's
// position must be in board coordinates, like the centres it is compared with. If the line is
// full, the default MapAtt comes back, which looks like cell (0, 0).
MapAtt PhysicsScene::getTopBallPosition(Ball* ball) const {
    MapAtt best;
    if (!ball) return best;
    // A sinking stage can have a line move below 0, which is no line of the array.
    int top = std::clamp(movement_.getLineMove(), 0, kLines - 1);
    int cells = top % 2 == 0 ? kLists : kLists - 1;
    int bestDistance = 1000;  // kept whole, so a near tie keeps the lower list
    for (int c = 0; c < cells; ++c) {
        if (model_.isOccupied(top, c)) continue;
        Vec2 centre = getLineListPosition(top, c);
        float d = centre.distance(ball->getPosition());
        if (d < static_cast<float>(bestDistance)) {
            // Cutting off the fraction favours the earlier cell: after a distance of 30.4 is
            // stored as 30, a later cell at 30.2 is not nearer and is passed over.
            bestDistance = static_cast<int>(d);
            best = MapAtt{top, c, centre};
        }
    }
    return best;
}

std::vector<Ball*> PhysicsScene::getBallAround(Ball* ball) const {
    std::vector<Ball*> around;
    if (!ball || ball->line < 0 || ball->line >= kLines) return around;
    BoardCellIndex cells[6];
    int n = BoardModel::neighbours(ball->line, ball->list, cells);
    for (int i = 0; i < n; ++i) {
        Ball* b = board_[cells[i].line][cells[i].list].get();
        // Visited balls are left out so that a search spreading from ball to ball does not come
        // back to them. This method only reads the mark; setting and resetting it is up to the
        // caller.
        if (b && !b->visited) around.push_back(b);
    }
    return around;
}

std::vector<Ball*> PhysicsScene::getBallAroundColorSame(int line, int list, BALL_TYPE colour,
                                                        int minAdd) const {
    return ballsAt(model_.sameTypeAround(line, list, colour, minAdd));
}

// --- the play layer's own batches -------------------------------------------------------------

SpriteBatchNode* PhysicsScene::getBallBachNodeByBallType(BALL_TYPE type) const {
    return isColourBall(type) ? fallBatches_[type - 1].get() : nullptr;
}

// Joins the colour's batch only if the ball was made without a cover and is marked as batched. The
// test looks at how the ball was created, so one whose cover has gone since is still added
// directly to the layer.
void PhysicsScene::addBallChild(Ball* ball, int zOrder) {
    if (!ball) return;
    SpriteBatchNode* batch = getBallBachNodeByBallType(ball->getType());
    if (batch && !ball->isCreatedWithCover() && ball->batched) {
        batch->addChild(ball, zOrder);
    } else {
        addChild(ball, zOrder);
    }
}

// Removes the ball when its parent is this layer or a direct child of it, such as a fall batch. A
// ball nested deeper, for example in a batch inside the ball layer, is left where it is.
void PhysicsScene::removeBallChild(Ball* ball) {
    if (!ball || !ball->getParent()) return;
    Node* parent = ball->getParent();
    if (parent == this || parent->getParent() == this) ball->removeFromParentAndCleanup(true);
}

// --- level ------------------------------------------------------------------------------------

int PhysicsScene::getThreeStarScore(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= static_cast<int>(std::size(kThreeStarScores)))
        return kDefaultThreeStarScore;
    return kThreeStarScores[levelIndex];
}

// Works out the line move the board should have now but does not store it; startEntryScroll
// compares the result with the current one and sets it. The idle time is looked at only under the
// sinking rule.
int PhysicsScene::getBallMapLineMove() {
    const LINE_MOVE_RULE rule = rules_->lineMoveRule();
    // The speed stage sinks a row after three seconds without a shot or a move.
    const bool idle = rule == LINE_MOVE_SINKING && movement_.isIdleTooLong(Tools::getNowTimeSec());
    return model_.getBallMapLineMove(rule, idle, movement_.hasStarted(), movement_.getLineMove());
}

// --- keeping the ball grid and the model together ------------------------------------------------

std::vector<Ball*> PhysicsScene::ballsAt(const std::vector<BoardCellIndex>& cells) const {
    std::vector<Ball*> balls;
    balls.reserve(cells.size());
    for (BoardCellIndex c : cells)
        if (Ball* b = board_[c.line][c.list].get()) balls.push_back(b);
    return balls;
}

// The ball's own line and list choose the slot and must be valid before the call. The model gets a
// snapshot, so later changes to the cover or the flags have to go through the setters below, or
// the rules would work with old values.
void PhysicsScene::storeBall(Ball* ball) {
    board_[ball->line][ball->list] = ball;
    model_.place(
        ball->line, ball->list,
        BoardModel::Cell{true, ball->getType(), ball->getAddType(), ball->removing, ball->matchable});
}

void PhysicsScene::takeFromBoard(Ball* ball) {
    // The slot must hold this very ball. One that was replaced or taken off earlier still carries
    // its old address, and clearing by address alone would remove its successor.
    if (!isCellOnBoard(ball->line, ball->list) || board_[ball->line][ball->list] != ball) return;
    board_[ball->line][ball->list] = nullptr;
    model_.clear(ball->line, ball->list);
}

// A ball's line and list do not prove that it is on the board, so the slot is compared as well.
// The setters below use this to avoid changing the model's cell of another ball.
bool PhysicsScene::holdsOnBoard(const Ball* ball) const {
    return ball && BoardModel::isInArray(ball->line, ball->list) && board_[ball->line][ball->list] == ball;
}

// The flag is set on the ball in any case and on the model only while the ball holds its slot, so
// a ball off the board can be marked too. Null is accepted here, but not by the two setters that
// follow.
void PhysicsScene::markRemoving(Ball* ball) {
    if (!ball) return;
    ball->removing = true;
    if (holdsOnBoard(ball)) model_.setRemoving(ball->line, ball->list, true);
}

void PhysicsScene::setBallAddType(Ball* ball, int addType) {
    ball->setAddType(addType);
    if (holdsOnBoard(ball)) model_.setAddType(ball->line, ball->list, addType);
}

void PhysicsScene::setBallMatchable(Ball* ball, bool matchable) {
    ball->matchable = matchable;
    if (holdsOnBoard(ball)) model_.setMatchable(ball->line, ball->list, matchable);
}
