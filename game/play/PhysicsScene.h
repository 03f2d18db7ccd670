#pragma once

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "game/play/AimLayer.h"
#include "game/play/AimState.h"
#include "game/play/Ball.h"
#include "game/play/BallBomb.h"
#include "game/play/BallLayer.h"
#include "game/play/BoardModel.h"
#include "game/play/BoardMovement.h"
#include "game/play/BoardState.h"
#include "game/play/ChapterManager.h"
#include "game/play/Launcher.h"
#include "game/play/LauncherBird.h"
#include "game/play/MapAtt.h"
#include "game/play/MiaoSpineType.h"
#include "game/play/PlayClock.h"
#include "game/play/PlayGuide.h"
#include "game/play/PlayTurn.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/StageKind.h"
#include "game/play/StageProgress.h"
#include "game/play/StageRules.h"
#include "game/playui/TransparentLayer.h"
#include "game/playui/UiGameLayer.h"

namespace quill {
class PhysicsContact;
class Touch;
}  // namespace quill
class UIGameDialogLayer;

// The play layer: the board of 100 lines x 12 lists, the ball layer that
// draws it, the level it came from, and the turn's matching and falling.
//
// Geometry. Board coordinates are design points; cell (line, list) has its
// centre at x = 40 list + 20 on even lines (40 list + 40 on odd lines, which
// hold 11 cells) and y = boardTop - 20 - 34 line, with boardTop = visible
// height - 70. The ball layer sits at (0, 34 lineMove), so a ball shows at
// its board position plus that offset.
//
// A turn, as the launcher drives it: prepareBoardForShot() when a ball is
// fired; contactShootBall(ball, cell) when it reaches its cell; 0.01 s later
// callbackND2(ball) stores it and resolves the turn (covers, group, bursts on
// the next frame, then everything that no longer hangs from line 0 falls).
//
// The launcher holds the loaded ball in the slingshot at (240, 180) and the
// ready ball beside it at (150, 150); both are children of this layer. A
// shot is aimed by pulling the loaded ball back or by pointing above the
// slingshot, flies in the ball layer (board coordinates) and snaps into a
// free cell at its first contact; the end of the turn loads the ready ball
// and deals the next.
//
// The HUD (UiGameLayer, z-order 10) is built with the layer and shows what
// play pushes into it. The bird beside the slingshot plays one animation per
// state and moves to the next state when it completes. The end-of-turn check asks the stage's rules
// whether play goes on, fails, is lost or is won, and opens the end dialogs
// (UIGameDialogLayer, z-order 100) or runs the win sequence.
class PhysicsScene : public quill::Layer {
public:
    static constexpr int kLines = 100;
    static constexpr int kLists = 12;
    static constexpr float kCellWidth = 40.f;
    static constexpr float kRowHeight = BoardMovement::kRowHeight;
    static constexpr int kVisibleRows = 9;
    static constexpr float kFloorY = 80.f;
    static constexpr int kBombPoolSize = 100;
    static constexpr std::int32_t kContactCeiling = -84;
    static constexpr std::int32_t kContactFloor = -83;
    static constexpr int kTagShot = 1;            // a flying (or not yet stored) ball
    static constexpr int kTagBoard = 2;           // a ball stored in the board
    static constexpr int kHeldSpriteZOrder = 20;  // over the balls of the ball layer

    // Launcher and slingshot geometry, play-layer coordinates.
    static constexpr float kSlingX = 240.f, kSlingY = 180.f;
    static constexpr float kReadyX = 150.f, kReadyY = 150.f;
    static constexpr float kPullRadius = 50.f;   // a touch this near the loaded ball pulls it
    static constexpr float kPullLimit = 60.f;    // farthest the ball can be pulled
    static constexpr float kMinAim = 30.f;       // shorter aims fire nothing
    static constexpr float kShotSpeed = 1300.f;  // points per second
    static constexpr float kPierceStep = 30.f;   // points per frame
    static constexpr float kShotRadius = 10.f;
    static constexpr float kSinMinAim = AimState::kSinMinAim;
    static constexpr float kSinMinPierceAim = AimState::kSinMinPierceAim;
    static constexpr int kTagLoadJump = -21842;
    static constexpr int kTagWobble = -21845;
    static constexpr float kBirdX = 70.f, kBirdY = 180.f;

