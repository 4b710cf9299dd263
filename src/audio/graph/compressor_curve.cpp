#include "audio/graph/compressor_curve.h"

#include <algorithm>
#include <cmath>

namespace {

double decibelsToLinear(double db)
{
    return std::pow(10.0, db / 20.0);
}

double linearToDecibels(double x)
{
    return x > 0.0 ? 20.0 * std::log10(x) : -1000.0;
}

} // namespace

// The knee: from the threshold on, x bends away from the identity as
// threshold + (1 - e^(-k (x - threshold))) / k, which leaves it with slope 1 and turns it
// towards the slope 1/ratio at the end of the knee; k is chosen so that it arrives exactly.
double CompressorCurve::kneeCurve(double x, double k) const
{
    if (x < linearThreshold_)
        return x;
    return linearThreshold_ + (1.0 - std::exp(-k * (x - linearThreshold_))) / k;
}

// The curve's slope in dB per dB at linear level x.
double CompressorCurve::slopeAt(double x, double k) const
{
    if (x < linearThreshold_)
        return 1.0;
    const double x2 = x * 1.001;
    const double xDb = linearToDecibels(x);
    const double x2Db = linearToDecibels(x2);
    const double yDb = linearToDecibels(kneeCurve(x, k));
    const double y2Db = linearToDecibels(kneeCurve(x2, k));
    return (y2Db - yDb) / (x2Db - xDb);
}

double CompressorCurve::kAtSlope(double desiredSlope) const
{
    const double xDb = thresholdDb_ + kneeDb_;
    const double x = decibelsToLinear(xDb);
    // Bisection on a log scale: the slope at the knee's end falls as k grows.
    double minK = 0.1;
    double maxK = 10000.0;
    double k = 5.0;
    for (int i = 0; i < 30; ++i) {
        const double slope = slopeAt(x, k);
        if (slope < desiredSlope)
            maxK = k;
        else
            minK = k;
        k = std::sqrt(minK * maxK);
    }
    return k;
}

void CompressorCurve::configure(double thresholdDb, double kneeDb, double ratio)
{
    if (thresholdDb == thresholdDb_ && kneeDb == kneeDb_ && ratio == ratio_)
        return;
    thresholdDb_ = thresholdDb;
    kneeDb_ = kneeDb;
    ratio_ = ratio;
    linearThreshold_ = decibelsToLinear(thresholdDb);
    slope_ = 1.0 / ratio;
    kneeThresholdDb_ = thresholdDb + kneeDb;
    kneeThreshold_ = decibelsToLinear(kneeThresholdDb_);
    if (kneeDb > 0.0 && ratio > 1.0) {
        k_ = kAtSlope(slope_);
        yKneeThresholdDb_ = linearToDecibels(kneeCurve(kneeThreshold_, k_));
    } else {
        k_ = 0.0; // a hard knee
        yKneeThresholdDb_ = kneeThresholdDb_;
    }
    makeupGain_ = std::pow(1.0 / output(1.0), 0.6);
}

double CompressorCurve::output(double x) const
{
    if (x < linearThreshold_)
        return x;
    if (k_ > 0.0 && x < kneeThreshold_)
        return kneeCurve(x, k_);
    // Above the knee: straight in dB with slope 1/ratio.
    const double xDb = linearToDecibels(x);
    return decibelsToLinear(yKneeThresholdDb_ + slope_ * (xDb - kneeThresholdDb_));
}
