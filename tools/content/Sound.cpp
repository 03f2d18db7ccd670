/*
 * Builds audio by adding notes, noise and other sounds into two float buffers, then levels and
 * encodes the result. Generators extend the buffers when a sound runs past the end and add to what
 * is already there, so layers can come in any order. Sums may exceed 1 while composing; clamping
 * happens only on conversion to 16-bit, so levelling belongs after the last layer and before
 * writing. frames() reads the left channel alone, which holds because resize gives both channels
 * the same length.
 */
#include "Sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace content {

Sound::Sound(double seconds) {
    resize(seconds);
}

void Sound::resize(double seconds) {
    // Negative lengths become zero and fractions of a frame are dropped. Growing appends silence;
    // shrinking cuts the tail.
    std::size_t n = static_cast<std::size_t>(std::max(0.0, seconds) * kRate);
    left_.resize(n, 0.f);
    right_.resize(n, 0.f);
}

double midiToHz(double note) {
    // Twelve semitones double the frequency: note 81 gives 440 * 2^(12/12) = 880 Hz. Fractional
    // notes work too.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

namespace {
double envelope(double t, double length, double attack, double release) {
    // Testing the attack first means a zero attack skips the division. It also wins where attack
    // and release overlap in a short note.
    if (t < attack) return t / attack;
    if (t > length - release) return std::max(0.0, (length - t) / release);
    return 1.0;
}
double waveAt(Sound::Wave w, double phase) {
    // Keeps only the fraction of a cycle, so callers can let the phase grow without wrapping it.
    double p = phase - std::floor(phase);
    switch (w) {
        case Sound::Wave::Sine:
            return std::sin(2 * M_PI * p);
        case Sound::Wave::Triangle:
            return 4 * std::fabs(p - 0.5) - 1;
        case Sound::Wave::Square:
            // Square and saw peak at 0.6, while sine and triangle reach 1 for the same amp.
            return p < 0.5 ? 0.6 : -0.6;
        case Sound::Wave::Saw:
            return (2 * p - 1) * 0.6;
    }
    return 0;
}
}  // namespace

void Sound::tone(double start, double length, double f0, double f1, double amp, Wave wave, double attack,
                 double release, double pan) {
    if (start + length > seconds()) resize(start + length);
    // start must not be negative, since it is converted to an unsigned index.
    std::size_t s0 = static_cast<std::size_t>(start * kRate);
    std::size_t n = static_cast<std::size_t>(length * kRate);
    double phase = 0;
    // Equal-power panning: the squares of both gains add up to amp squared, so centre gives each
    // side about 0.707 of amp. A pan outside -1..1 would take the root of a negative number.
    double gl = amp * std::sqrt((1 - pan) / 2), gr = amp * std::sqrt((1 + pan) / 2);
    for (std::size_t i = 0; i < n && s0 + i < left_.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Exponential glide sounds natural for pitch.
        double f = f0 * std::pow(f1 / f0, t / length);
        // Phase is summed sample by sample so the wave stays continuous while f changes; f * t
        // would give the wrong pitch during a glide.
        phase += f / kRate;
        double v = waveAt(wave, phase) * envelope(t, length, attack, release);
        left_[s0 + i] += static_cast<float>(v * gl);
        right_[s0 + i] += static_cast<float>(v * gr);
    }
}

void Sound::noise(double start, double length, double amp, double cutoff, double attack, double release,
                  double pan) {
    if (start + length > seconds()) resize(start + length);
    std::size_t s0 = static_cast<std::size_t>(start * kRate);
    std::size_t n = static_cast<std::size_t>(length * kRate);
    // Smoothing factor of the low pass: a cutoff of 1000 Hz gives about 0.13, so y moves 13% of
    // the way to each new white sample. Higher cutoffs bring it closer to 1.
    double a = 1.0 - std::exp(-2 * M_PI * cutoff / kRate);
    double y = 0;
    double gl = amp * std::sqrt((1 - pan) / 2), gr = amp * std::sqrt((1 + pan) / 2);
    // The start time in milliseconds varies the seed, so bursts at different times differ: 0.5 s
    // gives 12845.
    unsigned seed = 12345u + static_cast<unsigned>(start * 1000);
    for (std::size_t i = 0; i < n && s0 + i < left_.size(); ++i) {
        seed = seed * 1103515245u + 12345u;  // our own generator: the same sound every build
        // Takes bits 9 to 24, because the lowest bits of such a generator repeat after very short
        // periods. The range 0..65535 maps to -1 up to just under 1.
        double white = ((seed >> 9) & 0xffff) / 32768.0 - 1.0;
        y += a * (white - y);
        double t = static_cast<double>(i) / kRate;
        double v = y * envelope(t, length, attack, release);
        left_[s0 + i] += static_cast<float>(v * gl);
        right_[s0 + i] += static_cast<float>(v * gr);
    }
}

void Sound::mix(const Sound& other, double start, double gain) {
    std::size_t s0 = static_cast<std::size_t>(start * kRate);
    // The tiny extra time stops resize from truncating to one frame too few after the division by
    // kRate. The loop below has no bounds check and needs every frame.
    if (s0 + other.frames() > frames()) resize(static_cast<double>(s0 + other.frames()) / kRate + 1e-9);
    for (std::size_t i = 0; i < other.frames(); ++i) {
        left_[s0 + i] += static_cast<float>(other.left_[i] * gain);
        right_[s0 + i] += static_cast<float>(other.right_[i] * gain);
    }
}

void Sound::normalize(double peak) {
    float m = 0;
    for (std::size_t i = 0; i < frames(); ++i) m = std::max({m, std::fabs(left_[i]), std::fabs(right_[i])});
    // Silence has no peak to scale by; this avoids dividing by zero.
    if (m <= 0) return;
    float g = static_cast<float>(peak / m);
    for (auto& v : left_) v *= g;
    for (auto& v : right_) v *= g;
}

double Sound::loudness() const {
    const std::size_t n = frames();
    if (n == 0) return 0.0;
    const std::size_t window = std::min(n, static_cast<std::size_t>(kLoudnessWindow * kRate));
    auto energy = [&](std::size_t i) {
        return static_cast<double>(left_[i]) * left_[i] + static_cast<double>(right_[i]) * right_[i];
    };
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i) sum += energy(i);
    double loudest = sum;
    for (std::size_t i = window; i < n; ++i) {
        // Slides the window by one frame, adding the newest energy and dropping the oldest, so the
        // cost stays linear in the length.
        sum += energy(i) - energy(i - window);
        loudest = std::max(loudest, sum);
    }
    // The 2 averages over both channels: a constant 0.5 in each gives 0.5 back.
    return std::sqrt(std::max(0.0, loudest) / (2.0 * static_cast<double>(window)));
}