    // A scene with a physics world (gravity (0, -2000), no debug drawing)
    // holding a new play layer, which becomes SceneManage's play layer.
    [[nodiscard]] static quill::Ref<quill::Scene> createScene();
    // Lets the loading scene and replays build play scenes.
    static void registerSceneBuilder();

    // The layer alone, on a world the caller's scene owns. Reads the level of
    // GameData's current level index (or the gold-coin level) and lays out the
    // board; null when the layer cannot be set up.
    [[nodiscard]] static quill::Ref<PhysicsScene> create(quill::PhysicsWorld* world);
    bool init(quill::PhysicsWorld* world);
    ~PhysicsScene() override;

    void onEnter() override;
    void onExit() override;
    // Steps physics by 1/60 s in three steps, whatever the frame time.
    void update(float dt) override;
    // The board, the falling copies and the coins, for scripted runs.
    void writeState(nlohmann::json& out) const;

    // --- trying a shot -----------------------------------------------------------------
    // A second play layer on a physics world of its own holding a copy of this
    // play as it stands (the board, its scroll, score and streak, clock,
    // sprites and birds) with a ball of `loaded` resting in the slingshot. It
    // is driven by hand: its touches aim and fire, update() flies the shot,
    // callbackND2 lands it. It is never drawn and plays no music; onExit()
    // and cleanup() before letting it go. Null when it cannot be built.
    [[nodiscard]] quill::Ref<PhysicsScene> createTrial(BALL_TYPE loaded) const;
    // An existing trial made a copy of this play again, whatever its last
    // shot did, with a ball of `loaded` in the slingshot.
    void resetTrial(PhysicsScene& trial, BALL_TYPE loaded) const;
    // A trial's shot taken back once it has touched the board: the shot
    // gone, the balls it bumped back in their cells at rest, a ball of
    // `loaded` in the slingshot again. So one trial can fly many aims.
    void takeBackTrialShot(BALL_TYPE loaded);

    // --- grid -------------------------------------------------------------------
    quill::Vec2 getLineListPosition(int line, int list) const;
    // -1 off the board (and list 11 of an odd line while empty), else the type
    // stored there, 0 for an empty cell (so a type-0 ball reads as empty).
    int getMapType(int line, int list) const;
    // Level ball type to ball type: 1..8 stay, anything else is BALL_NONE.
    static BALL_TYPE getBallType(int levelType);
    // y of the first live ball from the top (0 for an empty board) and from
    // the bottom (boardTop for an empty board), in board coordinates.
    float getBallMapTopPosY() const;
    float getBallMapBottomPosY() const;
    // The free cell of the top visible line nearest to the ball; a default
    // MapAtt when that line has none.
    MapAtt getTopBallPosition(Ball* ball) const;
    // Neighbours that exist and are not visited, bottom row first.
    std::vector<Ball*> getBallAround(Ball* ball) const;
    // Neighbours of that colour with at least that cover, same order.
    std::vector<Ball*> getBallAroundColorSame(int line, int list, BALL_TYPE colour, int minAdd) const;
    // The ball stored at the cell; null for an empty cell or one off the board.
    Ball* getMapBall(int line, int list) const;
    // A board ball is about to burst or fall: it no longer counts, holds or links.
    void markRemoving(Ball* ball);
    const BoardModel& getBoardModel() const { return model_; }
    static bool isCellOnBoard(int line, int list) { return ChapterManager::isCellOnBoard(line, list); }
    float getBoardTop() const { return boardTop_; }

    // --- falling balls live in the play layer's own batches -------------------------
    void addBallChild(Ball* ball, int zOrder);
    void removeBallChild(Ball* ball);
    quill::SpriteBatchNode* getBallBachNodeByBallType(BALL_TYPE type) const;

