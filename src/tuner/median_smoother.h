#pragma once
// Steadies a stream of pitches: the median of the latest few, started afresh when the
// pitch jumps. Interface thread; allocates only when made.

#include <vector>

class MedianSmoother {
public:
    explicit MedianSmoother(int size = 5);

    // Adds a pitch in Hz and returns the median of those held: the middle one, or the upper
    // of the two middle ones for an even count. A jump of more than 80 cents from the last
    // pitch pushed empties the buffer first.
    double push(double hz);
    void reset() { buf_.clear(); }
    // The pitches held, oldest first.
    const std::vector<double>& values() const { return buf_; }

private:
    int size_;
    std::vector<double> buf_;
    std::vector<double> sorted_;
};
