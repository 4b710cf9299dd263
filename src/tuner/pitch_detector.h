#pragma once
// The McLeod pitch method over a window of samples: the normalised square difference of the
// window (less its mean), its key maxima, and the first key maximum nearly as high as the
// highest one, refined by a parabola. No volume threshold of its own. All working buffers are allocated
// when the detector is made, so detecting allocates nothing. One thread at a time.

#include "audio/graph/real_fft.h"

#include <complex>
#include <span>
#include <vector>

struct PitchEstimate {
    double hz = 0;      // 0 when the window has no pitch
    double clarity = 0; // 0..1: how periodic the window is at that pitch
    // When the period taken is twice as long as a clear key maximum (0.8 or more) that the
    // threshold passed over, or that the octave check set aside for a clearer one: the
    // clarity of that shorter period. 0 otherwise.
    double shorterClarity = 0;
};

class PitchDetector {
public:
    // `windowSize` samples per detection (even, >= 4).
    explicit PitchDetector(int windowSize = 4096);

    int windowSize() const { return size_; }

    // The pitch of the first windowSize() samples of `window` (zeros where it is shorter).
    PitchEstimate detect(std::span<const float> window, double sampleRate);

    // The normalised square difference of the last detection, one value per lag.
    std::span<const double> differences() const { return differences_; }

private:
    void computeDifferences(std::span<const float> window);
    // The lags of the highest value of every positive lobe that closes inside the window.
    void findKeyMaxima();
    struct Choice {
        int lag;
        int setAside = -1; // the clear shorter lag passed over (see shorterClarity), -1 when none
    };
    // The key maximum the method settles on, with a period twice as long preferred when it
    // is clearer.
    Choice chooseKeyMaximum() const;

    int size_;
    RealFft fft_; // twice the window, so the autocorrelation does not wrap around
    std::vector<float> padded_;
    std::vector<std::complex<float>> spectrum_;
    std::vector<float> autocorrelation_;
    std::vector<double> differences_;
    std::vector<int> keyMaxima_;
};
