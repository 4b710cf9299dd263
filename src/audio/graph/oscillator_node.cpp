#include "audio/graph/oscillator_node.h"

#include "audio/graph/lanes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <type_traits>

std::optional<OscillatorType> oscillatorTypeFromName(std::string_view name)
{
    if (name == "sine")
        return OscillatorType::sine;
    if (name == "square")
        return OscillatorType::square;
    if (name == "sawtooth")
        return OscillatorType::sawtooth;
    if (name == "triangle")
        return OscillatorType::triangle;
    return std::nullopt;
}

namespace {

// Detune is bounded so that 2^(detune/1200) stays a finite float.
constexpr float maxDetune = 153600.0f;

struct WaveReader {
    const float* more;
    const float* fewer;
    float fewerWeight;
    int mask;

    WaveReader(const PeriodicWave::Tables& tables, int size)
        : more(tables.morePartials), fewer(tables.fewerPartials), fewerWeight(tables.fewerWeight), mask(size - 1)
    { }

    // Reads at a non-negative index, which may lie tables beyond the first.
    float read(double index) const
    {
        const int whole = static_cast<int>(index);
        const int i0 = whole & mask;
        const int i1 = (whole + 1) & mask;
        const float fraction = static_cast<float>(index - whole);
        const float a = more[i0] + fraction * (more[i1] - more[i0]);
        if (fewer == more)
            return a;
        const float b = fewer[i0] + fraction * (fewer[i1] - fewer[i0]);
        return (1.0f - fewerWeight) * a + fewerWeight * b;
    }
};

// The table positions of eight frames, `step` apart from `origin`, from frame `first` on, as
// whole positions and the fractions between them.
inline void eightPositions(double origin, double step, int first, EightInts& whole, EightFloats& fraction)
{
    const FourDoubles lanes = {0.0, 1.0, 2.0, 3.0};
    const FourDoubles early = origin + (static_cast<double>(first) + lanes) * step;
    const FourDoubles late = origin + (static_cast<double>(first + 4) + lanes) * step;
    const FourInts earlyWhole = __builtin_convertvector(early, FourInts);
    const FourInts lateWhole = __builtin_convertvector(late, FourInts);
    whole = __builtin_shufflevector(earlyWhole, lateWhole, 0, 1, 2, 3, 4, 5, 6, 7);
    fraction = __builtin_shufflevector(
        __builtin_convertvector(early - __builtin_convertvector(earlyWhole, FourDoubles), FourFloats),
        __builtin_convertvector(late - __builtin_convertvector(lateWhole, FourDoubles), FourFloats), 0, 1, 2, 3, 4, 5,
        6, 7);
}

// A table read between neighbours at eight positions. Each position's sample and the next are
// loaded together, in four samples from the position on (the table's wrap keeps them in line),
// and sorted into the samples at the positions and the samples after them by a few shuffles,
// where loading the sixteen one by one would insert each into its place.
inline void readEight(const float* table, const EightInts& at, const EightFloats& fraction, EightFloats& out)
{
    FourFloats from[8];
    for (int frame = 0; frame < 8; ++frame)
        std::memcpy(&from[frame], table + at[frame], sizeof from[frame]);
    // Frames 0 and 4, 1 and 5, ... side by side; then pairs of frames interleaved.
    const EightFloats frames04 = __builtin_shufflevector(from[0], from[4], 0, 1, 2, 3, 4, 5, 6, 7);
    const EightFloats frames15 = __builtin_shufflevector(from[1], from[5], 0, 1, 2, 3, 4, 5, 6, 7);
    const EightFloats frames26 = __builtin_shufflevector(from[2], from[6], 0, 1, 2, 3, 4, 5, 6, 7);
    const EightFloats frames37 = __builtin_shufflevector(from[3], from[7], 0, 1, 2, 3, 4, 5, 6, 7);
    const EightFloats frames0145 = __builtin_shufflevector(frames04, frames15, 0, 8, 1, 9, 4, 12, 5, 13);
    const EightFloats frames2367 = __builtin_shufflevector(frames26, frames37, 0, 8, 1, 9, 4, 12, 5, 13);
    const EightFloats a = __builtin_shufflevector(frames0145, frames2367, 0, 1, 8, 9, 4, 5, 12, 13);
    const EightFloats b = __builtin_shufflevector(frames0145, frames2367, 2, 3, 10, 11, 6, 7, 14, 15);
    out = a + fraction * (b - a);
}

// A wave at a steady pitch: `count` frames from table position `origin`, `step` positions a
// frame, from one table or two blended. Each frame's position follows from the first, so
// frames do not wait on each other: the positions, fractions and blends are worked out eight
// frames at a time, around the loads, which no vector instruction does well.
WIDE_RENDER_LOOP
void readSteadily(const PeriodicWave::Tables& tables, int mask, double origin, double step, float* out, int count)
{
    const float* more = tables.morePartials;
    const float* fewer = tables.fewerPartials;
    const float fewerWeight = tables.fewerWeight;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        EightInts whole;
        EightFloats fraction;
        eightPositions(origin, step, i, whole, fraction);
        const EightInts at = whole & mask;
        EightFloats samples;
        readEight(more, at, fraction, samples);
        if (fewer != more) {
            EightFloats fewerSamples;
            readEight(fewer, at, fraction, fewerSamples);
            samples = (1.0f - fewerWeight) * samples + fewerWeight * fewerSamples;
        }
        std::memcpy(out + i, &samples, sizeof samples);
    }
    const WaveReader reader(tables, mask + 1);
    for (; i < count; ++i)
        out[i] = reader.read(origin + static_cast<double>(i) * step);
}

