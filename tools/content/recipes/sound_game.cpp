// The game's sounds: the background music loop and every effect, synthesized
// from tones and filtered noise so nothing recorded ships with the game.
//
// The shared Sound class gives us the buffer and the encoders; the voices
// below write into its samples directly because our instruments need what
// its linear envelopes cannot give: exponential decays (plucks and bells
// ring out instead of stopping), harmonics that fade at their own rates,
// vibrato, and noise shaped by proper filters.
//
// Everything is deterministic: noise comes from our own generator seeded per
// voice, so a rebuild writes the same files.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include "Recipe.h"
#include "Sound.h"

namespace {

using content::midiToHz;
using content::Sound;

constexpr double kRate = Sound::kRate;
constexpr double kTwoPi = 2.0 * M_PI;

// --- building blocks -------------------------------------------------------------

// Adds voice(t) for t in [0, length) at start seconds, placed in the stereo
// field with an equal-power pan (-1 left .. 1 right). The buffer grows as
// needed, so a ringing tail is never cut.
void render(Sound& s, double start, double length, double pan, const std::function<double(double)>& voice) {
    if (start + length > s.seconds()) s.resize(start + length + 0.01);
    const auto s0 = static_cast<std::size_t>(std::max(0.0, start) * kRate);
    const auto n = static_cast<std::size_t>(length * kRate);
    const double gl = std::sqrt((1 - pan) / 2), gr = std::sqrt((1 + pan) / 2);
    auto& l = s.left();
    auto& r = s.right();
    for (std::size_t i = 0; i < n && s0 + i < l.size(); ++i) {
        double v = voice(static_cast<double>(i) / kRate);
        l[s0 + i] += static_cast<float>(v * gl);
        r[s0 + i] += static_cast<float>(v * gr);
    }
}

// A soft start (so no voice clicks in) followed by an exponential decay.
double ring(double t, double attack, double tau) {
    double a = t < attack ? t / attack : 1.0;
    return a * std::exp(-t / tau);
}

// Fades a voice to nothing over the last `fade` seconds before `end`, so a
// voice cut at its length ends on silence.
double tailFade(double t, double end, double fade) {
    if (t <= end - fade) return 1.0;
    return std::max(0.0, (end - t) / fade);
}

// White noise in -1..1 from a small generator of our own.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// The usual second-order filter of the audio cookbook, for shaping noise into
// hats, claps and whooshes. Parameters may change per sample (a sweep).
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, double hz, double q) : kind_(kind) { tune(hz, q); }
    void tune(double hz, double q) {
        hz = std::clamp(hz, 20.0, kRate * 0.45);
        double w = kTwoPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind_) {
            case Kind::LowPass:
                b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
                break;
            case Kind::HighPass:
                b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
                break;
            case Kind::BandPass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
        }
        double a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
        a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
    }
    double operator()(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    Kind kind_;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Phase that follows a changing frequency: glides and vibrato stay smooth.
class Oscillator {
public:
    double sine(double hz) {
        phase_ += hz / kRate;
        phase_ -= std::floor(phase_);
        return std::sin(kTwoPi * phase_);
    }
    double phase() const { return phase_; }

private:
    double phase_ = 0;
};

// --- instruments -------------------------------------------------------------------

// A marimba-like mallet: a round fundamental and the bar's quick overtones,
// the ringing shorter for higher notes as on the real instrument.
void mallet(Sound& s, double start, double hz, double amp, double pan) {
    const double tau = std::clamp(0.42 * std::sqrt(440.0 / hz), 0.18, 0.6);
    render(s, start, tau * 6, pan, [=](double t) {
        double v = std::sin(kTwoPi * hz * t) * ring(t, 0.002, tau) +
                   0.28 * std::sin(kTwoPi * hz * 3.93 * t) * ring(t, 0.001, tau * 0.16) +
                   0.08 * std::sin(kTwoPi * hz * 9.2 * t) * ring(t, 0.0008, 0.012);
        return amp * v * tailFade(t, tau * 6, 0.05);
    });
}

// A soft ocarina-like lead that holds for the note's length, with a gentle
// vibrato that blooms after the attack.
void lead(Sound& s, double start, double length, double hz, double amp, double pan) {
    Oscillator o;
    const double release = 0.12;
    render(s, start, length + release, pan, [=](double t) mutable {
        double bloom = std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        double f = hz * (1 + 0.0045 * bloom * std::sin(kTwoPi * 5.5 * t));
        double x = o.sine(f);
        double p = kTwoPi * o.phase();
        double v = x + 0.18 * std::sin(2 * p) + 0.06 * std::sin(3 * p);
        double env = std::min(1.0, t / 0.025) * (0.8 + 0.2 * std::exp(-t / 0.2));
        if (t > length) env *= std::max(0.0, 1 - (t - length) / release);
        return amp * v * env;
    });
}

// A nylon-string pluck: harmonics that ring out, the high ones first, damped
// by the player's hand after `length`.
void pluck(Sound& s, double start, double length, double hz, double amp, double pan) {
    const double damp = 0.06;
    render(s, start, length + damp * 6, pan, [=](double t) {
        double v = 0;
        for (int k = 1; k <= 8; ++k) {
            double ak = std::sin(M_PI * k * 0.23) / std::pow(k, 1.1);
            v += ak * std::sin(kTwoPi * hz * k * t) * std::exp(-t * (1.5 + 1.8 * k));
        }
        double env = std::min(1.0, t / 0.0015);
        if (t > length) env *= std::exp(-(t - length) / damp);
        return amp * v * env * tailFade(t, length + damp * 6, 0.02);
    });
}

// A round plucked bass with enough second and third harmonic to be heard on
// a phone speaker, which cannot play the fundamental.
void bass(Sound& s, double start, double length, double hz, double amp) {
    const double release = 0.05;
    render(s, start, length + release, 0.0, [=](double t) {
        double p = kTwoPi * hz * t;
        double v = std::sin(p) + 0.5 * std::sin(2 * p) * std::exp(-t / 0.25) +
                   0.22 * std::sin(3 * p) * std::exp(-t / 0.12);
        double env = ring(t, 0.004, 0.55);
        if (t > length) env *= std::max(0.0, 1 - (t - length) / release);
        return amp * v * env;
    });
}

// A chime: the partials of a small bell, each ringing at its own rate.
void bell(Sound& s, double start, double hz, double amp, double pan, double tau = 0.6) {
    static const double ratio[] = {1.0, 2.0, 2.76, 5.4, 8.93};
    static const double level[] = {1.0, 0.45, 0.3, 0.16, 0.07};
    static const double decay[] = {1.0, 0.7, 0.45, 0.22, 0.1};
    render(s, start, tau * 4, pan, [=](double t) {
        double v = 0;
        for (int k = 0; k < 5; ++k)
            if (hz * ratio[k] < kRate * 0.45)
                v += level[k] * std::sin(kTwoPi * hz * ratio[k] * t) * ring(t, 0.002, tau * decay[k]);
        return amp * v * tailFade(t, tau * 4, 0.05);
    });
}

// A bubble: a sine whose pitch shoots up as it decays, the sound of a small
// bubble closing.
void bubble(Sound& s, double start, double f0, double f1, double glide, double tau, double amp, double pan) {
    Oscillator o;
    render(s, start, tau * 6, pan, [=](double t) mutable {
        double f = f0 * std::pow(f1 / f0, std::min(t, glide) / glide);
        return amp * o.sine(f) * ring(t, 0.0015, tau) * tailFade(t, tau * 6, 0.01);
    });
}

// Filtered noise with an envelope; filter and envelope may both move.
// A band-pass alone lets a hiss through far above its band; `darken`, when
// set, rolls everything off above that frequency as well.
void shapedNoise(Sound& s, double start, double length, double pan, std::uint32_t seed, Biquad filter,
                 const std::function<double(double)>& envelope,
                 const std::function<void(Biquad&, double)>& sweep = {}, double darken = 0.0) {
    Noise n(seed);
    Biquad soften(Biquad::Kind::LowPass, darken > 0 ? darken : 20000.0, 0.7);
    render(s, start, length, pan, [=](double t) mutable {
        if (sweep) sweep(filter, t);
        double v = filter(n.next());
        return (darken > 0 ? soften(v) : v) * envelope(t);
    });
}

// Brass-like tone: a harmonic series whose brightness follows `bright(t)`
// (how many harmonics speak), the way a player's breath opens the sound.
void brass(Sound& s, double start, double length, const std::function<double(double)>& pitch,
           const std::function<double(double)>& bright, double amp, double pan) {
    Oscillator o;
    const double release = 0.08;
    render(s, start, length + release, pan, [=](double t) mutable {
        o.sine(pitch(t));
        double p = kTwoPi * o.phase(), b = std::max(0.3, bright(t)), v = 0;
        for (int k = 1; k <= 12; ++k) v += std::exp(-(k - 1) / b) * std::sin(k * p) / std::sqrt(k);
        double env = std::min(1.0, t / 0.03);
        if (t > length) env *= std::max(0.0, 1 - (t - length) / release);
        return amp * v * env * 0.5;
    });
}

// A frequency-modulated zap: a buzz that sweeps and thins out, the
// electricity without the noise. The modulator sits on the carrier's own
// pitch, so the buzz is a clean harmonic series rather than a clang.
void zap(Sound& s, double start, double length, double f0, double f1, double index, double amp, double pan) {
    Oscillator carrier, modulator;
    render(s, start, length, pan, [=](double t) mutable {
        double f = f0 * std::pow(f1 / f0, t / length);
        double m = modulator.sine(f) * index * std::exp(-t / (length * 0.5));
        carrier.sine(f);
        double v = std::sin(kTwoPi * carrier.phase() + m);
        return amp * v * ring(t, 0.003, length * 0.45) * tailFade(t, length, 0.02);
    });
}

// --- drums -------------------------------------------------------------------------

void kick(Sound& s, double start, double amp) {
    Oscillator o;
    render(s, start, 0.4, 0.0, [=](double t) mutable {
        double f = 48 + 110 * std::exp(-t / 0.03);
        return amp * o.sine(f) * ring(t, 0.001, 0.11) * tailFade(t, 0.4, 0.05);
    });
}

void clap(Sound& s, double start, double amp, std::uint32_t seed) {
    shapedNoise(s, start, 0.3, 0.1, seed, Biquad(Biquad::Kind::BandPass, 1600, 0.9), [=](double t) {
        // A clap is a few quick slaps and a short room tail.
        double slaps = 0;
        for (int k = 0; k < 3; ++k) {
            double u = t - k * 0.009;
            if (u >= 0) slaps += std::exp(-u / 0.004);
        }
        return amp * (0.6 * slaps + 0.7 * std::exp(-t / 0.055)) * std::min(1.0, t / 0.001) *
               tailFade(t, 0.3, 0.05);
    });
}

void hat(Sound& s, double start, double amp, double tau, double pan, std::uint32_t seed) {
    shapedNoise(s, start, tau * 7, pan, seed, Biquad(Biquad::Kind::HighPass, 7500, 0.7),
                [=](double t) { return amp * ring(t, 0.0008, tau) * tailFade(t, tau * 7, 0.01); });
}

void shaker(Sound& s, double start, double amp, double pan, std::uint32_t seed) {
    shapedNoise(s, start, 0.12, pan, seed, Biquad(Biquad::Kind::BandPass, 6000, 1.4), [=](double t) {
        return amp * std::min(1.0, t / 0.008) * std::exp(-t / 0.025) * tailFade(t, 0.12, 0.02);
    });
}

void tom(Sound& s, double start, double hz, double amp, double pan) {
    Oscillator o;
    render(s, start, 0.5, pan, [=](double t) mutable {
        double f = hz * (1 + 0.45 * std::exp(-t / 0.03));
        return amp * o.sine(f) * ring(t, 0.001, 0.16) * tailFade(t, 0.5, 0.05);
    });
}

// --- checks and files ----------------------------------------------------------------

double peakOf(Sound& s) {
    double p = 0;
    for (float v : s.left()) p = std::max(p, static_cast<double>(std::fabs(v)));
    for (float v : s.right()) p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

// Our MP3s carry the encoder's delay and padding in their header frame, so a
// decoder that honours it (ours does) gives back exactly the samples we wrote:
// effects start on time and the music loop has no gap of silence at its seam.
// The shared writer leaves that frame blank, hence this one.
// Effects and music are mastered to this one loudness (Sound::loudness, the
// RMS of the loudest fifth of a second), so a single shot is heard as loud as
// the tune under it, and the two together leave room below full scale.
constexpr double kLoudness = 0.09;

// Masters an effect, checks it, and writes it in the format its name says.
bool finish(Sound& s, const content::Context& c, const std::string& name) {
    s.normalizeLoudness(kLoudness);
    // Every effect must end on silence: a cut-off tail clicks.
    const std::size_t n = s.frames();
    double lastPeak = 0;
    for (std::size_t i = n > 64 ? n - 64 : 0; i < n; ++i)
        lastPeak = std::max({lastPeak, static_cast<double>(std::fabs(s.left()[i])),
                             static_cast<double>(std::fabs(s.right()[i]))});
    if (peakOf(s) > 0.95 || lastPeak > 0.01) {
        std::fprintf(stderr, "contentgen: %s: peak %.3f, last samples %.3f\n", name.c_str(), peakOf(s),
                     lastPeak);
        return false;
    }
    std::filesystem::path out = c.out(name);
    return out.extension() == ".wav" ? s.writeWav(out) : s.writeMp3(out);
}

// --- the music -----------------------------------------------------------------------

// A bouncy tune in C major, two passes of sixteen bars: the first sparse, the
// second with a whistle over the tune, a shaker and a drum fill that leads
// back to the top. Everything that rings past the end is folded onto the
// start, and the echo runs round the loop, so the last sample flows into the
// first exactly as any two neighbouring samples do.
constexpr double kBpm = 124.0;
constexpr double kBeat = 60.0 / kBpm;
constexpr int kBarsPerPass = 16;
constexpr int kPasses = 2;

struct Note {
    double beat, length;
    int midi;
};

// The tune, by bar (beats within the bar).
const std::vector<std::vector<Note>>& melody() {
    static const std::vector<std::vector<Note>> m = {
        {{0, .5, 67}, {.5, .5, 72}, {1, 1, 76}, {2, .5, 74}, {2.5, .5, 72}, {3, 1, 76}},
        {{0, 1.5, 74}, {1.5, .5, 71}, {2, 1, 67}, {3, 1, 71}},
        {{0, .5, 72}, {.5, .5, 76}, {1, 1, 81}, {2, .5, 79}, {2.5, .5, 76}, {3, 1, 72}},
        {{0, 1.5, 77}, {1.5, .5, 76}, {2, 1, 72}, {3, 1, 69}},
        {{0, .5, 67}, {.5, .5, 72}, {1, 1, 76}, {2, .5, 79}, {2.5, .5, 76}, {3, 1, 79}},
        {{0, .5, 77}, {.5, .5, 76}, {1, 1, 74}, {2, .5, 71}, {2.5, .5, 74}, {3, 1, 79}},
        {{0, 1, 81}, {1, 1, 77}, {2, 1, 79}, {3, .5, 77}, {3.5, .5, 74}},
        {{0, .5, 76}, {.5, .5, 74}, {1, 2, 72}},
        {{0, 1, 81}, {1, .5, 79}, {1.5, .5, 77}, {2, 1, 81}, {3, 1, 84}},
        {{0, 1.5, 83}, {1.5, .5, 81}, {2, 1, 79}, {3, 1, 74}},
        {{0, .5, 76}, {.5, .5, 79}, {1, 1, 83}, {2, .5, 81}, {2.5, .5, 79}, {3, 1, 76}},
        {{0, 1.5, 81}, {1.5, .5, 79}, {2, 1, 76}, {3, 1, 72}},
        {{0, .5, 77}, {.5, .5, 81}, {1, 1, 84}, {2, .5, 81}, {2.5, .5, 77}, {3, 1, 81}},
        {{0, 1, 79}, {1, .5, 83}, {1.5, .5, 86}, {2, 2, 83}},
        {{0, 1, 84}, {1, 1, 79}, {2, 1, 81}, {3, 1, 76}},
        {{0, 1, 77}, {1, 1, 74}, {2, .5, 79}, {2.5, .5, 77}, {3, .5, 76}, {3.5, .5, 74}},
    };
    return m;
}

struct Chord {
    int bass;                  // root, MIDI
    std::array<int, 3> voice;  // close voicing around middle C
};
const Chord kC{48, {60, 64, 67}}, kG{43, {59, 62, 67}}, kAm{45, {60, 64, 69}}, kF{41, {60, 65, 69}},
    kEm{40, {59, 64, 67}}, kDm{38, {62, 65, 69}};

// Two chords per bar; a bar with one chord repeats it.
const std::vector<std::array<Chord, 2>>& harmony() {
    static const std::vector<std::array<Chord, 2>> h = {
        {kC, kC}, {kG, kG}, {kAm, kAm}, {kF, kF},   {kC, kC}, {kG, kG}, {kF, kG},  {kC, kC},
        {kF, kF}, {kG, kG}, {kEm, kEm}, {kAm, kAm}, {kF, kF}, {kG, kG}, {kC, kAm}, {kDm, kG},
    };
    return h;
}

// A feedback echo that runs round the loop: after a few turns every sample
// holds the echoes of the end of the loop too, so the seam carries them.
void loopEcho(std::vector<float>& x, std::size_t delay, double feedback, double wet) {
    const std::size_t n = x.size();
    if (n == 0 || delay >= n) return;
    std::vector<float> dry = x, y = x;
    for (int turn = 0; turn < 6; ++turn)
        for (std::size_t i = 0; i < n; ++i)
            y[i] = dry[i] + static_cast<float>(feedback * y[(i + n - delay) % n]);
    for (std::size_t i = 0; i < n; ++i) x[i] = dry[i] + static_cast<float>(wet * (y[i] - dry[i]));
}

// Folds everything past `frames` back onto the start and cuts the buffer there.
void foldLoop(Sound& s, std::size_t frames) {
    for (auto* ch : {&s.left(), &s.right()}) {
        ch->resize(std::max(ch->size(), frames), 0.f);
        for (std::size_t i = frames; i < ch->size(); ++i) (*ch)[i % frames] += (*ch)[i];
        ch->resize(frames);
    }
}

Sound backgroundMusic() {
    const int bars = kBarsPerPass * kPasses;
    const double barLength = 4 * kBeat;
    const auto frames = static_cast<std::size_t>(std::lround(bars * barLength * kRate));
    Sound band(bars * barLength + 2.0), tune(bars * barLength + 2.0);
    std::uint32_t seed = 1;

    for (int bar = 0; bar < bars; ++bar) {
        const int pass = bar / kBarsPerPass, inPass = bar % kBarsPerPass;
        const double t0 = bar * barLength;
        const auto& chords = harmony()[static_cast<std::size_t>(inPass)];
        const bool split = chords[0].bass != chords[1].bass;

        // The tune: mallet and ocarina together; in the second pass a whistle
        // an octave up joins for the second half, like a bird singing along.
        for (const Note& n : melody()[static_cast<std::size_t>(inPass)]) {
            double t = t0 + n.beat * kBeat, hz = midiToHz(n.midi);
            mallet(tune, t, hz, 0.22, -0.15);
            lead(tune, t, n.length * kBeat * 0.92, hz, 0.16, -0.1);
            if (pass == 1 && inPass >= 8) lead(tune, t, n.length * kBeat * 0.85, hz * 2, 0.045, 0.35);
        }

        // Bass: root, a bounce, the fifth; with two chords, each gets its half.
        auto bassNote = [&](double beat, double len, int midi) {
            bass(band, t0 + beat * kBeat, len * kBeat, midiToHz(midi), 0.3);
        };
        if (!split) {
            int r = chords[0].bass;
            bassNote(0, 0.9, r);
            bassNote(1.5, 0.4, r);
            bassNote(2, 0.9, r + 7);
            bassNote(3, 0.4, r + 12);
            bassNote(3.5, 0.4, r + 7);
        } else {
            for (int half = 0; half < 2; ++half) {
                int r = chords[static_cast<std::size_t>(half)].bass;
                bassNote(half * 2, 0.9, r);
                bassNote(half * 2 + 1, 0.4, r + 12);
                bassNote(half * 2 + 1.5, 0.4, r + 7);
            }
        }

        // Strummed chords on a skipping rhythm, the notes a few milliseconds
        // apart like a real strum, alternating down and up.
        const double strums[][2] = {{0, 1.0}, {1.5, 0.45}, {2.5, 0.45}, {3, 0.8}};
        int k = 0;
        for (const auto& st : strums) {
            const Chord& ch = chords[st[0] < 2 ? 0 : 1];
            bool down = k++ % 2 == 0;
            for (int v = 0; v < 3; ++v) {
                int idx = down ? v : 2 - v;
                pluck(band, t0 + st[0] * kBeat + v * 0.012, st[1] * kBeat,
                      midiToHz(ch.voice[static_cast<std::size_t>(idx)]), (down ? 0.085 : 0.06), 0.3);
            }
        }

        // Drums: a soft kick on one and three, claps on two and four, hats
        // on the eighths with the off-beats a little louder.
        const bool fill = inPass == kBarsPerPass - 1 && pass == kPasses - 1;
        kick(band, t0, 0.5);
        kick(band, t0 + 2 * kBeat, 0.45);
        if (pass == 1 && inPass % 4 == 3) kick(band, t0 + 2.5 * kBeat, 0.3);
        if (inPass >= 1 || pass == 1) clap(band, t0 + kBeat, 0.16, seed++);
        if (!fill) clap(band, t0 + 3 * kBeat, 0.16, seed++);
        for (int e = 0; e < 8; ++e) {
            if (fill && e >= 6) break;
            bool off = e % 2 == 1;
            hat(band, t0 + e * kBeat / 2, off ? 0.07 : 0.045, off ? 0.035 : 0.02, 0.25, seed++);
        }
        if (pass == 1 && !fill)
            for (int q = 0; q < 16; ++q)
                if (q % 2 == 1)
                    shaker(band, t0 + q * kBeat / 4, 0.05 + (q % 4 == 3 ? 0.02 : 0.0), -0.35, seed++);
        if (fill) {
            // Four toms falling into the top of the loop.
            const double toms[] = {220, 185, 150, 120};
            for (int i = 0; i < 4; ++i) tom(band, t0 + (3 + i * 0.25) * kBeat, toms[i], 0.28, 0.3 - i * 0.2);
        }
    }

    foldLoop(band, frames);
    foldLoop(tune, frames);
    // A dotted-eighth echo on the tune, bouncing right of where it sings.
    const auto delay = static_cast<std::size_t>(std::lround(0.75 * kBeat * kRate));
    loopEcho(tune.left(), delay, 0.32, 0.22);
    loopEcho(tune.right(), delay + 331, 0.32, 0.3);
    band.mix(tune, 0.0);
    foldLoop(band, frames);
    band.normalizeLoudness(kLoudness);
    return band;
}

// The jump from the last sample to the first, against the steps between
// neighbouring samples inside the loop: a seam must look like any other step.
bool loopIsSeamless(Sound& s) {
    for (auto* ch : {&s.left(), &s.right()}) {
        const auto& x = *ch;
        std::vector<float> steps;
        for (std::size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
        std::nth_element(steps.begin(),
                         steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000), steps.end());
        float p999 = steps[steps.size() * 999 / 1000];
        if (std::fabs(x.front() - x.back()) > p999) return false;
    }
    return true;
}

// --- the effects ---------------------------------------------------------------------

// A ball bursts: two bubbles closing and a soft click, with a glint on top.
Sound ballBlast() {
    Sound s(0.3);
    bubble(s, 0.0, 380, 1150, 0.05, 0.035, 0.9, -0.05);
    bubble(s, 0.022, 640, 1700, 0.04, 0.025, 0.45, 0.15);
    shapedNoise(s, 0.0, 0.03, 0.0, 7, Biquad(Biquad::Kind::LowPass, 3200, 0.7),
                [](double t) { return 0.35 * ring(t, 0.0005, 0.004) * tailFade(t, 0.03, 0.005); });
    bell(s, 0.035, 2637, 0.06, 0.2, 0.05);
    return s;
}

// The flying ball lands on the board: a soft wooden knock and a little plink.
Sound ballHit() {
    Sound s(0.22);
    Oscillator o;
    render(s, 0.0, 0.2, 0.0, [&](double t) {
        double f = 180 + 90 * std::exp(-t / 0.01);
        return 0.6 * o.sine(f) * ring(t, 0.001, 0.028) * tailFade(t, 0.2, 0.02);
    });
    render(s, 0.0, 0.2, 0.0, [](double t) {
        return (0.45 * std::sin(kTwoPi * 1250 * t) * ring(t, 0.001, 0.045) +
                0.14 * std::sin(kTwoPi * 3450 * t) * ring(t, 0.0008, 0.012)) *
               tailFade(t, 0.2, 0.02);
    });
    shapedNoise(s, 0.0, 0.02, 0.0, 11, Biquad(Biquad::Kind::LowPass, 2000, 0.7),
                [](double t) { return 0.25 * ring(t, 0.0005, 0.003) * tailFade(t, 0.02, 0.005); });
    return s;
}

// The level is lost: a muted trombone sighing down four steps, the last one
// wobbling out. Sad, but not a punishment.
Sound failSigh() {
    Sound s(3.3);
    const int steps[] = {65, 64, 63, 62};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const double start = i * 0.5, length = last ? 1.6 : 0.42, hz = midiToHz(steps[i]);
        brass(
            s, start, length,
            [=](double t) {
                double scoop = 1 + 0.02 * std::exp(-t / 0.05);  // each note slides in from a little sharp
                double wobble = last ? 0.012 * std::min(1.0, t / 0.5) * std::sin(kTwoPi * 5.2 * t) : 0.0;
                double droop = last ? std::pow(2.0, -0.6 * std::max(0.0, t - 0.9) / 12.0) : 1.0;
                return hz * scoop * (1 + wobble) * droop;
            },
            [=](double t) {
                // The mute opens and closes: "wah".
                double open = std::sin(M_PI * std::clamp(t / std::min(length, 0.4), 0.0, 1.0));
                return 1.2 + 2.6 * open * (last ? std::exp(-t / 1.2) : 1.0);
            },
            last ? 0.5 : 0.45, -0.05);
    }
    // Fade the whole sigh out over its last half second.
    auto& l = s.left();
    auto& r = s.right();
    const std::size_t n = l.size(), fade = static_cast<std::size_t>(0.9 * kRate);
    for (std::size_t i = n - fade; i < n; ++i) {
        float g = static_cast<float>(n - i) / static_cast<float>(fade);
        l[i] *= g * g;
        r[i] *= g * g;
    }
    return s;
}

// A combo: a quick rising arpeggio of chimes with a sparkle on top.
Sound greatChime() {
    Sound s(1.4);
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) bell(s, i * 0.07, midiToHz(notes[i]), 0.3, -0.3 + 0.2 * i, 0.5);
    const int sparkle[] = {100, 103, 105, 108, 103, 107};
    for (int i = 0; i < 6; ++i)
        bell(s, 0.25 + i * 0.045, midiToHz(sparkle[i]), 0.07, (i % 2 ? 0.5 : -0.5), 0.12);
    return s;
}

