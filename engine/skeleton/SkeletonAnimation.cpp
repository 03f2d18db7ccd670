#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAtlas.h"

namespace quill {

namespace {

// Frame times are floats summed in double: a 2 s loop at 1/60 s lands within
// a hair of 2, on either side. Within this it counts as there.
constexpr double kTimeEpsilon = 1e-6;
// A zero-length queue or a handler that starts an animation from every start
// must not hang the frame.
constexpr int kMaxSwitchesPerFrame = 64;
constexpr int kMaxCompletesPerFrame = 64;
// How far, in points, a corner may move when a nearly upright picture is
// drawn upright.
constexpr float kUprightSlack = 0.25f;
constexpr int kMaxEventsPerDrain = 4096;

std::uint8_t toByte(float unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.f, 1.f) * 255.f));
}

}  // namespace

// --- TrackEntry -----------------------------------------------------------------------

TrackEntry::TrackEntry(Ref<SkeletonData> data, const SkeletonClip* clip, int track, bool loop, float delay)
    : data_(std::move(data)), clip_(clip), track_(track), loop_(loop), delay_(delay) {}

TrackEntry::~TrackEntry() = default;

const std::string& TrackEntry::getAnimationName() const {
    return clip_->name;
}

float TrackEntry::getDuration() const {
    return clip_->duration;
}

float TrackEntry::getAnimationTime() const {
    double dur = clip_->duration;
    if (time_ <= 0.0 || dur <= 0.0) return 0.f;
    if (loop_) return static_cast<float>(std::fmod(time_, dur));
    return static_cast<float>(std::min(time_, dur));
}

// --- SkeletonAnimation -------------------------------------------------------------------

Ref<SkeletonAnimation> SkeletonAnimation::createWithFiles(const std::string& jsonFile,
                                                          const std::string& atlasFile, float scale) {
    Ref<SkeletonAtlas> atlas = SkeletonAtlas::load(atlasFile);
    if (!atlas) return nullptr;
    Ref<SkeletonData> data = SkeletonData::load(jsonFile, atlas, scale);
    if (!data) return nullptr;
    return makeRef<SkeletonAnimation>(data);
}

Ref<SkeletonAnimation> SkeletonAnimation::createWithData(SkeletonData* data) {
    if (!data) {
        log("skeleton: createWithData without data");
        return nullptr;
    }
    return makeRef<SkeletonAnimation>(Ref<SkeletonData>(data));
}

SkeletonAnimation::SkeletonAnimation(Ref<SkeletonData> data) : data_(std::move(data)) {
    refreshPose();
}

SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

Ref<TrackEntry> SkeletonAnimation::makeEntry(int trackIndex, const std::string& name, bool loop, float delay,
                                             const char* caller) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        log("skeleton: %s: track %d is not 0..%d", caller, trackIndex, kMaxTracks - 1);
        return nullptr;
    }
    const SkeletonClip* clip = data_->findClip(name);
    if (!clip) {
        log("skeleton: %s: no animation named '%s'", caller, name.c_str());
        return nullptr;
    }
    if (static_cast<std::size_t>(trackIndex) >= tracks_.size())
        tracks_.resize(static_cast<std::size_t>(trackIndex) + 1);
    return Ref<TrackEntry>(new TrackEntry(data_, clip, trackIndex, loop, delay));
}

Ref<TrackEntry> SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    Ref<TrackEntry> e = makeEntry(trackIndex, name, loop, 0.f, "setAnimation");
    if (!e) return nullptr;
    Track& track = tracks_[static_cast<std::size_t>(trackIndex)];
    // Queued entries never started, so they have nothing to end.
    track.queue.clear();
    if (track.current) retire(track.current);
    track.current = e;
    e->started_ = true;
    push(EventType::Start, e);
    poseDirty_ = true;
    drainEvents();
    return e;
}

