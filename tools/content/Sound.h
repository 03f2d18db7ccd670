#pragma once

// Synthesized sound: a stereo float buffer at 44.1 kHz with the building
// blocks our effects and music are made of, written as 16-bit WAV or as MP3
// through LAME.

#include <filesystem>
#include <vector>

namespace content {

class Sound {
public:
    static constexpr int kRate = 44100;

    explicit Sound(double seconds = 0.0);
    double seconds() const { return static_cast<double>(left_.size()) / kRate; }
    std::size_t frames() const { return left_.size(); }
    void resize(double seconds);

    enum class Wave { Sine, Triangle, Square, Saw };
    // Adds a note from start for length seconds: frequency glides from f0 to
    // f1, amplitude follows an attack/decay envelope, pan in -1..1.
    void tone(double start, double length, double f0, double f1, double amp, Wave wave = Wave::Sine,
              double attack = 0.005, double release = 0.05, double pan = 0.0);
    // Filtered white noise (a one-pole low pass at cutoff Hz), for pops and whooshes.
    void noise(double start, double length, double amp, double cutoff, double attack = 0.002,
               double release = 0.1, double pan = 0.0);
    void mix(const Sound& other, double start, double gain = 1.0);
    // Scales so the loudest sample sits at peak (0..1).
    void normalize(double peak = 0.9);
    // How loud it sounds while it sounds: the RMS of both channels over its
    // loudest stretch of kLoudnessWindow seconds (all of it when shorter),
    // so a short effect and a long tune are measured alike and a silent
    // tail does not count.
    static constexpr double kLoudnessWindow = 0.2;
    double loudness() const;
    // Scales so loudness() is rms (0..1). Peaks follow wherever they land.
    void normalizeLoudness(double rms);

    bool writeWav(const std::filesystem::path& path) const;
    bool writeMp3(const std::filesystem::path& path, int kbps = 128) const;

    std::vector<float>& left() { return left_; }
    std::vector<float>& right() { return right_; }

private:
    std::vector<float> left_, right_;
};

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double midiToHz(double note);

}  // namespace content