// Sparkles for the zaps: tiny high chimes on a pentatonic scale, so a shower
// of them is always in tune with itself.
void sparkles(Sound& s, double from, double to, int count, double amp, std::uint32_t seed, bool falling) {
    static const int scale[] = {0, 2, 4, 7, 9};
    Noise n(seed);
    for (int i = 0; i < count; ++i) {
        double u = static_cast<double>(i) / std::max(1, count - 1);
        int step = falling ? count - 1 - i : i;
        int midi = 96 + 12 * (step / 5 % 2) + scale[step % 5];
        double t = from + (to - from) * u + 0.01 * n.next();
        bell(s, std::max(0.0, t), midiToHz(midi), amp * (1 - 0.4 * u), 0.6 * n.next(), 0.09);
    }
}

// A short zap: a buzz swooping down and a shower of sparkles.
Sound lightningShort() {
    Sound s(0.75);
    zap(s, 0.0, 0.28, 1900, 340, 1.3, 0.5, 0.0);
    zap(s, 0.03, 0.22, 2500, 620, 0.9, 0.2, 0.3);
    sparkles(s, 0.06, 0.45, 8, 0.16, 21, true);
    return s;
}

// The same-colour ball strikes: a zap up and down, then sparkles running
// down the scale while every ball of the colour goes.
Sound lightningLong() {
    Sound s(1.1);
    zap(s, 0.0, 0.16, 300, 2100, 1.4, 0.45, -0.2);
    zap(s, 0.14, 0.35, 2100, 320, 1.3, 0.5, 0.2);
    sparkles(s, 0.18, 0.75, 12, 0.16, 33, true);
    return s;
}