    // --- level -----------------------------------------------------------------------
    // The three-star score of a level index (0 based); 10000 past the table.
    static int getThreeStarScore(int levelIndex);
    // One, two and three stars of the level being played.
    int getStarScore(int star) const { return star >= 1 && star <= 3 ? starScore_[star - 1] : 0; }
    // Rows by which the board must be scrolled up so its lowest row shows.
    int getBallMapLineMove();
    int getLineMove() const { return movement_.getLineMove(); }
    float getLayerOffset() const { return movement_.getLayerOffset(); }
    // 0 while the board scrolls in, 1 once play has started.
    BOARD_STATE getBoardState() const { return movement_.getState(); }
    const ChapterManager& getChapterManager() const { return chapter_; }
    int getGameType() const { return chapter_.leixingtype; }

    // --- launcher ---------------------------------------------------------------------
    // Deal a ready ball: the level's launcher list first, then a random one of
    // the lowest colours 1 to 5 of each column.
    void creatReadyBall();
    void creatReadyBall(BALL_TYPE type);
    // The ready ball jumps into the empty slingshot; false when it could not.
    bool readyToShootBall();
    // Arrival of the loaded ball in the slingshot: it may be swapped and shot.
    void actionReplaceReadyBallAndShootBallCallBack();
    // A ball of that type straight into the empty slingshot.
    void creatShootBall(BALL_TYPE type);
    // The loaded ball becomes one of that type, only while it rests in the
    // slingshot and nothing flies.
    bool replaceShootBall(BALL_TYPE type);
    void replaceReadyBallAndShootBall();
    // Type of the loaded ball, 0 when the slingshot is empty.
    int getReadBallType() const;
    int getReadyBallType() const;
    Ball* getLoadedBall() const { return launcher_.getLoaded(); }
    Ball* getReadyBall() const { return launcher_.getReady(); }
    bool isArrived() const { return launcher_.isArrived(); }
    bool isCanSwap() const { return launcher_.isCanSwap(); }
    int getLaunchCount() const { return launcher_.getLaunchCount(); }
    int getShotsLoaded() const { return launcher_.getShotsLoaded(); }
    bool isRagePending() const { return scoring_.isRagePending(); }
    void setRagePending(bool pending) { scoring_.setRagePending(pending); }
    // The rage ball of the chosen bird.
    static BALL_TYPE getRageBallType(int chosenBird);

    // --- HUD calls (also kept, so play can be asked what the HUD was told) ----------
    void uiSetShengYuQiuShuValue(int value);
    void uiSetShengYuQiuShuVisible(bool visible);
    int getHudBallsShown() const { return hudBallsShown_; }
    UiGameLayer* getUiGameLayer() const { return ui_.get(); }

    // --- pause, clocks and tutorial ---------------------------------------------------------
    // Pausing stops the tutorial check, the board's movement, the time limit
    // and the aim guide; physics and touches go on (dialogs on top take them).
    void gamePause();
    // The pause does not count against the time limit or the speed stage.
    void gameResume();
    bool isPaused() const { return clock_.isPaused(); }
    int getPausedTotal() const { return clock_.getPausedTotal(); }
    // Seconds left in kinds 1 and 4 (the level's full time before the first shot).
    int getRemainingTime() const { return clock_.getRemainingTime(); }
    // The time prop and the continue offer add seconds to the limit.
    void addExtraSeconds(int seconds) { clock_.addExtraSeconds(seconds); }
    // The stage guide card and the tutorial tips; see the frame update.
    void chooseGuide();
    // The picture of the stage guide card play shows once the board is in
    // (a GuideType), or -1 when it shows none: the loading scene makes the
    // card ahead so its first frame costs no more than any other.
    int upcomingGuideCard() const;
    // The spotlight of the aim, swap or bomb tip while it is shown.
    TransparentLayer* getGuideTip() const { return guideTip_.get(); }
    GUIDE_TIP_KIND getGuideTipKind() const { return guide_.getShownTip(); }
    // The aim, swap or bomb tip goes: it lets touches through at once and
    // fades out with its hand over 0.2 s.
    void removeGuideTip();
    TransparentLayer* getRageTip() const { return rageTip_.get(); }
    // A tip on its way out carries this tag: it no longer counts as shown.
    static constexpr int kTagFadingTip = 0x7117;
    static constexpr float kTipFadeSeconds = 0.2f;

