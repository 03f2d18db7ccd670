#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"

namespace quill {

class SkeletonClip;
class SkeletonData;

// One animation placed on a track of a SkeletonAnimation: playing now, or
// queued to follow. Listeners are handed the entry; holding a Ref to it is
// safe after it ends.
class TrackEntry : public RefCounted {
public:
    ~TrackEntry() override;

    const std::string& getAnimationName() const;
    const SkeletonClip* getAnimation() const { return clip_; }
    float getDuration() const;
    int getTrackIndex() const { return track_; }

    bool getLoop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // Multiplies the skeleton's own time scale for this entry alone.
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }
    // As given to addAnimation (0 for setAnimation).
    float getDelay() const { return delay_; }

    // Seconds of this entry's own time since it started; negative while it
    // still waits for its delay on an empty track.
    double getTrackTime() const { return time_; }
    // Where in the animation it is: wraps when looping, holds at the end
    // when not.
    float getAnimationTime() const;
    // A one-shot that reached its end (and holds its last frame), or an entry
    // that was replaced or cleared.
    bool isEnded() const { return ended_; }

private:
    friend class SkeletonAnimation;
    TrackEntry(Ref<SkeletonData> data, const SkeletonClip* clip, int track, bool loop, float delay);

    Ref<SkeletonData> data_;  // keeps clip_ alive while a handler holds the entry
    const SkeletonClip* clip_;
    int track_;
    bool loop_;
    float timeScale_ = 1.f;
    float delay_;
    double time_ = 0.0;
    // For a queued entry: the time of the entry before it at which this one
    // takes over.
    double switchAt_ = 0.0;
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace quill
