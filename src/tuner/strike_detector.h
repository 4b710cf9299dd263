#pragma once
// Hears drum strokes in a stream of levels and spectra, one pair per tick, and tells the
// pitch of each stroke once: the median of the strongest spectral peak over the ticks
// between 0.06 s and 0.3 s after the stroke. Interface thread.

#include <array>
#include <optional>
#include <span>
#include <vector>

class StrikeDetector {
public:
    StrikeDetector();

    // One tick: `level` 0..1, `now` in seconds on the audio clock, `decibels` the spectrum of
    // a `transformSize`-point analyser. Returns the pitch of a stroke whose collection has
    // just ended.
    std::optional<double> tick(double level, double now, std::span<const float> decibels, double sampleRate,
                               int transformSize);
    // A tick that looked for no stroke still tells its level and time, so that the next
    // stroke is measured against the input as it was.
    void remember(double level, double now);

private:
    // A stroke starts when the level leaps above the quietest of the ticks of the last
    // 0.17 s, so a stroke that swells over a few ticks is heard too.
    bool isOnset(double level, double now) const;

    struct HeardLevel {
        double at = -1e9; // seconds; long ago before any tick
        double level = 0;
    };
    std::array<HeardLevel, 8> recent_{}; // the latest ticks' levels, a ring
    std::size_t nextLevel_ = 0;
    double strikeAt_ = 0; // seconds; 0 until the first stroke
    std::vector<double> strikeBest_;
    std::vector<double> sorted_;
};