    // --- bird ----------------------------------------------------------------------------------
    // Stores the state and plays its animation on the bird's track; values
    // past the last state change nothing.
    void setNiaoSpineType(MIAO_SPINE_TYPE state);
    MIAO_SPINE_TYPE getNiaoSpineType() const { return launcherBird_.getState(); }
    bool getNiaoSpineTypeIsLock() const;
    void actionToChangeNiaoSpineType(quill::Node* node, void* data);
    // The animation the bird plays now, "" when it has no skeleton.
    std::string getBirdAnimation() const;
    quill::SkeletonAnimation* getBird() const { return bird_.get(); }
    // The aura behind the bird while its rage ball waits.
    quill::SkeletonAnimation* getRageEffect() const { return rageEffect_.get(); }

    // --- aiming and the slingshot ----------------------------------------------------------
    void onTouchDown(quill::Vec2 location);
    void onTouchMove(quill::Vec2 location);
    void onTouchUp(quill::Vec2 location);
    // The system took the touch (or the window lost it): the aim is dropped
    // and nothing is fired.
    void onTouchCancel();
    void setTouchReadBallPos(quill::Vec2 p);
    void setAimImage(Ball* ball);
    static int getMoveRotation(int, int, int cx, int sy);
    void setDangongLPos(quill::Vec2 anchor);
    void setDangongRPos(quill::Vec2 anchor);
    void stopShuYeMove();
    // The guide's visible length for this frame.
    void updateAimLength();
    AimLayer* getAimLayer() const { return aim_.get(); }
    quill::Sprite* getPouch() const { return pouch_.get(); }
    quill::Sprite* getBandDot(bool left, int i) const;
    bool isPullMode() const { return aimState_.isPullMode(); }
    bool isDirectMode() const { return aimState_.isDirectMode(); }
    bool isAimValid() const { return aimState_.isValid(); }
    bool isShotInFlight() const { return turn_.isShotInFlight(); }
    BALL_TYPE getShootType() const { return shootType_; }
    // The ball in flight (ordinary or piercing) until it is stored or leaves.
    Ball* getFlyingBall() const { return flying_.get(); }
    int getHitLine() const { return hitLine_; }
    int getHitType() const { return hitType_; }
    // Play has ended (won or lost); a continue offer taken resumes it.
    bool isGameOver() const { return turn_.isEnded(); }
    // false: a continue offer was taken (the dialog has refilled what it
    // gives); play goes on, with a ball dealt if the slingshot is empty.
    void setGameOver(bool over) { over ? turn_.end(false) : continuePlay(); }
    // The end dialog play asked for last (202, 207, 208, or 201 for a win); 0 before.
    int getEndDialogType() const { return endDialogType_; }
    bool isBonusPhase() const { return bonusPhase_; }
    // The goal is met and play waits for the turn's points before it
    // judges the stars: the turn reads as won until then.
    bool isGoalBeingJudged() const { return judgingGoal_; }
    // Bonus balls still to fire in the win sequence.
    int getBonusLeft() const;
    TURN_STATE getTurnState() const { return turn_.getState(); }
    const StageRules& getStageRules() const { return *rules_; }
    bool isMoving() const { return movement_.isMoving(); }

    static bool isCollsion(int x, int y, int rx, int ry, int w, int h);
    static bool isCollisionWithCircle(int x1, int y1, int x2, int y2, int r1, int r2);
    static bool isCollisionWithPointCircle(int x1, int y1, int x2, int y2, int r);