// Every frame's pitch: the frequency times the detune's factor (one for every frame, or each
// frame's own), within Nyquist either way.
template <typename Factor>
[[gnu::always_inline]] inline void pitchesFrom(const AudioParam::Block& frequency, const Factor& factor, float nyquist,
                                               float* __restrict hz)
{
    auto factorAt = [&](int i) {
        if constexpr (std::is_pointer_v<Factor>)
            return factor[i];
        else
            return factor;
    };
    auto within = [nyquist](float pitch) { return std::clamp(pitch, -nyquist, nyquist); };
    if (frequency.constant) {
        for (int i = 0; i < RenderQuantum::frames; ++i)
            hz[i] = within(frequency.first * factorAt(i));
    } else {
        const float* __restrict values = frequency.values;
        for (int i = 0; i < RenderQuantum::frames; ++i)
            hz[i] = within(values[i] * factorAt(i));
    }
}

WIDE_RENDER_LOOP
void framePitches(const AudioParam::Block& frequency, float factor, float nyquist, float* hz)
{
    pitchesFrom(frequency, factor, nyquist, hz);
}

WIDE_RENDER_LOOP
void framePitches(const AudioParam::Block& frequency, const float* factor, float nyquist, float* hz)
{
    pitchesFrom(frequency, factor, nyquist, hz);
}

// sin 2πx for x within a quarter turn of 0: the Taylor series to x^11, whose first term
// left out is below 6e-8 there, about the precision of a float.
constexpr std::array<float, 6> quarterTurnSine = [] {
    std::array<float, 6> terms{};
    const double angle = 2.0 * std::numbers::pi;
    double term = angle;
    for (std::size_t k = 0; k < terms.size(); ++k) {
        terms[k] = static_cast<float>(term);
        term *= -angle * angle / static_cast<double>((2 * k + 2) * (2 * k + 3));
    }
    return terms;
}();

// The turns of four frames whose pitches are hz[0..3], from `at`, the turns of the first; `at`
// moves on to the turns after them. Each frame's turns past the first are the steps before
// it, summed in the vector (one lane and then two apart), so that only the sum of all four waits
// on the frames before.
[[gnu::always_inline]] inline void fourTurns(const float* hz, float rateScale, double turnsPerPosition, FourDoubles& at,
                                             FourDoubles& turns)
{
    FourFloats pitch;
    std::memcpy(&pitch, hz, sizeof pitch);
    const FourDoubles step = __builtin_convertvector(pitch * rateScale, FourDoubles) * turnsPerPosition;
    const FourDoubles none{};
    FourDoubles before = __builtin_shufflevector(none, step, 0, 4, 5, 6);
    before += __builtin_shufflevector(none, before, 0, 4, 5, 6);
    before += __builtin_shufflevector(none, before, 0, 1, 4, 5);
    turns = at + before;
    const FourDoubles all = before + step;
    at += __builtin_shufflevector(all, all, 3, 3, 3, 3);
}

