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
};

// Kind 1: clear the board before the time runs out.
class TimeStageRules : public StageRules {
public:
    int kind() const override { return STAGE_TYPE_TIME; }
    bool hasTimeLimit() const override { return true; }
    int guideCard() const override { return GUIDE_TYPE_TIME_LIMIT; }
};

// Kind 2: clear the board while it sinks; no limit but the sinking.
class SpeedStageRules : public StageRules {
public:
    int kind() const override { return STAGE_TYPE_SPEED; }
    bool sinks() const override { return true; }
    LINE_MOVE_RULE lineMoveRule() const override { return LINE_MOVE_SINKING; }
    int guideCard() const override { return GUIDE_TYPE_SINKING; }
};

// Kind 3: rescue every bird bubble with a limited number of balls.
class RescueStageRules : public StageRules {
public:
    int kind() const override { return STAGE_TYPE_ZHENGJIU_CHONGWU; }
    bool countsBalls() const override { return true; }
    bool rescuesBirds() const override { return true; }
    int guideCard() const override { return GUIDE_TYPE_RESCUE; }
};

// Kind 4: a timed run with no goal and no tutorial card.
class TimeFreeStageRules : public StageRules {
public:
    int kind() const override { return STAGE_TYPE_TIME_FREE; }
    bool hasTimeLimit() const override { return true; }
};

// A kind no level should have: no limit, no scroll, nothing special.
class UnknownStageRules : public StageRules {
public:
    explicit UnknownStageRules(int kind) : kind_(kind) {}
    int kind() const override { return kind_; }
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
            return std::make_unique<UnknownStageRules>(kind);
    }
}