Ref<TrackEntry> SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop,
                                                float delay) {
    Ref<TrackEntry> e = makeEntry(trackIndex, name, loop, delay, "addAnimation");
    if (!e) return nullptr;
    Track& track = tracks_[static_cast<std::size_t>(trackIndex)];
    TrackEntry* last = track.queue.empty() ? track.current.get() : track.queue.back().get();
    if (!last) {
        e->time_ = delay > 0.f ? -static_cast<double>(delay) : 0.0;
        track.current = e;
        if (e->time_ >= 0.0) {
            e->started_ = true;
            push(EventType::Start, e);
        }
        poseDirty_ = true;
        drainEvents();
        return e;
    }
    // Times are in the previous entry's own time, counted from its start.
    double dur = last->getDuration();
    double queuedAt = last == track.current.get() ? std::max(0.0, last->time_) : 0.0;
    double at;
    if (delay > 0.f)
        at = delay;
    else if (last->loop_ && dur > 0.0)
        at = std::max(1.0, std::ceil((queuedAt - kTimeEpsilon) / dur)) * dur;  // end of the loop in progress
    else
        at = dur;
    // A moment already past means the next frame.
    e->switchAt_ = std::max(at, queuedAt);
    track.queue.push_back(e);
    return e;
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(trackIndex)].current.get();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks_.size()) return;
    Track& track = tracks_[static_cast<std::size_t>(trackIndex)];
    track.queue.clear();
    if (track.current) retire(track.current);
    track.current = nullptr;
    poseDirty_ = true;
    drainEvents();
}

void SkeletonAnimation::clearTracks() {
    for (Track& track : tracks_) {
        track.queue.clear();
        if (track.current) retire(track.current);
        track.current = nullptr;
    }
    poseDirty_ = true;
    drainEvents();
}

void SkeletonAnimation::update(float dt) {
    dt += heldTime_;
    heldTime_ = 0.f;
    if (poseEvery_ > 1 &&
        Director::getInstance()->getTotalFrames() % static_cast<std::uint64_t>(poseEvery_) != 0) {
        heldTime_ = dt;
        return;
    }
    double step = std::max(0.0, static_cast<double>(dt) * timeScale_);
    // No handler runs while tracks advance, so the vector stays put.
    for (Track& track : tracks_) advanceTrack(track, step);
    poseDirty_ = true;
    drainEvents();
}

void SkeletonAnimation::advanceTrack(Track& track, double dt) {
    double left = dt;  // skeleton seconds still to play on this track
    for (int guard = 0; guard < kMaxSwitchesPerFrame && track.current; ++guard) {
        TrackEntry* e = track.current.get();
        double scale = std::max(0.f, e->timeScale_);
        double before = e->time_;
        double after = before + left * scale;
        TrackEntry* next = track.queue.empty() ? nullptr : track.queue.front().get();
        bool switching = next && after + kTimeEpsilon >= next->switchAt_;
        double reach = switching ? std::max(before, next->switchAt_) : after;
        e->time_ = reach;
        if (!e->started_ && reach + kTimeEpsilon >= 0.0) {
            e->started_ = true;  // a delayed first entry comes in
            push(EventType::Start, e);
        }
        if (e->started_) pushCompletions(e, before, reach);
        if (!switching) break;

        // The rest of the frame goes to the next entry, so chains keep time.
        left = scale > 0.0 ? std::max(0.0, after - reach) / scale : 0.0;
        endEntry(e);
        Ref<TrackEntry> n = track.queue.front();
        track.queue.pop_front();
        track.current = n;
        n->time_ = 0.0;
        n->started_ = true;
        push(EventType::Start, n);
    }
}

void SkeletonAnimation::pushCompletions(TrackEntry* e, double before, double reach) {
    double dur = e->getDuration();
    if (e->loop_) {
        if (dur <= 0.0) {
            if (reach > before) push(EventType::Complete, e);  // at most once a frame
            return;
        }
        double k0 = std::floor((std::max(0.0, before) + kTimeEpsilon) / dur);
        double k1 = std::floor((reach + kTimeEpsilon) / dur);
        int n = static_cast<int>(std::min<double>(k1 - k0, kMaxCompletesPerFrame));
        for (int i = 0; i < n; ++i) push(EventType::Complete, e);
    } else if (!e->ended_ && reach + kTimeEpsilon >= dur) {
        push(EventType::Complete, e);
        endEntry(e);
    }
}

void SkeletonAnimation::retire(TrackEntry* e) {
    // One still waiting out its delay never started, so it has nothing to end.
    if (e->started_)
        endEntry(e);
    else
        e->ended_ = true;
}

void SkeletonAnimation::endEntry(TrackEntry* e) {
    if (e->ended_) return;
    e->ended_ = true;
    push(EventType::End, e);
}

void SkeletonAnimation::push(EventType type, TrackEntry* e) {
    events_.push_back({type, Ref<TrackEntry>(e)});
}

