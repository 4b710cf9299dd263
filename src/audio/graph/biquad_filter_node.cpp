#include "audio/graph/biquad_filter_node.h"

#include "audio/graph/audio_graph.h"
#include "audio/graph/lanes.h"
#include "audio/graph/shared_block_responses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

constexpr int frames = RenderQuantum::frames;

// The signed Taylor coefficients (-1)^k / (firstPower + 2k)! of sine (first power 1) or
// cosine (first power 0).
template <std::size_t count>
constexpr std::array<double, count> taylorTerms(int firstPower)
{
    std::array<double, count> terms{};
    double term = 1.0;
    for (std::size_t k = 0; k < count; ++k) {
        terms[k] = term;
        const int power = firstPower + 2 * static_cast<int>(k);
        term = -term / ((power + 1) * (power + 2));
    }
    return terms;
}

// On [0, π/2] the series to x^19 and x^20 agree with the sine to 5e-16 of its value and with
// the cosine to 3e-16 (the terms left out are smaller still). Unlike std::sin and std::cos
// they are plain arithmetic, so a loop over a quantum vectorises.
constexpr auto sineTerms = taylorTerms<10>(1);
constexpr auto cosineTerms = taylorTerms<11>(0);

// The polynomial in x² as its even and odd terms, each a polynomial in x⁴ by Horner's rule.
// The two do not wait on each other, so a frame's sum waits on about half as many steps as by
// Horner's rule in x², and more frames are in flight at once.
template <std::size_t count>
double polynomial(const std::array<double, count>& terms, double xx)
{
    static_assert(count >= 2);
    const double x4 = xx * xx;
    auto horner = [&](std::size_t last) {
        double sum = terms[last];
        for (std::size_t k = last; k >= 2; k -= 2)
            sum = sum * x4 + terms[k - 2];
        return sum;
    };
    const std::size_t lastEven = (count - 1) / 2 * 2;
    const std::size_t lastOdd = count / 2 * 2 - 1;
    return horner(lastEven) + xx * horner(lastOdd);
}

// The W3C alpha over sin w0, that is 1 / 2Q with Q linear: "lowpass" and "highpass" give
// their Q in decibels.
double alphaPerSine(BiquadFilterType type, double q)
{
    return 0.5 / (type == BiquadFilterType::bandpass ? q : std::pow(10.0, q / 20.0));
}

// Where the formulas degenerate (the frequency at 0 or at Nyquist, a bandpass Q of 0 or
// less), their limits. `normalised` is the frequency over Nyquist.
std::optional<BiquadCoefficients> limitCoefficients(BiquadFilterType type, double normalised, double q)
{
    constexpr BiquadCoefficients passThrough{1.0, 0.0, 0.0, 0.0, 0.0};
    constexpr BiquadCoefficients silence{0.0, 0.0, 0.0, 0.0, 0.0};
    if (type == BiquadFilterType::lowpass) {
        if (normalised >= 1.0)
            return passThrough;
        if (normalised <= 0.0)
            return silence;
    } else if (type == BiquadFilterType::highpass) {
        if (normalised >= 1.0)
            return silence;
        if (normalised <= 0.0)
            return passThrough;
    } else {
        if (normalised <= 0.0 || normalised >= 1.0)
            return silence;
        if (q <= 0.0)
            return passThrough;
    }
    return std::nullopt;
}

// A type's b1 and b2 as multiples of b0.
struct Numerator {
    double b1PerB0 = 0.0, b2PerB0 = 0.0;
};

constexpr Numerator numeratorOf(BiquadFilterType type)
{
    switch (type) {
    case BiquadFilterType::lowpass:
        return {2.0, 1.0};
    case BiquadFilterType::highpass:
        return {-2.0, 1.0};
    case BiquadFilterType::bandpass:
        return {0.0, -1.0};
    }
    return {};
}

// The W3C formulas for a frequency strictly between 0 and Nyquist, from half of w0. They are
// written with the half angle (sin w0 = 2sc, 1 - cos w0 = 2s², 1 + cos w0 = 2c²), which
// keeps the precision that 1 - cos w0 would lose at low cut-offs. b0 is s², c² or alpha over
// a0; one function a type, so that a loop over frames does only its own type's arithmetic.
template <BiquadFilterType type>
[[gnu::always_inline]] inline BiquadCoefficients interiorCoefficients(double halfW0, double alphaPerSine)
{
    const double xx = halfW0 * halfW0;
    const double s = halfW0 * polynomial(sineTerms, xx);
    const double c = polynomial(cosineTerms, xx);
    const double alpha = 2.0 * s * c * alphaPerSine;
    const double inverseA0 = 1.0 / (1.0 + alpha);
    const double b0 = [&] {
        if constexpr (type == BiquadFilterType::lowpass)
            return s * s;
        else if constexpr (type == BiquadFilterType::highpass)
            return c * c;
        else
            return alpha;
    }() * inverseA0;
    constexpr Numerator numerator = numeratorOf(type);
    return {b0, numerator.b1PerB0 * b0, numerator.b2PerB0 * b0, -2.0 * (c * c - s * s) * inverseA0,
            (1.0 - alpha) * inverseA0};
}