    // --- a turn ---------------------------------------------------------------------
    // The cell a flying ball that touched `hit` snaps to: the nearest empty
    // neighbour of the hit ball, else the nearest empty cell from five lines
    // above to four below; line -1 when there is none.
    MapAtt getShootBallPosition(Ball* flying, Ball* hit) const;
    // Destroy one board ball with its burst and points.
    void contactNormalBallSkill1(Ball* ball);
    // The landed same-colour ball strikes every active ball of the type it
    // touched, 0.02 s apart, then goes itself.
    void contactNormalBallSkill3(Ball* ball);
    // The landed row ball clears the line it touched, then goes itself.
    void contactNormalBallSkill4(Ball* ball);
    // The rainbow's contact: it keeps the colour of a ball of 1 to 5 it
    // touched and snaps beside it.
    void contactNormalBallSkill5(Ball* flying, Ball* hit);
    // The colour the rainbow in flight will take; 0 while none is set.
    int getRainbowColour() const { return rainbowColour_; }
    // What firing does to the board: marks of the last turn cleared, every
    // ball matchable again, bodies on for the visible lines only.
    void prepareBoardForShot();
    // The flying ball has its cell: it is stored 0.01 s later and slides in.
    void contactShootBall(Ball* ball, MapAtt cell);
    // The landing step: store the ball and resolve the turn by its type.
    void callbackND2(Ball* ball);
    // The shot nudged a board ball: it slides back to its cell 0.1 s later.
    void contactNormalBall(Ball* ball);

    // --- matching and falling ---------------------------------------------------------
    void addTypeBallTouch(Ball* landed);
    void chooseSamelBall(Ball* landed);
    const std::vector<quill::Ref<Ball>>& getSameColorGroup() const { return group_; }
    void startDispeBallCallBack();
    void actionDispeBallCallBack(Ball* ball);
    void addQiPaoSpine(bool burst, quill::Node* layer, quill::Node* particleBatch, quill::Node* spriteBatch,
                       quill::Vec2 position, BALL_TYPE type);
    void startChooseUnLinkBall();
    void chooseUnLinkBall();
    void unLinkBallDown();
    const std::vector<quill::Ref<Ball>>& getFallingBalls() const { return falling_; }
    BallLayer* getBallLayer() const { return ballLayer_.get(); }
    quill::PhysicsWorld* getPhysicsWorld() const { return world_.get(); }
    int countBombsInUse() const;

    // --- what the turn hands to scoring and the stage rules -------------------------------
    void augmentScore(int points);
    // The streak step: sets the points each burst ball is worth.
    void shootBallIsLianXiao(bool cleared);
    // The celebration banner of a combo ("spine/lianji"); most combos show none.
    void showLianxiaoSprie(int combo);
    // Name of the banner the last celebrated combo played, "" before any.
    const std::string& getLastComboAnimation() const { return lastComboAnimation_; }
    int getComboBannersShown() const { return comboBannersShown_; }
    // The rage bar while the streak has reached its second stage, else null.
    quill::SkeletonAnimation* getRageBar() const { return rageBar_.get(); }
    // Recounts the live balls, closes an unfinished streak and asks the
    // stage's rules: go on (the next ball, when newBall), fail or lose (the
    // end dialog a second later), or win (the win sequence).
    void checkGameEnd(bool newBall);
    // The win sequence's bonus phase: waits for the falling balls, fires the
    // bonus balls one by one, then finishes the win.
    void unShootBallOut();
    // The final score, the stage record, the win dialog and the lives.
    void saveStageInfo(int levelIndex, int score, int stars);
    void actionEnterGameWinCallback();
    static constexpr int kWinDialog = 201;
    // The sprite held behind line 0 of that column leaves its ball and flies to the HUD.
    void createJingLingMoveAction(quill::Vec2 visiblePosition, int list);
    // A freed sprite or rescued bird reached the HUD: its number ticks up.
    void landOnCounter();
    void createPetMoveAction(Ball* ball);
    int getJinglingNum() const;
    int getZhengJiuPetNum() const;
    int getRescuedPetCount() const { return progress_.getRescuedPetCount(); }
    int getJingLingFlag(int list) const { return progress_.getJingLingFlag(list); }
    int getJingLingCount() const { return progress_.getJingLingCount(); }
    int getBirdBallCount() const { return progress_.getBirdBallCount(); }
    const StageProgress& getStageProgress() const { return progress_; }

