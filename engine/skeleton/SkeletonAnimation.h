#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonPose.h"
#include "engine/skeleton/TrackEntry.h"

namespace quill {

// A skeleton on screen, playing its animations on numbered tracks.
//
// The skeleton's root parts sit at the node's origin. Each frame the pose
// starts from the setup values and every track lays its current animation
// over it, lowest track first, so a higher track overrides what it keys (a
// blink on track 1 over a flight on track 0).
//
// Listeners are told about starts, ends and completions after the frame's
// time has been advanced, in the order they happened. A handler may call
// setAnimation, addAnimation or clearTracks, or remove the node; the calls
// take effect at once and the pose drawn this frame shows the result.
class SkeletonAnimation : public Node {
public:
    using Listener = std::function<void(int trackIndex, TrackEntry* entry)>;

    static constexpr int kMaxTracks = 16;

    // Null and one log line when either file is missing or broken (see
    // docs/skeleton.md). scale multiplies every length of the skeleton.
    [[nodiscard]] static Ref<SkeletonAnimation> createWithFiles(const std::string& jsonFile,
                                                                const std::string& atlasFile,
                                                                float scale = 1.f);
    // Shares data already loaded: many birds, one parse.
    [[nodiscard]] static Ref<SkeletonAnimation> createWithData(SkeletonData* data);

    explicit SkeletonAnimation(Ref<SkeletonData> data);
    ~SkeletonAnimation() override;

    // Plays name on the track now, dropping what was queued there; the entry
    // it replaces ends. Null (one log line, nothing changed) for an unknown
    // name or track.
    Ref<TrackEntry> setAnimation(int trackIndex, const std::string& name, bool loop);
    // Queues name after the track's last entry. delay > 0: it starts when the
    // entry before it has played that many seconds (of its own time, from its
    // start). delay <= 0: when the entry before it ends, which for a looping
    // one is the end of the loop in progress. On an empty track it starts
    // after delay seconds (at once when delay <= 0).
    Ref<TrackEntry> addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.f);
    // The entry playing on the track (a finished one-shot stays until
    // replaced), or null.
    TrackEntry* getCurrent(int trackIndex = 0) const;
    // Ends every entry; the skeleton returns to its setup pose.
    void clearTracks();
    void clearTrack(int trackIndex);

    const SkeletonClip* findAnimation(const std::string& name) const { return data_->findClip(name); }
    SkeletonData* getData() const { return data_.get(); }

    // Multiplies the time of every track; entries have their own scale too.
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }
    // Poses the skeleton only on every n-th frame of the director (every
    // skeleton asking the same n on the same frames), the frames between
    // played at once: a slow decorative loop looks the same at half the rate,
    // and a frame where nothing else moves then changes no pixel and is not
    // drawn at all. 1, the default, poses every frame.
    void setPoseEvery(int frames) { poseEvery_ = std::max(1, frames); }

    void setStartListener(Listener l) { startListener_ = std::move(l); }
    void setEndListener(Listener l) { endListener_ = std::move(l); }
    // Fires at the end of every loop of a looping entry, and once when a
    // one-shot reaches its end.
    void setCompleteListener(Listener l) { completeListener_ = std::move(l); }

    // Where a part's origin is now, in this node's space; convertToWorldSpace
    // takes it on to the scene. An unknown part logs once per call and gives
    // the origin.
    Vec2 getPartPosition(const std::string& part);
    // The part's space to this node's space, skeleton scale included.
    AffineTransform getPartToNodeTransform(const std::string& part);
    // The current pose (recomputed first if time moved).
    const SkeletonPose& getPose();

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    enum class EventType { Start, End, Complete };
    struct Event {
        EventType type;
        Ref<TrackEntry> entry;
    };
    struct Track {
        Ref<TrackEntry> current;
        std::deque<Ref<TrackEntry>> queue;
    };

    [[nodiscard]] Ref<TrackEntry> makeEntry(int trackIndex, const std::string& name, bool loop, float delay,
                                            const char* caller);
    void advanceTrack(Track& track, double dt);
    void pushCompletions(TrackEntry* e, double before, double reach);
    void endEntry(TrackEntry* e);
    void retire(TrackEntry* e);
    void push(EventType type, TrackEntry* e);
    void drainEvents();
    void refreshPose();

    Ref<SkeletonData> data_;
    SkeletonPose pose_;
    bool poseDirty_ = true;
    std::vector<Track> tracks_;
    int poseEvery_ = 1;
    float heldTime_ = 0.f;  // frames' time not yet played, while posing every few frames
    float timeScale_ = 1.f;

    Listener startListener_, endListener_, completeListener_;
    std::deque<Event> events_;
    bool draining_ = false;

    // Kept between frames so drawing allocates nothing once warm.
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace quill