// A sine whose pitch moves, from `index` (a table position) at the first frame, stepping by
// hz[i] × `rateScale` (in float, as every wave steps) after frame i; returns the position after
// the last frame. Eight frames at a time, their turns and then their sines, where reading the
// table would load twice a frame.
WIDE_RENDER_LOOP
double glideSine(double index, const float* hz, float rateScale, double size, float* out, int count)
{
    constexpr int lanes = 8;
    // The table's size is a power of two, so counting in turns instead of positions rounds
    // nothing.
    const double turnsPerPosition = 1.0 / size;
    FourDoubles at = FourDoubles{} + index * turnsPerPosition;
    auto eightSines = [&](const float* pitch, EightFloats& sines) {
        FourDoubles early, late;
        fourTurns(pitch, rateScale, turnsPerPosition, at, early);
        fourTurns(pitch + 4, rateScale, turnsPerPosition, at, late);
        // Adding 1.5 × 2^52 and taking it away again rounds to the nearest whole turn (the
        // positions are never negative: a falling phase starts whole tables up).
        constexpr double wholeTurns = 6755399441055744.0;
        early -= (early + wholeTurns) - wholeTurns;
        late -= (late + wholeTurns) - wholeTurns;
        EightFloats x;
        narrowInto(x, early, late); // within half a turn of 0
        // Within a quarter turn of 0: sin 2πx = sin 2π(±½ - x).
        x = x > 0.25f ? 0.5f - x : x;
        x = x < -0.25f ? -0.5f - x : x;
        const EightFloats xx = x * x;
        EightFloats sum = EightFloats{} + quarterTurnSine[5];
        for (int k = 4; k >= 0; --k)
            sum = sum * xx + quarterTurnSine[k];
        sines = x * sum;
    };
    int i = 0;
    EightFloats sines;
    for (; i + lanes <= count; i += lanes) {
        eightSines(hz + i, sines);
        std::memcpy(out + i, &sines, sizeof sines);
    }
    if (i < count) {
        // The last frames' pitches are followed by steps of nothing, which leave `at` as it is.
        alignas(32) float pitches[lanes] = {};
        std::copy(hz + i, hz + count, pitches);
        eightSines(pitches, sines);
        std::copy(&sines[0], &sines[0] + (count - i), out + i);
    }
    return at[0] * size;
}

} // namespace

OscillatorNode::OscillatorNode(AudioGraph& graph, const PeriodicWaveSet& waves)
    : AudioScheduledSourceNode(graph),
      waves_(waves),
      wave_(&waves.wave(OscillatorType::sine)),
      frequency_(*this, 440.0f, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()),
      detune_(*this, 0.0f, -maxDetune, maxDetune)
{ }

void OscillatorNode::setType(OscillatorType type)
{
    type_ = type;
    post({typeMessage, static_cast<double>(type), 0.0, nullptr});
}

void OscillatorNode::receive(const NodeMessage& message, const RenderQuantum& quantum)
{
    if (message.code == typeMessage)
        wave_ = &waves_.wave(static_cast<OscillatorType>(static_cast<int>(message.first)));
    else
        AudioScheduledSourceNode::receive(message, quantum);
}

void OscillatorNode::onStart()
{
    readIndex_ = 0.0;
}

