/*
 * Records audio calls and models the state they would leave, with no sound produced. Calls that
 * change something append a Call holding the arguments as given, and the music state, volumes and
 * effect lists are kept beside that log. Effect starts go through voices_, whose answer says
 * whether a new voice began, an existing one absorbed the start or an older one faded; sounded_
 * mirrors this by id and frame. Clearing the log leaves the modelled state and voices untouched.
 */
#include "engine/audio/NullAudioEngine.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace quill {

void NullAudioEngine::preloadBackgroundMusic(const std::string& path) {
    calls_.push_back({.op = "preloadBackgroundMusic", .path = path});
    if (path.empty()) log("audio: preloadBackgroundMusic with an empty path");
}

// An empty path is logged and recorded, but the track already playing or paused stays as it was.
// Any other path replaces the track and sets Playing, even from Paused.
void NullAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    calls_.push_back({.op = "playBackgroundMusic", .path = path, .loop = loop});
    if (path.empty()) {
        log("audio: playBackgroundMusic with an empty path");
        return;
    }
    musicState_ = MusicState::Playing;
    currentMusic_ = path;
    musicLoop_ = loop;
}

void NullAudioEngine::stopBackgroundMusic(bool releaseData) {
    calls_.push_back({.op = "stopBackgroundMusic", .release = releaseData});
    musicState_ = MusicState::Stopped;
    currentMusic_.clear();
    musicLoop_ = false;
}

void NullAudioEngine::pauseBackgroundMusic() {
    calls_.push_back({.op = "pauseBackgroundMusic"});
    // Only a playing track can pause; otherwise a pause after a stop would let resume report music
    // with no track set.
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void NullAudioEngine::resumeBackgroundMusic() {
    calls_.push_back({.op = "resumeBackgroundMusic"});
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

void NullAudioEngine::setBackgroundMusicVolume(float volume) {
    calls_.push_back({.op = "setBackgroundMusicVolume", .value = volume});
    musicVolume_ = clampTo(volume, 0.f, 1.f, musicVolume_, "music volume");
}

unsigned NullAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // Pushed to calls_ only at the end, because the entry must carry the id the caller gets back;
    // an empty path is recorded with id 0.
    Call call{.op = "playEffect", .path = path, .loop = loop, .pitch = pitch, .pan = pan, .gain = gain};
    if (path.empty()) {
        log("audio: playEffect with an empty path");
        calls_.push_back(call);
        return 0;
    }
    clampTo(pan, -1.f, 1.f, 0.f, "effect pan");
    EffectVoices::Start start = voices_.start(path, clampTo(gain, 0.f, 1.f, 1.f, "effect gain"), nextId_);
    call.id = start.id;
    if (start.faded) markFaded(start.faded);
    // A merged start reuses the id of a voice already in sounded_, so it only updates that level:
    // no new entry is added and nextId_ does not advance.
    if (start.merged) {
        for (Voice& v : sounded_)
            if (v.id == start.id) v.level = start.level;
    } else {
        // Unsigned overflow wraps: after 4294967295 the increment gives 0, which is replaced by 1.
        if (++nextId_ == 0) nextId_ = 1;  // 0 stays "nothing"
        sounded_.push_back({.id = start.id, .path = path, .frame = voices_.frame(), .level = start.level});
        if (loop) looping_.push_back({call.id, path});
    }
    calls_.push_back(call);
    return call.id;
}

void NullAudioEngine::stopEffect(unsigned id) {
    calls_.push_back({.op = "stopEffect", .id = id});
    voices_.forget(id);
    markFaded(id);
    std::erase_if(looping_, [id](const Looping& l) { return l.id == id; });
}

void NullAudioEngine::stopAllEffects() {
    calls_.push_back({.op = "stopAllEffects"});
    voices_.forgetAll();
    for (const Voice& v : sounded_) markFaded(v.id);
    looping_.clear();
}

void NullAudioEngine::preloadEffect(const std::string& path) {
    calls_.push_back({.op = "preloadEffect", .path = path});
    if (path.empty()) log("audio: preloadEffect with an empty path");
}

void NullAudioEngine::unloadEffect(const std::string& path) {
    calls_.push_back({.op = "unloadEffect", .path = path});
    std::erase_if(looping_, [&path](const Looping& l) { return l.path == path; });
}

void NullAudioEngine::setEffectsVolume(float volume) {
    calls_.push_back({.op = "setEffectsVolume", .value = volume});
    effectsVolume_ = clampTo(volume, 0.f, 1.f, effectsVolume_, "effects volume");
}

void NullAudioEngine::markFaded(unsigned id) {
    // The first fade frame wins: a voice faded in frame 5 and stopped in frame 9 keeps 5, so
    // stopAllEffects can pass over finished voices without rewriting them.
    for (Voice& v : sounded_)
        if (v.id == id && v.fadeFrame < 0) v.fadeFrame = voices_.frame();
}

std::vector<NullAudioEngine::Call> NullAudioEngine::callsNamed(const std::string& op) const {
    std::vector<Call> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [&op](const Call& c) { return c.op == op; });
    return out;
}

std::vector<unsigned> NullAudioEngine::getLoopingEffects() const {
    std::vector<unsigned> ids;
    for (const Looping& l : looping_) ids.push_back(l.id);
    return ids;
}

}  // namespace quill
