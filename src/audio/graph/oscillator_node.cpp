#include "audio/graph/oscillator_node.h"

#include "audio/graph/lanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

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
        : more(tables.morePartials), fewer(tables.fewerPartials),
          fewerWeight(tables.fewerWeight), mask(size - 1)
    {
    }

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

}  // namespace

OscillatorNode::OscillatorNode(AudioGraph& graph, const PeriodicWaveSet& waves)
    : AudioScheduledSourceNode(graph), waves_(waves),
      frequency_(*this, 440.0f, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()),
      detune_(*this, 0.0f, -maxDetune, maxDetune), wave_(&waves.wave(OscillatorType::sine))
{
}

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
    std::fill(out, out + begin, 0.0f);
    std::fill(out + end, out + frames, 0.0f);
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
        // The sine turns; other waves read one table, or two blended: the loops are kept
        // apart so each stays tight.
        if (wave_ == &waves_.wave(OscillatorType::sine)) {
            turnSine(index, step, out + begin, end - begin);
        } else if (const PeriodicWave::Tables tables = wave_->tablesFor(hz);
                   tables.morePartials == tables.fewerPartials) {
            const float* table = tables.morePartials;
            for (int i = begin; i < end; ++i) {
                const double at = origin + static_cast<double>(i - begin) * step;
                const int whole = static_cast<int>(at);
                const float fraction = static_cast<float>(at - whole);
                const float a = table[whole & mask];
                out[i] = a + fraction * (table[(whole + 1) & mask] - a);
            }
        } else {
            const WaveReader reader(tables, wave_->size());
            for (int i = begin; i < end; ++i)
                out[i] = reader.read(origin + static_cast<double>(i - begin) * step);
        }
        index = origin + static_cast<double>(end - begin) * step;
        index -= std::floor(index / size) * size;
    } else {
        // Every frame's pitch first, in loops free of the phase, four frames a step (the
        // frames outside the sounding ones too: they are never read).
        alignas(16) float hz[frames];
        if (frequency.constant)
            std::fill(hz, hz + frames, frequency.first);
        else
            std::copy(frequency.values, frequency.values + frames, hz);
        if (!detune.constant) {
            for (int i = begin; i < end; ++i)
                hz[i] *= std::exp2(detune.values[i] / 1200.0f);
        } else if (detune.first != 0.0f) {
            const float factor = std::exp2(detune.first / 1200.0f);
            for (float& pitch : hz)
                pitch *= factor;
        }
        FourFloats lowest = FourFloats{} + nyquist;
        FourFloats highest = FourFloats{};
        for (int i = 0; i < frames; i += 4) {
            FourFloats pitch;
            std::memcpy(&pitch, hz + i, sizeof pitch);
            pitch = pitch < -nyquist ? -nyquist : pitch > nyquist ? nyquist : pitch;
            storeLanes(hz + i, pitch);
            const FourFloats magnitude = pitch < 0.0f ? -pitch : pitch;
            lowest = magnitude < lowest ? magnitude : lowest;
            highest = magnitude > highest ? magnitude : highest;
        }

        // A glide among the pitches that read one table alone (a sine's always do, short of
        // Nyquist) reads it straight; a phase that may fall starts whole tables up so that
        // every index stays positive.
        const PeriodicWave::Tables first = wave_->tablesFor(hz[begin]);
        int i = begin;
        if (first.steadyAt(std::min({lowest[0], lowest[1], lowest[2], lowest[3]}))
            && first.steadyAt(std::max({highest[0], highest[1], highest[2], highest[3]}))) {
            const float* table = first.morePartials;
            const int mask = wave_->size() - 1;
            double at = index + size * std::ceil(frames * nyquist * rateScale / size);
            for (; i < end; ++i) {
                const int whole = static_cast<int>(at);
                const float fraction = static_cast<float>(at - whole);
                const float a = table[whole & mask];
                out[i] = a + fraction * (table[(whole + 1) & mask] - a);
                at += hz[i] * rateScale;
            }
            index = at - std::floor(at / size) * size;
        }
        // The rest choose their tables again whenever the pitch leaves those that read the same.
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
    readIndex_ = index;
    setOutputSilent(false);
}

// A sine at a steady pitch turns a point around the unit circle by the same angle every frame,
// which a few multiplies do where reading the table takes two loads and a blend. The start is
// worked out afresh each quantum from the table position, so the turns never drift.
void OscillatorNode::turnSine(double index, double step, float* out, int count)
{
    constexpr double fullTurn = 2.0 * std::numbers::pi;
    const double perPosition = fullTurn / wave_->size();
    if (step != sineStep_) {
        sineStep_ = step;
        for (int lane = 0; lane < sineLanes; ++lane) {
            laneCos_[lane] = std::cos(lane * step * perPosition);
            laneSin_[lane] = std::sin(lane * step * perPosition);
        }
        turnCos_ = static_cast<float>(std::cos(sineLanes * step * perPosition));
        turnSin_ = static_cast<float>(std::sin(sineLanes * step * perPosition));
    }
    const double phase = index * perPosition;
    const double c = std::cos(phase);
    const double s = std::sin(phase);
    // Two vectors of four lanes each, so that each turn waits on the one before in its own
    // vector only.
    FourFloats re[2];
    FourFloats im[2];
    for (int lane = 0; lane < sineLanes; ++lane) {
        re[lane / 4][lane % 4] = static_cast<float>(c * laneCos_[lane] - s * laneSin_[lane]);
        im[lane / 4][lane % 4] = static_cast<float>(s * laneCos_[lane] + c * laneSin_[lane]);
    }
    const FourFloats turnCos = FourFloats{} + turnCos_;
    const FourFloats turnSin = FourFloats{} + turnSin_;
    int i = 0;
    for (; i + sineLanes <= count; i += sineLanes)
        for (int half = 0; half < 2; ++half) {
            storeLanes(out + i + 4 * half, im[half]);
            const FourFloats turned = re[half] * turnCos - im[half] * turnSin;
            im[half] = re[half] * turnSin + im[half] * turnCos;
            re[half] = turned;
        }
    for (int lane = 0; i < count; ++i, ++lane)
        out[i] = im[lane / 4][lane % 4];
}
