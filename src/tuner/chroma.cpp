#include "tuner/chroma.h"

#include "tuner/peak_bins.h"
#include "tuner/pitch.h"

#include <cmath>
#include <limits>

Chroma chromaFromSpectrum(std::span<const float> decibels, double sampleRate, int transformSize, double a4, double low,
                          double high)
{
    Chroma chroma{};
    if (!(sampleRate > 0) || transformSize <= 0 || !(a4 > 0) || !std::isfinite(a4))
        return chroma;
    const double binWidth = sampleRate / transformSize;
    const BinRange bins = binRange(decibels.size(), binWidth, low, high);

    double top = -std::numeric_limits<double>::infinity();
    for (int k = bins.first; k <= bins.last; ++k) {
        if (decibels[k] > top)
            top = decibels[k];
    }
    if (!std::isfinite(top))
        return chroma;

    for (int k = bins.first; k <= bins.last; ++k) {
        const double level = decibels[k];
        // A bin equal to a neighbour still counts, so both bins of a flat top do.
        if (!(level >= top - 40) || level < decibels[k - 1] || level < decibels[k + 1])
            continue;
        const double hz = (k + peakOffset(decibels, k)) * binWidth;
        // Weighted as 10^(dB / 25) below the loudest: 0.16 for a peak 20 dB down, 0.025 at
        // 40 dB. As power (10^(dB / 10), 0.01 at 20 dB) a chord's third, which often sounds
        // 20 dB below its root, vanishes under the root's own overtones, and the chord is
        // named after its loudest note.
        const double weight = std::pow(10.0, (level - top) / 25); // 1 for the loudest
        chroma[pitchClass(roundedInt(hzToMidi(hz, a4)))] += hz >= 1000 ? 0.6 * weight : weight;
    }

    double sum = 0;
    for (double value : chroma)
        sum += value;
    if (sum > 0) {
        for (double& value : chroma)
            value /= sum;
    }
    return chroma;
}