    int getScore() const { return scoring_.getScore(); }
    int getCoinsCollected() const { return scoring_.getCoinsCollected(); }
    int getBallCount() const { return ballCount_; }
    int getPointsPerBall() const { return scoring_.getPointsPerBall(); }
    int getRageLevel() const { return scoring_.getRageLevel(); }
    bool isComboPending() const { return scoring_.isComboPending(); }
    bool isSpecialShot() const { return scoring_.isSpecialShot(); }
    void setSpecialShot(bool special) { scoring_.setSpecialShot(special); }

private:
    void resetPlayState();
    void addWalls();
    void addLines();
    // The ceiling line at that height, replacing the one there was.
    void rebuildCeiling(float y);
    // A full-width edge line across the play layer at that height.
    void addEdgeLine(const char* name, float y, float restitution, std::int32_t contact);
    void buildDecorations();
    void buildBird();
    void updateRageBar();
    void showRageTip();
    void updateBoardMovement();
    void updateTimeLimit();
    // A spotlight with its two tip lines from the tips table, left-aligned.
    [[nodiscard]] quill::Ref<TransparentLayer> makeTip(quill::Rect hole, int firstTip, int secondTip,
                                                       quill::Vec2 first, quill::Vec2 second, bool centred);
    static quill::Ref<quill::Sprite> pulsingHand(quill::Vec2 at);
    void readLevel();
    void setupBoard();
    void startEntryScroll();
    void startPlay();
    void giveBoardBody(Ball* ball, bool enabled);
    void resolveColourBall(Ball* landed);
    void createFallBall(Ball* ball);
    void fallBallBurst(int serial);
    void releaseBomb(std::size_t index);
    // The special balls' landing effects.
    void explodeBomb(Ball* bomb);
    void rainbowTakesColour(Ball* ball);
    // Marked removing now, destroyed after the delay unless it has left the board.
    void destroyAfter(Ball* ball, float seconds);
    // A one-shot skeleton in the ball layer, removed after a second.
    void playSkillEffect(const char* skeleton, const char* animation, quill::Vec2 at);
    // The bird's chain: what follows a state whose animation completed.
    void birdAnimationDone(MIAO_SPINE_TYPE finished);
    void loadRageBall();
    void rageBallStruck();
    // The tip stops taking touches at once and fades out.
    void fadeAwayTip(quill::Ref<TransparentLayer> tip);
    void dismissRageTip();
    bool onContactBegin(quill::PhysicsContact& contact);
    bool contactShotWithCeiling(Ball* flying);
    // A shot with no place on the board: it goes, and the turn ends with
    // nothing burst.
    void dropShot(Ball* flying);
    void fire(quill::Vec2 location, float distance);
    void returnLoadedBall();
    void stepPierceBall();
    void updateAimValid(quill::Vec2 location);
    void buildSlingshot();
    void showSlingshot(bool visible);
    // The bands back at their anchors beside the empty pouch.
    void restBands();
    void setBandAnchor(quill::Ref<quill::Sprite>* band, quill::Vec2 post, quill::Vec2 anchor);
    void wobbleSlingshot(float first, bool afterShot);
    void addLauncherBall(Ball* ball);
    // The loaded ball's jump into the slingshot, ending in its arrival.
    void jumpIntoSlingshot(Ball* ball);
    // What the stage's rules consult at the end of a turn.
    StageFacts stageFacts() const;
    void dealNextBall();
    // Play ends without a win: the HUD goes quiet and the dialog opens a second later.
    void failLevel(int dialogType, bool birdDies);
    // The goal is met: a win with a star, else a failure, once the turn has scored.
    void judgeGoalMet();
    // No ball of the turn is still bursting or falling.
    bool isTurnSettled() const;
    void actionToGameEndOrContinue(int dialogType, bool birdDies);
    // The end dialog of that show type on this layer; null (logged) when it cannot be made.
    // may be dropped: the layer owns the dialog; the win uses the pointer to give it the score.
    UIGameDialogLayer* openEndDialog(int dialogType);
    void continuePlay();
    void startWinSequence();
    void checkBonusPhase();
    void fireBonusBall();
    void finishWin();
    bool mayDeal() const;
    quill::Vec2 getHudCounterPosition() const;
    quill::Vec2 visiblePositionOf(Ball* ball) const;
    // Every change to a board cell goes through these, so the ball grid and
    // the model never disagree.
    void storeBall(Ball* ball);
    void takeFromBoard(Ball* ball);
    bool holdsOnBoard(const Ball* ball) const;
    void setBallAddType(Ball* ball, int addType);
    void setBallMatchable(Ball* ball, bool matchable);
    std::vector<Ball*> ballsAt(const std::vector<BoardCellIndex>& cells) const;

