#include "engine/audio/MixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace quill {

namespace {

// Enough for a cascade of bursting balls over the music without cutting off
// the first pops.
constexpr int kChannels = 32;
// How long a voice that makes way for a newer one of its effect fades.
constexpr int kVoiceFadeMs = 20;
bool gOpen = false;

int toMixerVolume(float unit) {
    return static_cast<int>(std::lround(unit * MIX_MAX_VOLUME));
}

// Opens the mixer on whatever driver SDL picks now; false leaves SDL's audio
// subsystem closed again.
bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<MixerAudioEngine> MixerAudioEngine::open() {
    if (gOpen) {
        log("audio: a mixer engine is already open; keeping the current engine");
        return nullptr;
    }
    if (!openDevice()) {
        std::string first = SDL_GetError();
        // The dummy driver consumes samples at the real rate without a sound
        // card, so music and effects still start, run and end on time.
        // Override: a broken SDL_AUDIODRIVER in the environment would
        // otherwise win over the hint.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool dummy = openDevice();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!dummy) {
            log("audio: no audio device (%s) and no dummy driver (%s); playing silently", first.c_str(),
                SDL_GetError());
            return nullptr;
        }
        log("audio: no audio device (%s); using the silent dummy driver", first.c_str());
    }
    // Decoders load on first use anyway; asking now only surfaces a missing
    // codec library at start instead of at the first track.
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    if ((Mix_Init(wanted) & wanted) != wanted)
        log("audio: MP3 or OGG decoding unavailable: %s", Mix_GetError());
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<MixerAudioEngine>(new MixerAudioEngine(driver ? driver : "unknown"));
}

MixerAudioEngine::MixerAudioEngine(std::string driver) : driver_(std::move(driver)) {
    gOpen = true;
    int n = Mix_AllocateChannels(kChannels);
    channels_.resize(static_cast<std::size_t>(std::max(n, 0)));
    Mix_VolumeMusic(MIX_MAX_VOLUME);
}

MixerAudioEngine::~MixerAudioEngine() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    for (auto& [path, music] : music_) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

std::string MixerAudioEngine::resolve(const std::string& path, const char* what) const {
    if (path.empty()) {
        log("audio: %s with an empty path", what);
        return {};
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) log("audio: %s: no file '%s'", what, path.c_str());
    return full;
}

Mix_Chunk* MixerAudioEngine::loadChunk(const std::string& path, const char* what) {
    std::string full = resolve(path, what);
    if (full.empty()) return nullptr;
    auto it = chunks_.find(full);
    if (it != chunks_.end()) return it->second;
    // Read through FileUtils, so a sound in the app's bundle loads like one in
    // a folder; an effect is decoded whole, so its bytes can go at once.
    std::string bytes;
    SDL_RWops* rw = FileUtils::getInstance()->readFileAt(full, bytes)
                        ? SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))
                        : nullptr;
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        log("audio: %s: cannot decode '%s': %s", what, path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(full, chunk);
    return chunk;
}

Mix_Music* MixerAudioEngine::loadMusic(const std::string& path, const char* what, std::string* fullPath) {
    std::string full = resolve(path, what);
    if (full.empty()) return nullptr;
    if (fullPath) *fullPath = full;
    auto it = music_.find(full);
    if (it != music_.end()) return it->second;
    // Music streams from its bytes while it plays, so they stay beside it.
    std::string bytes;
    if (!FileUtils::getInstance()->readFileAt(full, bytes)) {
        log("audio: %s: cannot read '%s': %s", what, path.c_str(), FileUtils::describeReadError(errno));
        return nullptr;
    }
    std::string& kept = musicFiles_[full] = std::move(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(kept.data(), static_cast<int>(kept.size()));
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music) {
        log("audio: %s: cannot decode '%s': %s", what, path.c_str(), Mix_GetError());
        musicFiles_.erase(full);
        return nullptr;
    }
    music_.emplace(full, music);
    return music;
}

// --- music -------------------------------------------------------------------------

void MixerAudioEngine::preloadBackgroundMusic(const std::string& path) {
    loadMusic(path, "preloadBackgroundMusic");
}

void MixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::string full;
    Mix_Music* music = loadMusic(path, "playBackgroundMusic", &full);
    if (!music) return;
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        log("audio: playBackgroundMusic: cannot play '%s': %s", path.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(toMixerVolume(musicVolume_));
    currentMusic_ = full;
}

void MixerAudioEngine::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData && !currentMusic_.empty()) {
        auto it = music_.find(currentMusic_);
        if (it != music_.end()) {
            Mix_FreeMusic(it->second);
            music_.erase(it);
            musicFiles_.erase(currentMusic_);
        }
        currentMusic_.clear();
    }
}