BiquadCoefficients interiorCoefficients(BiquadFilterType type, double halfW0, double alphaPerSine)
{
    switch (type) {
    case BiquadFilterType::lowpass:
        return interiorCoefficients<BiquadFilterType::lowpass>(halfW0, alphaPerSine);
    case BiquadFilterType::highpass:
        return interiorCoefficients<BiquadFilterType::highpass>(halfW0, alphaPerSine);
    case BiquadFilterType::bandpass:
        return interiorCoefficients<BiquadFilterType::bandpass>(halfW0, alphaPerSine);
    }
    return {};
}

// One frame's feed-forward sum; `in` starts two frames before the frame.
double feedForward(const BiquadCoefficients& c, const double* in)
{
    return c.b0 * in[2] + c.b1 * in[1] + c.b2 * in[0];
}

// Every frame's feed-forward sum and how the two outputs before it carry into it (-a1 and
// -a2), for a quantum in which frequency or Q moves.
struct FrameCoefficients {
    alignas(16) double forward[frames];
    alignas(16) double onY1[frames];
    alignas(16) double onY2[frames];
};

// The feedback runs four frames a step: each frame of a step is its response to the step's
// input alone (a recursion within the step, which waits on no earlier step) plus its response
// to the two outputs before the step, onY1 y1 + onY2 y2, which depends on the coefficients
// only. So four frames wait on the step before by a multiply and two adds, where frame by frame
// each frame would wait a multiply and an add.
constexpr int step = 4;
static_assert(frames % step == 0);

struct StepResponse {
    double alone[step], onY1[step], onY2[step];
};

// The parts of a step that wait on no earlier step, from its frames' feed-forward sums and how
// the two outputs before each frame carry into it (-a1 and -a2).
inline StepResponse stepResponse(const double* forward, const double* onY1, const double* onY2)
{
    StepResponse r;
    r.alone[0] = forward[0];
    r.onY1[0] = onY1[0];
    r.onY2[0] = onY2[0];
    r.alone[1] = forward[1] + onY1[1] * r.alone[0];
    r.onY1[1] = onY1[1] * r.onY1[0] + onY2[1];
    r.onY2[1] = onY1[1] * r.onY2[0];
    for (int k = 2; k < step; ++k) {
        r.alone[k] = (forward[k] + onY2[k] * r.alone[k - 2]) + onY1[k] * r.alone[k - 1];
        r.onY1[k] = onY1[k] * r.onY1[k - 1] + onY2[k] * r.onY1[k - 2];
        r.onY2[k] = onY1[k] * r.onY2[k - 1] + onY2[k] * r.onY2[k - 2];
    }
    return r;
}

// A step's outputs, after `y1` and `y2`, which become its last two outputs.
inline void finishStep(const StepResponse& r, double& y1, double& y2, float* out)
{
    double y[step];
    for (int k = 0; k < step; ++k)
        y[k] = (r.alone[k] + r.onY2[k] * y2) + r.onY1[k] * y1;
    for (int k = 0; k < step; ++k)
        out[k] = static_cast<float>(y[k]);
    y2 = y[step - 2];
    y1 = y[step - 1];
}

