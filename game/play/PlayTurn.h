#pragma once

// Where the current turn is. A turn runs aiming -> flying -> landing ->
// resolving -> end-of-turn check -> dealing -> aiming; play ends in won or
// lost. Resolving, the check and dealing follow one another within a frame;
// the bursts and falls they start play out afterwards as animation.
enum TURN_STATE {
    TURN_AIMING = 0,     // a ball rests in (or jumps into) the slingshot
    TURN_FLYING = 1,     // the shot moves, by physics or the piercing ball's own steps
    TURN_LANDING = 2,    // the shot touched the board and slides into its cell
    TURN_RESOLVING = 3,  // covers, the group and the link search
    TURN_END_CHECK = 4,  // the stage's rules decide
    TURN_DEALING = 5,    // the launcher moves up
    TURN_WON = 6,
    TURN_LOST = 7,
};

// The turn's state machine. The events say what happened; a turn that has
// ended stays ended until play is resumed (a continue offer taken).
class PlayTurn {
public:
    TURN_STATE getState() const { return state_; }
    bool isShotInFlight() const { return state_ == TURN_FLYING; }
    bool isEnded() const { return state_ == TURN_WON || state_ == TURN_LOST; }

    void fire() { state_ = TURN_FLYING; }
    // The shot's first contact with the board or the ceiling.
    void touched() { state_ = TURN_LANDING; }
    void resolve() { state_ = TURN_RESOLVING; }
    void checkEnd() { state_ = TURN_END_CHECK; }
    void deal() { state_ = TURN_DEALING; }
    void aim() { state_ = TURN_AIMING; }
    void end(bool won) { state_ = won ? TURN_WON : TURN_LOST; }
    // A continue offer taken: play goes on with the next ball.
    void resume() {
        if (isEnded()) state_ = TURN_AIMING;
    }

private:
    TURN_STATE state_ = TURN_AIMING;
};