void MixerAudioEngine::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void MixerAudioEngine::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

bool MixerAudioEngine::isBackgroundMusicPlaying() const {
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void MixerAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampTo(volume, 0.f, 1.f, musicVolume_, "music volume");
    Mix_VolumeMusic(toMixerVolume(musicVolume_));
}

// --- effects -----------------------------------------------------------------------

unsigned MixerAudioEngine::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                                      float gain) {
    Mix_Chunk* chunk = loadChunk(path, "playEffect");
    if (!chunk) return 0;
    pan = clampTo(pan, -1.f, 1.f, 0.f, "effect pan");
    gain = clampTo(gain, 0.f, 1.f, 1.f, "effect gain");

    EffectVoices::Start start = voices_.start(path, gain, nextId_);
    if (start.merged && !isEffectPlaying(start.id)) {
        // Its voice was cut off earlier in this frame: this start sounds anew.
        voices_.forget(start.id);
        start = voices_.start(path, gain, nextId_);
    }
    if (start.merged) {
        // Another start of what already sounds this frame: the voice gets louder.
        if (int merged = channelOf(start.id); merged >= 0) {
            channels_[static_cast<std::size_t>(merged)].gain = start.level;
            applyChannelVolume(merged);
        }
        return start.id;
    }
    // A short fade: cutting a voice off mid-wave clicks.
    if (int faded = channelOf(start.faded); faded >= 0) Mix_FadeOutChannel(faded, kVoiceFadeMs);

    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= channels_.size()) {
        if (channel >= 0) Mix_HaltChannel(channel);
        voices_.forget(start.id);
        log("audio: playEffect: no free channel for '%s'", path.c_str());
        return 0;
    }
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    c.id = start.id;
    if (++nextId_ == 0) nextId_ = 1;  // 0 stays "nothing"
    c.gain = start.level;
    c.chunk = chunk;
    applyChannelVolume(channel);
    // Full level on the near side, fading on the far one; centre is 255/255,
    // which also clears any panning left on the channel by its last effect.
    auto left = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f - pan)));
    auto right = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f + pan)));
    Mix_SetPanning(channel, left, right);
    return c.id;
}

int MixerAudioEngine::channelOf(unsigned id) const {
    if (id == 0) return -1;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

bool MixerAudioEngine::isEffectPlaying(unsigned id) const {
    int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel);
}

std::vector<float> MixerAudioEngine::decodedEffect(const std::string& path) {
    Mix_Chunk* chunk = loadChunk(path, "decodedEffect");
    Uint16 format = 0;
    if (!chunk || !Mix_QuerySpec(nullptr, &format, nullptr)) return {};
    std::vector<float> out;
    if (format == AUDIO_S16SYS) {
        const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
        out.reserve(chunk->alen / 2);
        for (Uint32 i = 0; i < chunk->alen / 2; ++i) out.push_back(static_cast<float>(pcm[i]) / 32768.f);
    } else if (format == AUDIO_F32SYS) {
        const auto* pcm = reinterpret_cast<const float*>(chunk->abuf);
        out.assign(pcm, pcm + chunk->alen / 4);
    } else {
        log("audio: decodedEffect: the device's sample format %#x is not read",
            static_cast<unsigned>(format));
    }
    return out;
}

int MixerAudioEngine::getRate() const {
    int rate = 0;
    return Mix_QuerySpec(&rate, nullptr, nullptr) ? rate : 0;
}

int MixerAudioEngine::getOutputChannels() const {
    int channels = 0;
    return Mix_QuerySpec(nullptr, nullptr, &channels) ? channels : 0;
}

void MixerAudioEngine::stopEffect(unsigned id) {
    // A channel that finished may already carry a newer effect; that one has
    // its own id, so this never cuts off a sound it did not start.
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
    voices_.forget(id);
}

void MixerAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
    voices_.forgetAll();
}

void MixerAudioEngine::preloadEffect(const std::string& path) {
    loadChunk(path, "preloadEffect");
}

void MixerAudioEngine::unloadEffect(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    auto it = chunks_.find(full);
    if (it == chunks_.end()) return;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].chunk != it->second) continue;
        if (Mix_GetChunk(static_cast<int>(i)) == it->second) Mix_HaltChannel(static_cast<int>(i));
        channels_[i].chunk = nullptr;
        voices_.forget(channels_[i].id);
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void MixerAudioEngine::applyChannelVolume(int channel) {
    Mix_Volume(channel, toMixerVolume(effectsVolume_ * channels_[static_cast<std::size_t>(channel)].gain));
}

void MixerAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampTo(volume, 0.f, 1.f, effectsVolume_, "effects volume");
    for (std::size_t i = 0; i < channels_.size(); ++i) applyChannelVolume(static_cast<int>(i));
}

}  // namespace quill