// How each frame of a block comes out of the recursion: run from one unit input, or one unit
// output before the block, at a time. Worked in long doubles, so that every weight is rounded
// once. The late frames carry into the next block, so their weights of the outputs before the
// block are kept to twice a double's precision, as the sum of a double and what it leaves
// over: rounded to a double alone, they would move the poles of a filter that rings long at a
// low cut-off (1 Hz, Q 30 dB: an error of 1.5e-7 where the recursion has 3e-10). The early
// frames carry nowhere, and such an error in them stays as small as the rounding.
BiquadBlockResponse blockResponse(const BiquadCoefficients& c)
{
    using Block = BiquadBlockResponse;
    BiquadBlockResponse r;
    for (int column = 0; column < Block::inputs + 2; ++column) {
        const bool input = column < Block::inputs;
        long double x[Block::inputs] = {};
        long double y1 = column == Block::inputs ? 1.0L : 0.0L;
        long double y2 = column == Block::inputs + 1 ? 1.0L : 0.0L;
        if (input)
            x[column] = 1.0L;
        for (int k = 0; k < Block::frames; ++k) {
            const long double y = c.b0 * x[k + 2] + c.b1 * x[k + 1] + c.b2 * x[k] - c.a1 * y1 - c.a2 * y2;
            y2 = y1;
            y1 = y;
            const bool early = k < Block::lanes;
            const int lane = k % Block::lanes;
            // Early frames leave out the inputs after them, whose weight is 0.
            if (early && input && column >= Block::earlyInputs)
                continue;
            double(*weights)[Block::lanes] = early ? r.early : r.late;
            const int at = early && !input ? column - Block::inputs + Block::earlyInputs : column;
            weights[at][lane] = static_cast<double>(y);
            if (!early && !input)
                weights[at + 2][lane] = static_cast<double>(y - weights[at][lane]);
        }
    }
    return r;
}

// A quantum through a filter whose coefficients hold, eight frames a block: each block's
// frames are weighted sums of its inputs and of the two outputs before it, in two vectors of
// four frames. Only the block's last two outputs carry into the next, so a block waits on the
// one before by a multiply and three adds. `y1` and `y2` are the last two outputs, carried from
// quantum to quantum.
WIDE_RENDER_LOOP
void filterSteady(const BiquadBlockResponse& r, const double* in, double& y1, double& y2, float* out)
{
    using Block = BiquadBlockResponse;
    static_assert(frames % Block::frames == 0 && Block::frames == 2 * Block::lanes);
    double last = y1, beforeLast = y2; // kept in registers while the blocks run
    for (int i = 0; i < frames; i += Block::frames) {
        const double* x = in + i; // from two frames before the block
        // Each sum over the inputs in two halves (even and odd columns), so that a block's sum
        // waits on half as many adds and more blocks are in flight at once.
        FourDoubles weight, early[2], late[2];
#pragma GCC unroll 16
        for (int m = 0; m < Block::inputs; ++m) {
            std::memcpy(&weight, r.late[m], sizeof weight);
            late[m % 2] = m < 2 ? weight * x[m] : late[m % 2] + weight * x[m];
            if (m >= Block::earlyInputs)
                continue;
            std::memcpy(&weight, r.early[m], sizeof weight);
            early[m % 2] = m < 2 ? weight * x[m] : early[m % 2] + weight * x[m];
        }
        FourDoubles onY1, onY2, leftOnY1, leftOnY2;
        std::memcpy(&onY1, r.early[Block::earlyInputs], sizeof onY1);
        std::memcpy(&onY2, r.early[Block::earlyInputs + 1], sizeof onY2);
        const FourDoubles earlyFrames = (early[0] + early[1]) + (onY1 * last + onY2 * beforeLast);
        std::memcpy(&onY1, r.late[Block::inputs], sizeof onY1);
        std::memcpy(&onY2, r.late[Block::inputs + 1], sizeof onY2);
        std::memcpy(&leftOnY1, r.late[Block::inputs + 2], sizeof leftOnY1);
        std::memcpy(&leftOnY2, r.late[Block::inputs + 3], sizeof leftOnY2);
        const FourDoubles lateFrames =
            (late[0] + late[1]) + (leftOnY1 * last + leftOnY2 * beforeLast) + (onY1 * last + onY2 * beforeLast);
        beforeLast = lateFrames[2];
        last = lateFrames[3];
        EightFloats samples;
        narrowInto(samples, earlyFrames, lateFrames);
        std::memcpy(out + i, &samples, sizeof samples);
    }
    y1 = last;
    y2 = beforeLast;
}

// A quantum's input samples as doubles.
WIDE_RENDER_LOOP
void widen(const float* input, double* out)
{
    for (int i = 0; i < frames; ++i)
        out[i] = input[i];
}

// A param's value at every frame of the quantum, through `f` (called once when the param is
// constant).
template <typename F>
void everyFrame(const AudioParam::Block& block, double* out, F f)
{
    if (block.constant)
        std::fill(out, out + frames, f(block.first));
    else
        for (int i = 0; i < frames; ++i)
            out[i] = f(block.values[i]);
}

