/*
 * Turns a level's kind into the answers the play layer asks for. forKind() picks one class, which
 * overrides just the answers that differ from the StageRules defaults. Verdicts rest on the
 * StageFacts passed in, with nothing remembered between turns. Where a kind has both a goal and a
 * loss, the goal is tested first, so a last ball that meets it does not lose.
 */
#include "game/play/StageRules.h"

#include "game/playui/GuideType.h"

namespace {

// Kind 0: free the sprites behind line 0 with a limited number of balls.
class SpriteStageRules : public StageRules {
public:
    int kind() const override { return STAGE_TYPE_SPRITE; }
    bool countsBalls() const override { return true; }
    bool holdsSprites() const override { return true; }
    int guideCard() const override { return GUIDE_TYPE_BALL_COUNT; }
    STAGE_VERDICT checkEndOfTurn(const StageFacts& f) const override {
        // Five freed is not enough; the sixth meets the goal.
        if (f.spritesFreed > kSpritesToFree) return STAGE_GOAL_MET;
        return isOutOfBalls(f) ? STAGE_LOST : STAGE_GO_ON;
    }
    int lossDialog() const override { return kMoreBallsDialog; }
};

// Kind 1: clear the board before the time runs out.
class TimeStageRules : public StageRules {
public:
    int kind() const override { return STAGE_TYPE_TIME; }
    bool hasTimeLimit() const override { return true; }
    int guideCard() const override { return GUIDE_TYPE_TIME_LIMIT; }
    STAGE_VERDICT checkEndOfTurn(const StageFacts& f) const override {
        if (f.liveBalls == 0) return STAGE_GOAL_MET;
        // A reading of 0 already loses, and 0 is also the default in StageFacts, so the caller
        // must fill in the time before asking.
        return f.remainingTime <= 0 ? STAGE_LOST : STAGE_GO_ON;
    }
    int lossDialog() const override { return kMoreTimeDialog; }
    bool pausesOnLoss() const override { return true; }
};

// Kind 2: clear the board while it sinks; no limit but the sinking.
class SpeedStageRules : public StageRules {
public:
    int kind() const override { return STAGE_TYPE_SPEED; }
    bool sinks() const override { return true; }
    LINE_MOVE_RULE lineMoveRule() const override { return LINE_MOVE_SINKING; }
    int guideCard() const override { return GUIDE_TYPE_SINKING; }
    STAGE_VERDICT checkEndOfTurn(const StageFacts& f) const override {
        if (f.liveBalls == 0) return STAGE_GOAL_MET;
        // The limit itself still goes on: 280 plays, 279 loses. The empty board has to be handled
        // first, since a lowestBallY left at its default of 0 would read as sunk.
        return f.lowestBallY < kSinkLimitY ? STAGE_LOST : STAGE_GO_ON;
    }
};

// Kind 3: rescue every bird bubble with a limited number of balls.
class RescueStageRules : public StageRules {
public:
    int kind() const override { return STAGE_TYPE_ZHENGJIU_CHONGWU; }
    bool countsBalls() const override { return true; }
    bool rescuesBirds() const override { return true; }
    int guideCard() const override { return GUIDE_TYPE_RESCUE; }
    STAGE_VERDICT checkEndOfTurn(const StageFacts& f) const override {
        // With no bird bubbles at the start this is 0 >= 0, so the first check meets the goal.
        if (f.petsRescued >= f.birdBallsAtStart) return STAGE_GOAL_MET;
        return isOutOfBalls(f) ? STAGE_LOST : STAGE_GO_ON;
    }
    int lossDialog() const override { return kMoreBallsDialog; }
};

// Kind 4: a timed run with no goal and no tutorial card.
class TimeFreeStageRules : public StageRules {
public:
    int kind() const override { return STAGE_TYPE_TIME_FREE; }
    bool hasTimeLimit() const override { return true; }
    STAGE_VERDICT checkEndOfTurn(const StageFacts& f) const override {
        // Both ends give the same verdict, so this kind has no loss and leaves lossDialog() and
        // pausesOnLoss() at their defaults.
        return f.liveBalls == 0 || f.remainingTime <= 0 ? STAGE_WIN : STAGE_GO_ON;
    }
};

// A kind no level should have: no limit, no scroll, nothing special.
class UnknownStageRules : public StageRules {
public:
    explicit UnknownStageRules(int kind) : kind_(kind) {}
    int kind() const override { return kind_; }
    // Needed because the base default scrolls to show the lowest row. The end-of-turn check is
    // left at its default, which goes on every time.
    LINE_MOVE_RULE lineMoveRule() const override { return LINE_MOVE_NONE; }

private:
    int kind_;
};

}  // namespace

std::unique_ptr<StageRules> StageRules::forKind(int kind) {
    switch (kind) {
        case STAGE_TYPE_SPRITE:
            return std::make_unique<SpriteStageRules>();
        case STAGE_TYPE_TIME:
            return std::make_unique<TimeStageRules>();
        case STAGE_TYPE_SPEED:
            return std::make_unique<SpeedStageRules>();
        case STAGE_TYPE_ZHENGJIU_CHONGWU:
            return std::make_unique<RescueStageRules>();
        case STAGE_TYPE_TIME_FREE:
            return std::make_unique<TimeFreeStageRules>();
        default:
            // The number is passed along so that kind() still reports what was asked for.
            return std::make_unique<UnknownStageRules>(kind);
    }
}