    quill::Ref<quill::PhysicsWorld> world_;
    quill::Ref<BallLayer> ballLayer_;
    // The ball nodes, cell for cell beside the model that the rules read.
    std::array<std::array<quill::Ref<Ball>, kLists>, kLines> board_;
    BoardModel model_;
    int ballCount_ = 0;
    std::vector<quill::Ref<Ball>> falling_;
    std::vector<quill::Ref<Ball>> group_;
    std::vector<std::unique_ptr<BallBomb>> bombs_;

    quill::Ref<quill::SpriteBatchNode> fallBatches_[6];
    quill::Ref<quill::ParticleBatchNode> fallParticles_;
    quill::Ref<quill::SpriteBatchNode> fallBombSprites_;

    ChapterManager chapter_;
    int starScore_[3] = {0, 0, 0};
    float boardTop_ = 0.f;
    BoardMovement movement_;
    PlayClock clock_;

    quill::Ref<UiGameLayer> ui_;
    quill::Ref<quill::SkeletonAnimation> comboAnimation_;
    quill::Ref<quill::SkeletonAnimation> rageBar_;
    quill::Ref<quill::SkeletonAnimation> rageEffect_;
    quill::Ref<quill::SkeletonAnimation> bird_;
    quill::Ref<quill::TrackEntry> birdEntry_;  // the state's animation playing now
    quill::Ref<quill::Sprite> speedLine_;
    quill::Ref<quill::Sprite> speedShine_;
    quill::Ref<TransparentLayer> guideTip_;
    quill::Ref<TransparentLayer> rageTip_;
    PlayGuide guide_;
    std::string lastComboAnimation_;
    int comboBannersShown_ = 0;

    ScoreKeeper scoring_;
    PlayTurn turn_;
    std::unique_ptr<StageRules> rules_ = StageRules::forKind(STAGE_TYPE_SPRITE);
    LauncherBird launcherBird_;

    // Launcher.
    Launcher launcher_;
    int hudBallsShown_ = 0;
    bool hudBallsVisible_ = false;

    // Aiming and the shot.
    quill::Ref<AimLayer> aim_;
    quill::Ref<quill::Sprite> pouch_;
    quill::Ref<quill::Sprite> swapArrow_;
    quill::Ref<quill::Sprite> bandL_[4];
    quill::Ref<quill::Sprite> bandR_[4];
    AimState aimState_;
    BALL_TYPE shootType_ = BALL_NONE;
    quill::Ref<Ball> flying_;
    int hitLine_ = 0;
    int hitType_ = 0;
    int rainbowColour_ = 0;

    StageProgress progress_;
    // The sprites shown on their line-0 balls, by column, until they are freed
    // (owned by the ball layer).
    std::array<quill::Node*, kLists> heldSprites_{};
    // Freed sprites and rescued birds still flying to the HUD's counter,
    // which counts each one when it lands.
    int flyingToCounter_ = 0;

    // The end of play.
    int endDialogType_ = 0;
    std::vector<quill::Vec2> bonusVelocities_;  // one per bonus ball, drawn at the win
    std::size_t bonusFired_ = 0;
    bool bonusPhase_ = false;
    bool bonusFiring_ = false;
    bool judgingGoal_ = false;
};