// Every frame's coefficients by the formulas for frequencies strictly between 0 and Nyquist.
// Inlined into its caller, so that it is compiled for the same processors.
template <BiquadFilterType type>
[[gnu::always_inline]] inline void interiorFrames(const double* hz, const double* alphaScale, double halfW0PerHz,
                                                  const double* in, FrameCoefficients& out)
{
    constexpr Numerator numerator = numeratorOf(type);
    for (int i = 0; i < frames; ++i) {
        const BiquadCoefficients c = interiorCoefficients<type>(halfW0PerHz * hz[i], alphaScale[i]);
        // b1 and b2 are multiples of b0, so the sum takes one multiply by b0.
        out.forward[i] = c.b0 * (in[i + 2] + numerator.b1PerB0 * in[i + 1] + numerator.b2PerB0 * in[i]);
        out.onY1[i] = -c.a1;
        out.onY2[i] = -c.a2;
    }
}

// Whether any frame's frequency lies at 0 or at Nyquist, where the formulas degenerate. Asked
// of the param's floats, as a count that vectorises (one over the frames' doubles would wait
// frame on frame). `top` is the largest float at or below Nyquist, so that no frame at Nyquist
// is missed; a frame just below it may be counted, which costs only a look at every frame.
bool reachesEnds(const AudioParam::Block& frequency, double nyquist)
{
    float top = static_cast<float>(nyquist);
    if (top > nyquist)
        top = std::nextafter(top, 0.0f);
    auto atEnd = [top](float value) { return (value <= 0.0f) | (value >= top); };
    if (frequency.constant)
        return atEnd(frequency.first);
    int count = 0;
    for (int i = 0; i < frames; ++i)
        count += atEnd(frequency.values[i]);
    return count > 0;
}

// Frequency or Q moves within the quantum. What a constant param gives is worked out once (for
// a constant Q the caller passes its alphaPerSine, which it keeps while Q holds); every frame's
// coefficients are then computed in a pass free of recursion and of library calls, which
// vectorises, four frames a vector where the processor has AVX2 (the same bits as two).
WIDE_RENDER_LOOP
void frameCoefficients(BiquadFilterType type, const AudioParam::Block& frequency, const AudioParam::Block& q,
                       double alphaPerSineOfConstantQ, double sampleRate, const double* in, FrameCoefficients& out)
{
    const double nyquist = sampleRate / 2.0;
    alignas(16) double hz[frames];
    alignas(16) double alphaScale[frames];
    everyFrame(frequency, hz, [&](float value) { return std::clamp<double>(value, 0.0, nyquist); });
    if (q.constant)
        std::fill(alphaScale, alphaScale + frames, alphaPerSineOfConstantQ);
    else
        for (int i = 0; i < frames; ++i)
            alphaScale[i] = alphaPerSine(type, q.values[i]);

    const double halfW0PerHz = std::numbers::pi / sampleRate;
    switch (type) {
    case BiquadFilterType::lowpass:
        interiorFrames<BiquadFilterType::lowpass>(hz, alphaScale, halfW0PerHz, in, out);
        break;
    case BiquadFilterType::highpass:
        interiorFrames<BiquadFilterType::highpass>(hz, alphaScale, halfW0PerHz, in, out);
        break;
    case BiquadFilterType::bandpass:
        interiorFrames<BiquadFilterType::bandpass>(hz, alphaScale, halfW0PerHz, in, out);
        break;
    }

    // Frames where the formulas degenerate take their limits. They are rare, so they are
    // looked for first.
    auto qAt = [&](int i) { return q.constant ? q.first : q.values[i]; };
    auto notPositive = [](float value) { return value <= 0.0f; };
    const bool bandpassWithoutQ =
        type == BiquadFilterType::bandpass &&
        (q.constant ? notPositive(q.first) : std::any_of(q.values, q.values + frames, notPositive));
    if (!reachesEnds(frequency, nyquist) && !bandpassWithoutQ)
        return;
    for (int i = 0; i < frames; ++i) {
        if (const auto limit = limitCoefficients(type, hz[i] / nyquist, qAt(i))) {
            out.forward[i] = feedForward(*limit, in + i);
            out.onY1[i] = -limit->a1;
            out.onY2[i] = -limit->a2;
        }
    }
}

// A quantum through a filter whose coefficients move, a step at a time, each step from its own
// frames' coefficients.
void filterMoving(const FrameCoefficients& c, double& y1, double& y2, float* out)
{
    for (int i = 0; i < frames; i += step)
        finishStep(stepResponse(c.forward + i, c.onY1 + i, c.onY2 + i), y1, y2, out + i);
}

} // namespace

std::optional<BiquadFilterType> biquadFilterTypeFromName(std::string_view name)
{
    if (name == "lowpass")
        return BiquadFilterType::lowpass;
    if (name == "highpass")
        return BiquadFilterType::highpass;
    if (name == "bandpass")
        return BiquadFilterType::bandpass;
    return std::nullopt;
}