void Sound::normalizeLoudness(double rms) {
    const double now = loudness();
    if (now <= 0) return;
    const auto g = static_cast<float>(rms / now);
    for (auto& v : left_) v *= g;
    for (auto& v : right_) v *= g;
}

namespace {
std::int16_t toPcm(float v) {
    // Clamping first keeps the product within 16 bits. Full scale maps to 32767 and -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
}
void put32(std::ofstream& o, std::uint32_t v) {
    o.write(reinterpret_cast<const char*>(&v), 4);
}
void put16(std::ofstream& o, std::uint16_t v) {
    o.write(reinterpret_cast<const char*>(&v), 2);
}
}  // namespace

bool Sound::writeWav(const std::filesystem::path& path) const {
    std::ofstream o(path, std::ios::binary);
    if (!o) return false;
    // Each frame takes 4 bytes, two channels of 2, so one second is 176400 bytes.
    std::uint32_t dataBytes = static_cast<std::uint32_t>(frames() * 4);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36.
    put32(o, 36 + dataBytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 2);
    put32(o, kRate);
    put32(o, kRate * 4);
    put16(o, 4);
    put16(o, 16);
    o.write("data", 4);
    put32(o, dataBytes);
    for (std::size_t i = 0; i < frames(); ++i) {
        put16(o, static_cast<std::uint16_t>(toPcm(left_[i])));
        put16(o, static_cast<std::uint16_t>(toPcm(right_[i])));
    }
    return static_cast<bool>(o);
}

bool Sound::writeMp3(const std::filesystem::path& path, int kbps) const {
    lame_t lame = lame_init();
    if (!lame) return false;
    lame_set_in_samplerate(lame, kRate);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 2);
    // The header frame records the encoder's delay and padding, so decoders
    // trim them: effects start at once and the music loops without a gap.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    std::vector<short> l(frames()), r(frames());
    for (std::size_t i = 0; i < frames(); ++i) {
        l[i] = toPcm(left_[i]);
        r[i] = toPcm(right_[i]);
    }
    // LAME's worst case is 1.25 bytes per sample plus 7200; the rest leaves room for the flush.
    std::vector<unsigned char> mp3(frames() * 5 / 4 + 7200 + 8192);
    int bytes = lame_encode_buffer(lame, l.data(), r.data(), static_cast<int>(frames()), mp3.data(),
                                   static_cast<int>(mp3.size()));
    // The flush appends behind the encoded bytes, so it is skipped when encoding returned a
    // negative code.
    int tail =
        bytes < 0 ? -1 : lame_encode_flush(lame, mp3.data() + bytes, static_cast<int>(mp3.size()) - bytes);
    std::vector<unsigned char> tag(2880);
    // Must come after the flush, when the totals are final, and before lame_close frees the
    // encoder.
    std::size_t tagBytes = tail < 0 ? 0 : lame_get_lametag_frame(lame, tag.data(), tag.size());
    lame_close(lame);
    if (bytes < 0 || tail < 0 || tagBytes == 0 || tagBytes > static_cast<std::size_t>(bytes)) return false;
    // The stream's first frame is the placeholder for that header.
    std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(tagBytes), mp3.begin());
    // The file is opened only once encoding has succeeded, so an encoder failure leaves an
    // existing file as it was.
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(mp3.data()), bytes + tail);
    return static_cast<bool>(o);
}

}  // namespace content