void OscillatorNode::process(const RenderQuantum& quantum)
{
    constexpr int frames = RenderQuantum::frames;
    int begin = 0;
    int end = 0;
    if (!soundingFrames(quantum, begin, end)) {
        setOutputSilent(true);
        return;
    }
    const AudioParam::Block frequency = frequency_.render(quantum);
    const AudioParam::Block detune = detune_.render(quantum);
    const float nyquist = static_cast<float>(quantum.sampleRate / 2.0);
    const double size = wave_->size();
    const float rateScale = wave_->rateScale();

    float* out = output();
    silenceOutside(out, begin, end);
    double index = readIndex_;

    if (frequency.constant && detune.constant) {
        float hz = frequency.first;
        if (detune.first != 0.0f)
            hz *= std::exp2(detune.first / 1200.0f);
        hz = std::clamp(hz, -nyquist, nyquist);
        const double step = hz * rateScale;
        const int mask = wave_->size() - 1;
        // Each frame's index follows from the quantum's first, so frames do not wait on each
        // other; a falling phase starts whole tables up so that every index stays positive.
        const double origin = index + (step < 0.0 ? size * std::ceil(frames * -step / size) : 0.0);
        // The sine turns; other waves read their tables.
        const double next = origin + static_cast<double>(end - begin) * step;
        if (wave_ == &waves_.wave(OscillatorType::sine)) {
            turnSine(index, next - std::floor(next / size) * size, step, out + begin, end - begin);
        } else {
            readSteadily(wave_->tablesFor(hz), mask, origin, step, out + begin, end - begin);
        }
        index = next - std::floor(next / size) * size;
    } else {
        // Every frame's pitch first, in loops free of the phase that vectorise (the frames
        // outside the sounding ones too: they are never read).
        alignas(32) float hz[frames];
        if (!detune.constant) {
            alignas(32) float factor[frames];
            for (int i = 0; i < frames; ++i)
                factor[i] = i >= begin && i < end ? std::exp2(detune.values[i] / 1200.0f) : 1.0f;
            framePitches(frequency, factor, nyquist, hz);
        } else {
            const float factor = detune.first != 0.0f ? std::exp2(detune.first / 1200.0f) : 1.0f;
            framePitches(frequency, factor, nyquist, hz);
        }

        // A sine glides by working out each frame's sine. A glide among the pitches that
        // read one table alone reads it straight. A phase that may fall starts whole tables up
        // so that every index stays positive.
        const double raised = index + size * std::ceil(frames * nyquist * rateScale / size);
        if (wave_ == &waves_.wave(OscillatorType::sine)) {
            const double at = glideSine(raised, hz + begin, rateScale, size, out + begin, end - begin);
            index = at - std::floor(at / size) * size;
        } else {
            FourFloats lowest = FourFloats{} + nyquist;
            FourFloats highest = FourFloats{};
            for (int i = 0; i < frames; i += 4) {
                FourFloats pitch;
                std::memcpy(&pitch, hz + i, sizeof pitch);
                const FourFloats magnitude = pitch < 0.0f ? -pitch : pitch;
                lowest = magnitude < lowest ? magnitude : lowest;
                highest = magnitude > highest ? magnitude : highest;
            }
            const PeriodicWave::Tables first = wave_->tablesFor(hz[begin]);
            int i = begin;
            if (first.steadyAt(std::min({lowest[0], lowest[1], lowest[2], lowest[3]})) &&
                first.steadyAt(std::max({highest[0], highest[1], highest[2], highest[3]}))) {
                const float* table = first.morePartials;
                const int mask = wave_->size() - 1;
                double at = raised;
                for (; i < end; ++i) {
                    const int whole = static_cast<int>(at);
                    const float fraction = static_cast<float>(at - whole);
                    const float a = table[whole & mask];
                    out[i] = a + fraction * (table[(whole + 1) & mask] - a);
                    at += hz[i] * rateScale;
                }
                index = at - std::floor(at / size) * size;
            }
            // The rest choose their tables again whenever the pitch leaves those that read
            // the same.
            PeriodicWave::Tables tables{};
            WaveReader reader(tables, wave_->size());
            for (; i < end; ++i) {
                if (!tables.steadyAt(hz[i]) && (tables.morePartials == nullptr || hz[i] != hz[i - 1])) {
                    tables = wave_->tablesFor(hz[i]);
                    reader = WaveReader(tables, wave_->size());
                }
                out[i] = reader.read(index);
                index += hz[i] * rateScale;
                if (index >= size || index < 0.0)
                    index -= std::floor(index / size) * size;
            }
        }
    }
    readIndex_ = index;
    setOutputSilent(false);
}

