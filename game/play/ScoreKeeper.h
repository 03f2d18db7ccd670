#pragma once

// The play's score and the streak of clearing turns that drives the points
// per burst ball, the combo count and the rage. Plain numbers: the play layer
// shows them (HUD, banners, rage bar) and keeps the player record's combo.
class ScoreKeeper {
public:
    static constexpr int kRageLevel = 5;  // clearing turns in a row that make the rage
    static constexpr int kFallenPoints = 100;
    static constexpr int kSpecialPoints = 40;

    int getScore() const { return score_; }
    void add(int points) { score_ += points; }
    // The final score of a win, with the bird's bonus in it.
    void setScore(int score) { score_ = score; }
    // What one burst is worth: a fallen ball always 100, a ball destroyed by
    // a special shot 40, a ball of a group the current pay.
    int pointsFor(bool burst) const {
        return !burst ? kFallenPoints : (specialShot_ ? kSpecialPoints : pointsPerBall_);
    }
    int getPointsPerBall() const { return pointsPerBall_; }
    int getCoinsCollected() const { return coinsCollected_; }
    void collectCoin() { ++coinsCollected_; }

    bool isSpecialShot() const { return specialShot_; }
    void setSpecialShot(bool special) { specialShot_ = special; }

    // A shot is fired. When the last turn burst nothing the streak is over
    // (returns true; the caller zeroes the combo). The new turn's combo is
    // pending until something bursts.
    bool beginShot();
    bool isComboPending() const { return comboPending_; }
    // The first burst of a turn: true once, when the combo was still pending.
    bool takeComboPending();

    // A turn with no burst: no rage, the base pay, no pending rage.
    void breakStreak();
    // The first burst of a turn: a rage turn keeps the pay and does not
    // raise the rage; any other raises the pay by 5 and the rage by one.
    void advanceStreak();
    // At the full rage level a bird free to act takes the rage: it becomes
    // pending and the level starts again. A busy bird leaves the level full.
    bool takeRage(bool birdLocked);
    int getRageLevel() const { return rageLevel_; }
    bool isRagePending() const { return ragePending_; }
    void setRagePending(bool pending) { ragePending_ = pending; }

private:
    int score_ = 0;
    int pointsPerBall_ = 0;
    int rageLevel_ = 0;
    bool ragePending_ = false;
    bool comboPending_ = false;
    bool specialShot_ = false;
    int coinsCollected_ = 0;
};