// A shot leaves the slingshot (and every bonus ball after a win): a light pop
// and a whoosh that rises as it flies away. Short, since bonus balls fire
// thirty milliseconds apart.
Sound shotWhoosh() {
    Sound s(0.3);
    bubble(s, 0.0, 520, 1100, 0.03, 0.018, 0.5, 0.0);
    shapedNoise(
        s, 0.01, 0.24, 0.0, 5, Biquad(Biquad::Kind::BandPass, 600, 1.6),
        [](double t) {
            double u = t / 0.24;
            return 1.3 * std::sin(M_PI * std::pow(u, 0.6)) * std::sin(M_PI * std::pow(u, 0.6)) *
                   tailFade(t, 0.24, 0.01);
        },
        [](Biquad& f, double t) { f.tune(500 * std::pow(4.0, t / 0.24), 1.6); }, 3500);
    return s;
}

// A won level: a bright call of three quick notes, a held note, and a full
// chord with a glittering run of chimes.
Sound winFanfare() {
    Sound s(2.4);
    struct Call {
        double start, length;
        int midi;
    };
    const Call calls[] = {
        {0.0, 0.11, 67}, {0.13, 0.11, 72}, {0.26, 0.11, 76}, {0.39, 0.42, 79}, {0.86, 0.12, 76}};
    auto brightCurve = [](double t) { return 1.5 + 3.0 * std::min(1.0, t / 0.05) * std::exp(-t / 0.5); };
    for (const Call& c : calls) {
        double hz = midiToHz(c.midi);
        brass(
            s, c.start, c.length, [=](double) { return hz; }, brightCurve, 0.32, -0.1);
        mallet(s, c.start, hz * 2, 0.12, 0.2);
    }
    const int chord[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        double hz = midiToHz(chord[i]);
        brass(
            s, 1.02, 0.95,
            [=](double t) { return hz * (1 + 0.004 * std::min(1.0, t / 0.4) * std::sin(kTwoPi * 5 * t)); },
            brightCurve, 0.2, -0.3 + 0.2 * i);
    }
    const int run[] = {84, 86, 88, 91, 93, 96, 98, 100};
    for (int i = 0; i < 8; ++i) bell(s, 1.02 + i * 0.05, midiToHz(run[i]), 0.1, i % 2 ? 0.4 : -0.4, 0.3);
    bell(s, 1.45, midiToHz(96), 0.12, 0.0, 0.5);
    return s;
}

