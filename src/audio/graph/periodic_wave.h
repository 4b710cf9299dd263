#pragma once
// Band-limited wave tables for the oscillator's basic waveforms, built as the W3C text
// describes (and as browsers do): for every third of an octave, a table holding only the
// partials that stay below Nyquist at that pitch; a tone reads the two tables around its
// frequency and blends them. Tables are built on the interface thread and read-only after.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

enum class OscillatorType : std::uint8_t { sine, square, sawtooth, triangle };

class PeriodicWave {
public:
    PeriodicWave(OscillatorType type, double sampleRate);

    // The two tables for a fundamental frequency and the blend between them.
    struct Tables {
        const float* morePartials = nullptr;
        const float* fewerPartials = nullptr; // the same table when the ranges share one
        float fewerWeight = 0.0f;             // 0: only morePartials, 1: only fewerPartials
        // The pitches (in Hz, either sign) that read this same one table unblended, so that a
        // glide need not choose again while it stays among them; empty when blended.
        float steadyFrom = 0.0f;
        float steadyBelow = 0.0f;
        bool steadyAt(float frequency) const
        {
            const float magnitude = std::abs(frequency);
            return magnitude >= steadyFrom && magnitude < steadyBelow;
        }
    };
    // Every table is followed by its first samples again, this many: four samples can be
    // read in one go from any position.
    static constexpr int wrap = 3;
    Tables tablesFor(float frequency) const; // any thread

    int size() const { return size_; }
    // Table positions per second of tone per Hz (size / sampleRate).
    float rateScale() const { return rateScale_; }

private:
    int size_;
    int rangeCount_;
    float lowestFundamental_;
    float rateScale_;
    // The distinct tables, each of size_ samples followed by its first `wrap` again, so that a
    // read at any position finds the samples after it in line.
    std::vector<float> tables_;
    std::vector<std::size_t> rangeStart_; // where each range's table starts in tables_
    // For each range, the pitches over which its table is read alone (see Tables).
    std::vector<float> steadyFrom_;
    std::vector<float> steadyBelow_;
};

// The four basic waves of one sample rate.
class PeriodicWaveSet {
public:
    explicit PeriodicWaveSet(double sampleRate);
    // The set for a rate, built on first use and shared by every context of that rate for the
    // life of the program (building the tables takes milliseconds; they never change).
    // Any thread.
    static std::shared_ptr<const PeriodicWaveSet> forRate(double sampleRate);

    const PeriodicWave& wave(OscillatorType type) const { return waves_[static_cast<int>(type)]; }

private:
    std::array<PeriodicWave, 4> waves_;
};
