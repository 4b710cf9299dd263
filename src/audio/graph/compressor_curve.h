#pragma once
// The compressor's static curve, as the W3C text defines it: unity gain up to the threshold,
// a soft knee of `knee` dB that bends smoothly into the slope 1/ratio, and the make-up gain
// that goes with the curve. Any thread (render side in the compressor, directly in tests).

class CompressorCurve {
public:
    // Recomputes the curve for new parameters (dB, dB, ratio); cheap when nothing changed.
    void configure(double thresholdDb, double kneeDb, double ratio);

    // The curve's output level, linear, for a linear input level x >= 0.
    double output(double x) const;
    // The linear level below which the curve is the identity.
    double linearThreshold() const { return linearThreshold_; }
    // The gain that makes up for the curve at full scale.
    double makeupGain() const { return makeupGain_; }

private:
    double kneeCurve(double x, double k) const;
    double slopeAt(double x, double k) const;
    double kAtSlope(double desiredSlope) const;

    double thresholdDb_ = 1.0; // not a valid threshold: forces the first configure
    double kneeDb_ = -1.0;
    double ratio_ = -1.0;
    double linearThreshold_ = 0.0;
    double kneeThresholdDb_ = 0.0;
    double kneeThreshold_ = 0.0;
    double yKneeThresholdDb_ = 0.0;
    double slope_ = 1.0;
    double k_ = 1.0;
    double makeupGain_ = 1.0;
};