// A life is spent to start a level: a soft two-note "bloop" downwards and a
// faint air as the heart flies off.
Sound consumeLife() {
    Sound s(0.8);
    const double notes[][3] = {{0.0, 76, 0.12}, {0.11, 72, 0.28}};
    for (const auto& n : notes) {
        double hz = midiToHz(n[1]), len = n[2];
        render(s, n[0], len + 0.3, 0.0, [=](double t) {
            double v = std::sin(kTwoPi * hz * t) + 0.25 * std::sin(kTwoPi * 2 * hz * t) * std::exp(-t / 0.08);
            return 0.4 * v * ring(t, 0.006, 0.16) * tailFade(t, len + 0.3, 0.05);
        });
    }
    shapedNoise(
        s, 0.05, 0.5, 0.0, 9, Biquad(Biquad::Kind::BandPass, 900, 1.2),
        [](double t) { return 0.12 * std::sin(M_PI * t / 0.5); },
        [](Biquad& f, double t) { f.tune(900 + 1800 * t, 1.2); }, 4000);
    return s;
}

}  // namespace

CONTENT_RECIPE("sound-music", ({}), ({"sound/mainBG.mp3"}), [](const content::Context& c) {
    Sound music = backgroundMusic();
    if (music.seconds() < 30.0 || peakOf(music) > 0.9 || !loopIsSeamless(music)) {
        std::fprintf(stderr, "contentgen: sound/mainBG.mp3: %.1f s, peak %.3f, seamless %d\n",
                     music.seconds(), peakOf(music), loopIsSeamless(music) ? 1 : 0);
        return false;
    }
    return music.writeMp3(c.out("sound/mainBG.mp3"));
});

CONTENT_RECIPE("sound-effects", ({}),
               ({"sound/ballblast.mp3", "sound/ballhit.mp3", "sound/fail.mp3", "sound/great.mp3",
                 "sound/lighting_short.mp3", "sound/sfx_lightning.wav", "sound/shit.wav", "sound/success.mp3",
                 "sound/ConsumeLife.mp3"}),
               [](const content::Context& c) {
                   struct Effect {
                       const char* name;
                       Sound (*make)();
                   };
                   const Effect effects[] = {
                       {"sound/ballblast.mp3", ballBlast},
                       {"sound/ballhit.mp3", ballHit},
                       {"sound/fail.mp3", failSigh},
                       {"sound/great.mp3", greatChime},
                       {"sound/lighting_short.mp3", lightningShort},
                       {"sound/sfx_lightning.wav", lightningLong},
                       {"sound/shit.wav", shotWhoosh},
                       {"sound/success.mp3", winFanfare},
                       {"sound/ConsumeLife.mp3", consumeLife},
                   };
                   bool ok = true;
                   for (const Effect& e : effects) {
                       Sound s = e.make();
                       ok = finish(s, c, e.name) && ok;
                   }
                   return ok;
               });
