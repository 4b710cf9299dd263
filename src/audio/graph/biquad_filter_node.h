#pragma once
// BiquadFilterNode: a second-order filter with the W3C coefficient formulas. For "lowpass"
// and "highpass" the Q is a resonance in decibels; for "bandpass" it is the linear Q.
// `frequency` (default 350 Hz) and `Q` (default 1) are a-rate: while either is automated the
// coefficients are computed for every frame.

#include "audio/graph/audio_node.h"
#include "audio/graph/audio_param.h"

#include <limits>
#include <optional>
#include <string_view>

enum class BiquadFilterType : std::uint8_t { lowpass, highpass, bandpass };

// The type named as in the W3C text ("lowpass", ...), or nothing for another name.
std::optional<BiquadFilterType> biquadFilterTypeFromName(std::string_view name);

// Normalised coefficients (a0 divided out) of one biquad.
struct BiquadCoefficients {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// How a block of eight frames comes out of a filter whose coefficients hold: every frame is a
// weighted sum of the block's inputs, the two inputs before it and the two outputs before it.
// The weights of frames 0 to 3 (early) and 4 to 7 (late) are kept as columns of four: one for
// each input from two frames before the block (early frames leave out the inputs after them),
// then one for the output just before the block and one for the output before that; the late
// frames, which carry into the next block, have the two again for what those leave over of the
// exact weights.
struct alignas(32) BiquadBlockResponse {
    static constexpr int frames = 8;
    static constexpr int lanes = 4;
    static constexpr int inputs = frames + 2;
    static constexpr int earlyInputs = lanes + 2;
    double early[earlyInputs + 2][lanes];
    double late[inputs + 4][lanes];
};

// The W3C coefficients for a cut-off or centre `frequency` in Hz and `q`. Any thread.
BiquadCoefficients biquadCoefficients(BiquadFilterType type, double frequency, double q, double sampleRate);

class BiquadFilterNode final : public AudioNode {
public:
    explicit BiquadFilterNode(AudioGraph& graph);

    BiquadFilterType type() const { return type_; } // interface thread
    void setType(BiquadFilterType type);            // interface thread
    AudioParam& frequency() { return frequency_; }  // interface thread
    AudioParam& Q() { return q_; }                  // interface thread

private:
    enum { typeMessage = 1 };

    void receive(const NodeMessage& message, const RenderQuantum& quantum) override;
    void process(const RenderQuantum& quantum) override;
    bool finished(const RenderQuantum& quantum) const override;

    void retiring() override;
    // Lets go of the shared response it reads, if any.
    void releaseSteady();

    BiquadFilterType type_ = BiquadFilterType::lowpass; // interface side

    // Render side, what every quantum reads first.
    BiquadFilterType renderType_ = BiquadFilterType::lowpass;
    bool quiet_ = true; // no input and the state has died away
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
    // The block response of the last quantum whose frequency and Q held (shared with filters
    // of the same settings, or ownSteady_ when the shared ones are all taken), and what it is
    // for.
    const BiquadBlockResponse* steady_ = nullptr;
    float steadyFrequency_ = std::numeric_limits<float>::quiet_NaN();
    float steadyQ_ = std::numeric_limits<float>::quiet_NaN();
    BiquadFilterType steadyType_ = BiquadFilterType::lowpass;
    // alpha over sin w0 for the last Q that held through a quantum whose frequency moved, and
    // what it is for.
    BiquadFilterType movingType_ = BiquadFilterType::lowpass;
    float movingQ_ = std::numeric_limits<float>::quiet_NaN();
    double movingAlphaPerSine_ = 0.0;

    AudioParam frequency_;
    AudioParam q_;
    BiquadBlockResponse ownSteady_{};
};
