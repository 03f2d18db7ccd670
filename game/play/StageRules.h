#pragma once

#include <memory>

#include "game/play/BoardModel.h"
#include "game/play/StageKind.h"

// What the end-of-turn check knows about play when it asks the rules.
struct StageFacts {
    int liveBalls = 0;           // balls on the board, not removing
    int spritesFreed = 0;        // kind 0
    int petsRescued = 0;         // kind 3
    int birdBallsAtStart = 0;    // kind 3
    int remainingTime = 0;       // clock kinds, seconds
    int remainingBalls = 0;      // ball-count kinds, still to deal
    bool launcherEmpty = false;  // no loaded and no ready ball
    bool ragePending = false;
    float lowestBallY = 0.f;  // visible y of the lowest ball's cell centre
};

// What the end-of-turn check decides.
enum STAGE_VERDICT {
    STAGE_GO_ON = 0,     // the next ball
    STAGE_GOAL_MET = 1,  // won with a star, failed without one
    STAGE_LOST = 2,      // out of balls, out of time or sunk too low
    STAGE_WIN = 3,       // the win sequence with no star needed
};

// The rules that differ by stage kind, one class per kind. The play layer
// asks them instead of testing the kind, so a new rule is a new answer here
// and not a new flag there.
class StageRules {
public:
    // The rules of a level's kind; a kind no rule knows plays with no limit
    // and no scroll.
    static std::unique_ptr<StageRules> forKind(int kind);

    virtual ~StageRules() = default;
    virtual int kind() const = 0;
    // The launcher counts the balls down and deals only while some remain.
    virtual bool countsBalls() const { return false; }
    // A clock runs from the first shot.
    virtual bool hasTimeLimit() const { return false; }
    // The board sinks while the player waits, and the line it must not pass shows.
    virtual bool sinks() const { return false; }
    // Sprites sit behind the balls of line 0 and fly out when those go.
    virtual bool holdsSprites() const { return false; }
    // Bird bubbles cut loose or destroyed are rescued.
    virtual bool rescuesBirds() const { return false; }
    // How the board's scroll follows its rows.
    virtual LINE_MOVE_RULE lineMoveRule() const { return LINE_MOVE_SHOW_LOWEST; }
    // The tutorial card of the kind, or -1 for none.
    virtual int guideCard() const { return -1; }
    // The end-of-turn check: go on, goal met, lost, or (the untimed free
    // run) the win with no star needed.
    virtual STAGE_VERDICT checkEndOfTurn(const StageFacts&) const { return STAGE_GO_ON; }
    // The dialog a loss opens: a continue offer where the kind has one,
    // else the lose dialog. Goal met without a star always fails outright.
    virtual int lossDialog() const { return kLoseDialog; }
    // A continue for time must stop the clock while the offer is open.
    virtual bool pausesOnLoss() const { return false; }

    // The end dialogs' show types.
    static constexpr int kLoseDialog = 202;
    static constexpr int kMoreBallsDialog = 207;
    static constexpr int kMoreTimeDialog = 208;
    // Below this height the sinking board's lowest ball loses the level.
    static constexpr float kSinkLimitY = 280.f;
    // Sprites that must be freed, plus one: more than five wins.
    static constexpr int kSpritesToFree = 5;

protected:
    // Lost for want of balls: none left to deal, none in the launcher, balls
    // still on the board, and no rage ball on its way.
    static bool isOutOfBalls(const StageFacts& f) {
        return f.remainingBalls <= 0 && f.launcherEmpty && f.liveBalls > 0 && !f.ragePending;
    }
};
