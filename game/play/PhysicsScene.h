#pragma once

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "game/play/Ball.h"
#include "game/play/BallBomb.h"
#include "game/play/BallLayer.h"
#include "game/play/ChapterManager.h"
#include "game/play/MapAtt.h"

namespace quill {
class PhysicsContact;
}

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
// The launcher, the slingshot, the HUD and the stage rules are not built
// yet; where the turn would call them there are named minimal steps
// (augmentScore, shootBallIsLianXiao, checkGameEnd).
class PhysicsScene : public quill::Layer {
public:
    static constexpr int kLines = 100;
    static constexpr int kLists = 12;
    static constexpr float kCellWidth = 40.f;
    static constexpr float kRowHeight = 34.f;
    static constexpr int kVisibleRows = 9;
    static constexpr float kFloorY = 80.f;
    static constexpr int kBombPoolSize = 100;
    static constexpr std::int32_t kContactCeiling = -84;
    static constexpr std::int32_t kContactFloor = -83;
    static constexpr int kTagShot = 1;   // a flying (or not yet stored) ball
    static constexpr int kTagBoard = 2;  // a ball stored in the board

    // A scene with a physics world (gravity (0, -2000), no debug drawing)
    // holding a new play layer, which becomes SceneManage's play layer.
    static quill::Ref<quill::Scene> createScene();
    // Lets the loading scene and replays build play scenes.
    static void registerSceneBuilder();

    // The layer alone, on a world the caller's scene owns. Reads the level of
    // GameData's current level index (or the gold-coin level) and lays out the
    // board; null when the layer cannot be set up.
    static quill::Ref<PhysicsScene> create(quill::PhysicsWorld* world);
    bool init(quill::PhysicsWorld* world);
    ~PhysicsScene() override;

    void onEnter() override;
    void onExit() override;
    // Steps physics by 1/60 s in three steps, whatever the frame time.
    void update(float dt) override;
    // The board, the falling copies and the coins, for scripted runs.
    void writeState(nlohmann::json& out) const;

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
    int getLineMove() const { return lineMove_; }
    float getLayerOffset() const { return kRowHeight * static_cast<float>(lineMove_); }
    // 0 while the board scrolls in, 1 once play has started.
    int getBoardState() const { return boardState_; }
    const ChapterManager& getChapterManager() const { return chapter_; }
    int getGameType() const { return chapter_.leixingtype; }

    // --- a turn ---------------------------------------------------------------------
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
    // Recounts the live balls and closes an unfinished streak; the stage
    // kinds decide win and loss here once they are built.
    void checkGameEnd(bool newBall);
    void createJingLingMoveAction(quill::Vec2 visiblePosition);
    void createPetMoveAction(Ball* ball);
    int getJinglingNum() const;
    int getZhengJiuPetNum() const;
    int getRescuedPetCount() const { return rescuedPets_; }
    int getJingLingFlag(int list) const { return list >= 0 && list < kLists ? jingLingFlags_[list] : 0; }
    int getJingLingCount() const { return jingLingCount_; }
    int getBirdBallCount() const { return birdBalls_; }

    int getScore() const { return score_; }
    int getCoinsCollected() const { return coinsCollected_; }
    int getBallCount() const { return ballCount_; }
    int getPointsPerBall() const { return pointsPerBall_; }
    int getRageLevel() const { return rageLevel_; }
    bool isComboPending() const { return comboPending_; }
    bool isSpecialShot() const { return specialShot_; }
    void setSpecialShot(bool special) { specialShot_ = special; }

private:
    void resetPlayState();
    void addWallsAndLines();
    void readLevel();
    void setupBoard();
    void startEntryScroll();
    void startPlay();
    void giveBoardBody(Ball* ball, bool enabled);
    void resolveColourBall(Ball* landed);
    void createFallBall(Ball* ball);
    void fallBallBurst(int serial);
    void releaseBomb(std::size_t index);
    bool onContactBegin(quill::PhysicsContact& contact);
    quill::Vec2 getHudCounterPosition() const;
    quill::Vec2 visiblePositionOf(Ball* ball) const;
    // Fills out with the neighbours of (line, list) in search order; returns
    // how many. Cells off the board are skipped.
    int neighbourCells(int line, int list, int out[6][2]) const;

    quill::Ref<quill::PhysicsWorld> world_;
    quill::Ref<BallLayer> ballLayer_;
    std::array<std::array<quill::Ref<Ball>, kLists>, kLines> board_;
    int ballCount_ = 0;
    std::vector<quill::Ref<Ball>> falling_;
    std::vector<quill::Ref<Ball>> group_;
    std::vector<std::unique_ptr<BallBomb>> bombs_;
    unsigned searchStamp_ = 0;

    quill::Ref<quill::SpriteBatchNode> fallBatches_[6];
    quill::Ref<quill::ParticleBatchNode> fallParticles_;
    quill::Ref<quill::SpriteBatchNode> fallBombSprites_;

    ChapterManager chapter_;
    int starScore_[3] = {0, 0, 0};
    float boardTop_ = 0.f;
    int lineMove_ = 0;
    int boardState_ = 0;
    int speedOffset_ = 0;
    int previousRows_ = 0;
    bool advanced_ = false;
    long lastMoveTime_ = 0;
    bool gameOver_ = false;
    bool paused_ = false;

    int score_ = 0;
    int rageLevel_ = 0;
    bool ragePending_ = false;
    int pointsPerBall_ = 0;
    bool comboPending_ = false;
    bool specialShot_ = false;
    int coinsCollected_ = 0;

    int jingLingFlags_[kLists] = {};
    int jingLingCount_ = 0;
    int birdBalls_ = 0;
    int rescuedPets_ = 0;
};