void SkeletonAnimation::drainEvents() {
    if (draining_) return;  // the drain already running picks the new ones up
    // A handler may remove this node from its parent, dropping the last Ref.
    Ref<Node> keepAlive(getReferenceCount() > 0 ? this : nullptr);
    draining_ = true;
    int budget = kMaxEventsPerDrain;
    while (!events_.empty()) {
        if (--budget < 0) {
            log("skeleton: listeners keep starting animations in a loop; dropping %zu events",
                events_.size());
            events_.clear();
            break;
        }
        Event ev = std::move(events_.front());
        events_.pop_front();
        // A copy: the handler may replace the listener it is running in.
        Listener l = ev.type == EventType::Start ? startListener_
                     : ev.type == EventType::End ? endListener_
                                                 : completeListener_;
        if (l) l(ev.entry->track_, ev.entry.get());
        poseDirty_ = true;
    }
    draining_ = false;
}

void SkeletonAnimation::refreshPose() {
    if (!poseDirty_) return;
    pose_.setToSetup(*data_);
    for (const Track& track : tracks_) {
        const TrackEntry* e = track.current.get();
        if (e && e->started_) e->clip_->apply(*data_, pose_, e->getAnimationTime());
    }
    pose_.updateTransforms(*data_);
    poseDirty_ = false;
}

const SkeletonPose& SkeletonAnimation::getPose() {
    refreshPose();
    return pose_;
}

AffineTransform SkeletonAnimation::getPartToNodeTransform(const std::string& part) {
    int i = data_->findPart(part);
    if (i < 0) {
        log("skeleton: no part named '%s'", part.c_str());
        return {};
    }
    refreshPose();
    return pose_.parts[static_cast<std::size_t>(i)].toNode;
}

Vec2 SkeletonAnimation::getPartPosition(const std::string& part) {
    AffineTransform t = getPartToNodeTransform(part);
    return {t.tx, t.ty};
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    refreshPose();
    const SkeletonAtlas& atlas = *data_->getAtlas();
    const auto& parts = data_->getParts();
    Color3B tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.f;

    vertices_.clear();
    indices_.clear();
    Texture* batchTexture = nullptr;
    auto flush = [&] {
        if (!indices_.empty())
            renderer.drawTriangles(batchTexture, vertices_.data(), static_cast<int>(vertices_.size()),
                                   indices_.data(), static_cast<int>(indices_.size()), BlendMode::Normal);
        vertices_.clear();
        indices_.clear();
    };

    for (int index : data_->getDrawOrder()) {
        const SkeletonPose::Part& p = pose_.parts[static_cast<std::size_t>(index)];
        if (p.region < 0 || p.color.a <= 0.f) continue;
        const SkeletonAtlas::Region& r = atlas.getRegion(p.region);
        // Parts on one page go out in one call; a page change starts another.
        Texture* texture = atlas.getPageTexture(r.page);
        if (texture != batchTexture) {
            flush();
            batchTexture = texture;
        }
        const SkeletonData::Image& im = parts[static_cast<std::size_t>(index)].image;
        float rad = degreesToRadians(im.rotation);
        float cs = std::cos(rad), sn = std::sin(rad);
        AffineTransform local{cs * im.scale.x, sn * im.scale.x, -sn * im.scale.y,
                              cs * im.scale.y, im.offset.x,     im.offset.y};
        AffineTransform m = nodeToWorld * p.toNode * local;
        float hw = r.width * 0.5f, hh = r.height * 0.5f;
        // A picture turned by a hair (a part at rest whose angle is not quite
        // zero, a sway at its turning point) is rasterised triangle by
        // triangle in software, at several times the cost of the blit an
        // upright one gets. Within a quarter point of upright at every corner
        // it is drawn upright: nothing a player could see moves.
        if (std::fabs(m.c) * hh <= kUprightSlack && std::fabs(m.b) * hw <= kUprightSlack) m.b = m.c = 0.f;
        Color4B color{toByte(p.color.r * tint.r / 255.f), toByte(p.color.g * tint.g / 255.f),
                      toByte(p.color.b * tint.b / 255.f), toByte(p.color.a * opacity)};
        Vec2 tl = r.uvTopLeft, br = r.uvBottomRight;
        int base = static_cast<int>(vertices_.size());
        vertices_.push_back({m.apply({-hw, hh}), color, tl});
        vertices_.push_back({m.apply({hw, hh}), color, {br.x, tl.y}});
        vertices_.push_back({m.apply({hw, -hh}), color, br});
        vertices_.push_back({m.apply({-hw, -hh}), color, {tl.x, br.y}});
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    }
    flush();
}

}  // namespace quill