// A sine at a steady pitch turns a point around the unit circle by the same angle every frame,
// which a few multiplies do where reading the table takes two loads and a blend. Where the last
// whole quantum left off, the point is turned on by a quantum's angle; otherwise, and every so
// often so that rounding never adds up, it is worked out afresh from the table position.
WIDE_RENDER_LOOP
void OscillatorNode::turnSine(double index, double nextIndex, double step, float* out, int count)
{
    constexpr double fullTurn = 2.0 * std::numbers::pi;
    constexpr int quantaBetweenFreshStarts = 256;
    const double perPosition = fullTurn / wave_->size();
    if (step != sineStep_) {
        sineStep_ = step;
        for (int lane = 0; lane < 4; ++lane) {
            firstLanesCos_[lane] = std::cos(lane * step * perPosition);
            firstLanesSin_[lane] = std::sin(lane * step * perPosition);
        }
        for (int k = 0; k < 2; ++k) {
            fourAndEightCos_[k] = std::cos(4 * (k + 1) * step * perPosition);
            fourAndEightSin_[k] = std::sin(4 * (k + 1) * step * perPosition);
        }
        turnCos_ = static_cast<float>(std::cos(sineLanes * step * perPosition));
        turnSin_ = static_cast<float>(std::sin(sineLanes * step * perPosition));
        quantumCos_ = std::cos(RenderQuantum::frames * step * perPosition);
        quantumSin_ = std::sin(RenderQuantum::frames * step * perPosition);
        carriedTo_ = std::numeric_limits<double>::quiet_NaN();
    }
    double c = carriedCos_;
    double s = carriedSin_;
    if (index != carriedTo_ || carriedQuanta_ >= quantaBetweenFreshStarts) {
        const double phase = index * perPosition;
        c = std::cos(phase);
        s = std::sin(phase);
        carriedQuanta_ = 0;
    }
    if (count == RenderQuantum::frames) {
        carriedCos_ = c * quantumCos_ - s * quantumSin_;
        carriedSin_ = s * quantumCos_ + c * quantumSin_;
        carriedTo_ = nextIndex;
        ++carriedQuanta_;
    } else {
        carriedTo_ = std::numeric_limits<double>::quiet_NaN();
    }
    // Sixteen lanes, each a frame's angle on from the one before: the first four from the
    // point turned by 0 to 3 frames' angles, the next four those turned by four frames', the
    // last eight the first eight turned by eight frames'. Two vectors of eight lanes each, so
    // that each turn waits on the one before in its own vector only.
    FourDoubles firstCos, firstSin;
    std::memcpy(&firstCos, firstLanesCos_, sizeof firstCos);
    std::memcpy(&firstSin, firstLanesSin_, sizeof firstSin);
    FourDoubles cos[4], sin[4];
    cos[0] = c * firstCos - s * firstSin;
    sin[0] = s * firstCos + c * firstSin;
    cos[1] = cos[0] * fourAndEightCos_[0] - sin[0] * fourAndEightSin_[0];
    sin[1] = sin[0] * fourAndEightCos_[0] + cos[0] * fourAndEightSin_[0];
    for (int k = 2; k < 4; ++k) {
        cos[k] = cos[k - 2] * fourAndEightCos_[1] - sin[k - 2] * fourAndEightSin_[1];
        sin[k] = sin[k - 2] * fourAndEightCos_[1] + cos[k - 2] * fourAndEightSin_[1];
    }
    EightFloats re0, re1, im0, im1;
    narrowInto(re0, cos[0], cos[1]);
    narrowInto(re1, cos[2], cos[3]);
    narrowInto(im0, sin[0], sin[1]);
    narrowInto(im1, sin[2], sin[3]);
    const EightFloats turnCos = EightFloats{} + turnCos_;
    const EightFloats turnSin = EightFloats{} + turnSin_;
    int i = 0;
    for (; i + sineLanes <= count; i += sineLanes) {
        std::memcpy(out + i, &im0, sizeof im0);
        std::memcpy(out + i + 8, &im1, sizeof im1);
        const EightFloats turned0 = re0 * turnCos - im0 * turnSin;
        const EightFloats turned1 = re1 * turnCos - im1 * turnSin;
        im0 = re0 * turnSin + im0 * turnCos;
        im1 = re1 * turnSin + im1 * turnCos;
        re0 = turned0;
        re1 = turned1;
    }
    float rest[sineLanes];
    std::memcpy(rest, &im0, sizeof im0);
    std::memcpy(rest + 8, &im1, sizeof im1);
    if (i < count)
        std::copy(rest, rest + (count - i), out + i);
}
