#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "game/play/Ball.h"

// The two balls beside the slingshot and their bookkeeping: the loaded ball
// in the slingshot, the ready ball waiting beside it, whether the loaded
// ball has arrived and may be swapped, and how many balls were dealt and
// loaded. The play layer moves and draws the balls; this decides what may
// happen to them.
class Launcher {
public:
    Ball* getLoaded() const { return loaded_.get(); }
    Ball* getReady() const { return ready_.get(); }
    // Type of the loaded or ready ball, 0 when its place is empty.
    int getLoadedType() const { return loaded_ ? loaded_->getType() : 0; }
    int getReadyType() const { return ready_ ? ready_->getType() : 0; }

    bool isArrived() const { return arrived_; }
    bool isCanSwap() const { return canSwap_; }
    int getLaunchCount() const { return launchCount_; }
    int getShotsLoaded() const { return shotsLoaded_; }

    // A newly dealt ready ball; counts towards the level's launcher list.
    void deal(quill::Ref<Ball> ball) {
        ready_ = std::move(ball);
        ++launchCount_;
    }
    // The ready ball moves into the empty slingshot; false when it cannot.
    [[nodiscard]] bool load() {
        if (!ready_ || loaded_) return false;
        loaded_ = std::move(ready_);
        arrived_ = false;
        ++shotsLoaded_;
        return true;
    }
    // The loaded ball rests in the slingshot: it may be shot and swapped.
    void arrive() { arrived_ = canSwap_ = true; }
    // The two balls change places; the new loaded ball has still to arrive.
    bool swap() {
        if (!loaded_ || !ready_) return false;
        std::swap(loaded_, ready_);
        canSwap_ = arrived_ = false;
        return true;
    }
    // A ball straight into the slingshot (the rage ball, a prop's ball).
    void setLoaded(quill::Ref<Ball> ball) { loaded_ = std::move(ball); }
    // The loaded ball has been fired.
    quill::Ref<Ball> takeLoaded() { return std::move(loaded_); }

    // A prop or the rage may replace the loaded ball only while it rests in
    // the slingshot and nothing flies.
    bool mayReplace(bool shotInFlight) const { return loaded_ && arrived_ && !shotInFlight && canSwap_; }
    // Swapping needs both balls, the loaded one at rest and nothing in
    // flight; a special ball put there by a prop or the rage stays.
    bool mayOfferSwap(bool shotInFlight) const {
        return ready_ && loaded_ && arrived_ && !shotInFlight && canSwap_ && getLoadedType() <= 9;
    }

    // Which ball to deal: the level's launcher list while it lasts (when the
    // entry is a ball that can be shot), else one of the candidates chosen by
    // the random draw.
    BALL_TYPE chooseDeal(const std::vector<BALL_TYPE>& candidates, const std::vector<int>& launcherList,
                         long draw) const;
    // A ball the slingshot can fire: the colours and the special balls.
    static bool isShootable(int type) {
        return (type >= BALL_COLOR_1 && type <= BALL_COLOR_6) ||
               (type >= BALL_PIERCE && type <= BALL_RAINBOW);
    }

private:
    quill::Ref<Ball> loaded_;
    quill::Ref<Ball> ready_;
    bool arrived_ = false;
    bool canSwap_ = false;
    int launchCount_ = 0;
    int shotsLoaded_ = 0;
};
