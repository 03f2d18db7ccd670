#pragma once

#include <algorithm>

#include "game/play/BoardState.h"

// The board's scroll as numbers: which lineMove it rests at, where a move
// is heading and how far it goes each frame, and when it last moved. The
// play layer asks it whether and how to move and slides the ball layer by
// what it answers; taking the bodies off and putting them back stays there.
class BoardMovement {
public:
    static constexpr float kRowHeight = 34.f;
    // Frames of a move: an ordinary scroll, and the speed stage's sinking.
    static constexpr float kMoveFrames = 30.f;
    static constexpr float kSinkFrames = 10.f;
    // Seconds without a shot or a move after which the speed stage sinks a row.
    static constexpr long kSinkAfterSeconds = 3;

    BOARD_STATE getState() const { return state_; }
    bool hasStarted() const { return state_ != BOARD_STATE_BUILT; }
    // No shot is fired while the board slides.
    bool isMoving() const { return state_ == BOARD_STATE_MOVING; }
    int getLineMove() const { return lineMove_; }
    // The ball layer's y at rest: the board shifted up by lineMove rows.
    float getLayerOffset() const { return kRowHeight * static_cast<float>(lineMove_); }
    // Set without a move: the entry scroll is an action of its own.
    void setLineMove(int lineMove) { lineMove_ = lineMove; }
    // The entry scroll is over: the board rests and may move from now on.
    void startPlay() { state_ = BOARD_STATE_IDLE; }

    // A move may start only from rest, and never under a shot in flight.
    bool mayStartMove(bool shotInFlight) const { return state_ == BOARD_STATE_IDLE && !shotInFlight; }
    // Starts a move to `target` from the layer at `layerY`, in a tenth of
    // the frames when the board sinks; false (nothing changes) when the
    // board is already there.
    bool startMove(int target, float layerY, bool sinking);
    int getTarget() const { return target_; }
    float getTargetY() const { return targetY_; }
    float getStep() const { return step_; }
    bool hasArrived(float layerY) const { return layerY == targetY_; }
    // The layer's y one frame on: a full step, or what is left of the way.
    float stepFrom(float layerY) const;
    // The layer is at the target: the board rests at its new lineMove.
    void arrive(long now);

    long getLastMoveTime() const { return lastMoveTime_; }
    void setLastMoveTime(long now) { lastMoveTime_ = now; }
    // A shot holds the sinking board as a move does.
    void noteShot(long now) { lastShotTime_ = now; }
    long getLastShotTime() const { return lastShotTime_; }
    // A pause does not count as waiting.
    void delayLastMove(long seconds) {
        lastMoveTime_ += seconds;
        lastShotTime_ += seconds;
    }
    // Waited long enough since the last shot or move for the speed stage to sink a row.
    bool isIdleTooLong(long now) const {
        return now - std::max(lastMoveTime_, lastShotTime_) > kSinkAfterSeconds;
    }

private:
    BOARD_STATE state_ = BOARD_STATE_BUILT;
    int lineMove_ = 0;
    int target_ = 0;
    float targetY_ = 0.f;
    float step_ = 0.f;
    long lastMoveTime_ = 0;
    long lastShotTime_ = 0;
};