BiquadCoefficients biquadCoefficients(BiquadFilterType type, double frequency, double q, double sampleRate)
{
    const double normalised = frequency / (sampleRate / 2.0); // 1 at Nyquist
    if (const auto limit = limitCoefficients(type, normalised, q))
        return *limit;
    return interiorCoefficients(type, std::numbers::pi / 2.0 * normalised, alphaPerSine(type, q));
}

BiquadFilterNode::BiquadFilterNode(AudioGraph& graph)
    : AudioNode(graph),
      frequency_(*this, 350.0f, 0.0f, static_cast<float>(graph.sampleRate() / 2.0)),
      q_(*this, 1.0f, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max())
{ }

void BiquadFilterNode::setType(BiquadFilterType type)
{
    type_ = type;
    post({typeMessage, static_cast<double>(type), 0.0, nullptr});
}

void BiquadFilterNode::receive(const NodeMessage& message, const RenderQuantum&)
{
    if (message.code == typeMessage)
        renderType_ = static_cast<BiquadFilterType>(static_cast<int>(message.first));
}

void BiquadFilterNode::retiring()
{
    releaseSteady();
}

void BiquadFilterNode::releaseSteady()
{
    if (steady_ != nullptr && steady_ != &ownSteady_)
        graph_.blockResponses().release(steady_);
    steady_ = nullptr;
    steadyFrequency_ = std::numeric_limits<float>::quiet_NaN();
}

bool BiquadFilterNode::finished(const RenderQuantum& quantum) const
{
    // Its ringing is heard only while something pulls it.
    return quiet_ || !renderedIn(quantum);
}

void BiquadFilterNode::process(const RenderQuantum& quantum)
{
    float* io = output();
    const float* input = sumInputs(quantum, io); // where it lies, or mixed into io
    const bool sounding = input != nullptr;
    const AudioParam::Block frequency = frequency_.render(quantum);
    const AudioParam::Block q = q_.render(quantum);
    if (!sounding && quiet_) {
        setOutputSilent(true);
        return;
    }

    // The input after the two frames before it, so that every frame's feed-forward sum reads
    // one array.
    alignas(16) double in[frames + 2];
    in[0] = x2_;
    in[1] = x1_;
    if (sounding)
        widen(input, in + 2);
    else
        std::fill(in + 2, in + frames + 2, 0.0);
    x2_ = in[frames];
    x1_ = in[frames + 1];
    if (frequency.constant && q.constant) {
        // Worked out again only when the type, frequency or Q has changed.
        if (frequency.first != steadyFrequency_ || q.first != steadyQ_ || renderType_ != steadyType_) {
            releaseSteady();
            bool fresh = true;
            BiquadBlockResponse* response =
                graph_.blockResponses().acquire({renderType_, frequency.first, q.first}, fresh);
            if (response == nullptr)
                response = &ownSteady_;
            if (fresh) {
                const double hz = std::clamp<double>(frequency.first, 0.0, quantum.sampleRate / 2.0);
                *response = blockResponse(biquadCoefficients(renderType_, hz, q.first, quantum.sampleRate));
            }
            steady_ = response;
            steadyFrequency_ = frequency.first;
            steadyQ_ = q.first;
            steadyType_ = renderType_;
        }
        filterSteady(*steady_, in, y1_, y2_, io);
    } else {
        FrameCoefficients coefficients;
        // A Q in decibels is converted by a power: done again only when Q or the type changes.
        if (q.constant && (q.first != movingQ_ || renderType_ != movingType_)) {
            movingAlphaPerSine_ = alphaPerSine(renderType_, q.first);
            movingQ_ = q.first;
            movingType_ = renderType_;
        }
        frameCoefficients(renderType_, frequency, q, movingAlphaPerSine_, quantum.sampleRate, in, coefficients);
        filterMoving(coefficients, y1_, y2_, io);
    }

    // Flush what has decayed below hearing (and below denormals).
    constexpr double tiny = 1e-15;
    if (std::abs(y1_) < tiny && std::abs(y2_) < tiny)
        y1_ = y2_ = 0.0;
    if (!std::isfinite(y1_) || !std::isfinite(y2_))
        x1_ = x2_ = y1_ = y2_ = 0.0; // an unstable filter recovers instead of ringing NaN
    quiet_ = !sounding && x1_ == 0.0 && x2_ == 0.0 && std::abs(y1_) < 1e-9 && std::abs(y2_) < 1e-9;
    setOutputSilent(false);
}
