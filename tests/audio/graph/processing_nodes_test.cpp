// Biquad filters against the bilinear-transformed analog prototypes, the compressor's static
// curve and its envelope frame by frame, and the analyser's time-domain and decibel data.

#include "bus_signal.h"
#include "graph_probe.h"

#include "audio/graph/analyser.h"
#include "audio/graph/compressor_curve.h"
#include "audio/graph/shared_block_responses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr double rate = 48000.0;

// The W3C biquads are the analog prototypes 1/(s² + s/Q + 1) (lowpass), s²/(...) (highpass)
// and (s/Q)/(...) (bandpass) under the bilinear transform warped at the cut-off, so their
// digital response at f is the prototype's at Ω = tan(πf/rate) / tan(πf0/rate).
double prototypeMagnitude(BiquadFilterType type, double f, double f0, double q)
{
    const double omega = std::tan(std::numbers::pi * f / rate) / std::tan(std::numbers::pi * f0 / rate);
    const double resonance = type == BiquadFilterType::bandpass ? q : std::pow(10.0, q / 20.0);
    const double denominator = std::hypot(1.0 - omega * omega, omega / resonance);
    switch (type) {
    case BiquadFilterType::lowpass:
        return 1.0 / denominator;
    case BiquadFilterType::highpass:
        return omega * omega / denominator;
    case BiquadFilterType::bandpass:
        return omega / resonance / denominator;
    }
    return 0.0;
}

struct FilterCase {
    BiquadFilterType type;
    double cutoff;
    double q;
};

class BiquadMagnitude : public testing::TestWithParam<FilterCase> { };

TEST_P(BiquadMagnitude, SineAmplitudeFollowsTheResponse)
{
    const FilterCase& c = GetParam();
    for (double f : {100.0, 0.5 * c.cutoff, c.cutoff, 1.5 * c.cutoff, 3.0 * c.cutoff, 15000.0}) {
        OfflineAudioContext context(rate);
        auto oscillator = context.createOscillator();
        oscillator->frequency().setValue(static_cast<float>(f));
        auto filter = context.createBiquadFilter();
        filter->setType(c.type);
        filter->frequency().setValue(static_cast<float>(c.cutoff));
        filter->Q().setValue(static_cast<float>(c.q));
        oscillator->connect(*filter).connect(context.destination());
        oscillator->start(0.0);
        const std::vector<float> out = context.render(48000);
        const double measured = toneAmplitude(out, 24000, 48000, f, rate); // after the transient
        const double expected = prototypeMagnitude(c.type, f, c.cutoff, c.q);
        EXPECT_NEAR(decibels(measured), decibels(expected), 0.01)
            << "type " << static_cast<int>(c.type) << " at " << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Types, BiquadMagnitude,
                         testing::Values(FilterCase{BiquadFilterType::lowpass, 900.0, 0.0},
                                         FilterCase{BiquadFilterType::lowpass, 2000.0, 6.0},
                                         FilterCase{BiquadFilterType::highpass, 5000.0, 1.0},
                                         FilterCase{BiquadFilterType::bandpass, 3000.0, 2.0},
                                         FilterCase{BiquadFilterType::bandpass, 800.0, 0.5}));

// A filter holding its settings works its coefficients out once; changing the frequency, Q or
// type of the same filter later takes effect all the same.
TEST(Biquad, ASteadyFilterFollowsEveryChange)
{
    OfflineAudioContext context(rate);
    auto oscillator = context.createOscillator();
    const double f = 2000.0;
    oscillator->frequency().setValue(static_cast<float>(f));
    auto filter = context.createBiquadFilter();
    filter->frequency().setValue(500.0f);
    oscillator->connect(*filter).connect(context.destination());
    oscillator->start(0.0);
    for (const FilterCase& setting :
         {FilterCase{BiquadFilterType::lowpass, 500.0, 1.0}, FilterCase{BiquadFilterType::lowpass, 4000.0, 1.0},
          FilterCase{BiquadFilterType::lowpass, 4000.0, 12.0}, FilterCase{BiquadFilterType::highpass, 4000.0, 12.0}}) {
        filter->setType(setting.type);
        filter->frequency().setValue(static_cast<float>(setting.cutoff));
        filter->Q().setValue(static_cast<float>(setting.q));
        const std::vector<float> out = context.render(24000);
        const double measured = toneAmplitude(out, 12000, 24000, f, rate); // after the change settles
        EXPECT_NEAR(decibels(measured), decibels(prototypeMagnitude(setting.type, f, setting.cutoff, setting.q)), 0.01)
            << static_cast<int>(setting.type) << " " << setting.cutoff << " Hz, Q " << setting.q;
    }
}

TEST(Biquad, QIsDecibelsForLowpassAndLinearForBandpass)
{
    // At the cut-off: lowpass gain is 10^(Q/20), bandpass gain is 1 whatever Q.
    const BiquadCoefficients lowpass = biquadCoefficients(BiquadFilterType::lowpass, 1000.0, 6.0, rate);
    const BiquadCoefficients bandpass = biquadCoefficients(BiquadFilterType::bandpass, 1000.0, 6.0, rate);
    auto gainAt = [](const BiquadCoefficients& c, double f) {
        const std::complex<double> z = std::polar(1.0, 2.0 * std::numbers::pi * f / rate);
        const std::complex<double> zi = 1.0 / z;
        return std::abs((c.b0 + c.b1 * zi + c.b2 * zi * zi) / (1.0 + c.a1 * zi + c.a2 * zi * zi));
    };
    EXPECT_NEAR(gainAt(lowpass, 1000.0), std::pow(10.0, 6.0 / 20.0), 1e-9);
    EXPECT_NEAR(gainAt(bandpass, 1000.0), 1.0, 1e-9);
}

TEST(Biquad, CutOffAtTheEndsOfTheRangeGivesTheLimits)
{
    const BiquadCoefficients open = biquadCoefficients(BiquadFilterType::lowpass, rate / 2, 1.0, rate);
    const BiquadCoefficients closed = biquadCoefficients(BiquadFilterType::lowpass, 0.0, 1.0, rate);
    EXPECT_EQ(open.b0, 1.0);
    EXPECT_EQ(closed.b0, 0.0);
    EXPECT_EQ(biquadFilterTypeFromName("bandpass"), BiquadFilterType::bandpass);
    EXPECT_EQ(biquadFilterTypeFromName("notch"), std::nullopt);
}

// The W3C biquad formulas as written, with the library's sine, cosine and power, and their
// limits at 0 Hz, at Nyquist and for a bandpass Q of 0 or less.
BiquadCoefficients writtenCoefficients(BiquadFilterType type, double f, double q)
{
    const bool bandpass = type == BiquadFilterType::bandpass;
    const bool lowpass = type == BiquadFilterType::lowpass;
    const BiquadCoefficients passThrough{1.0, 0.0, 0.0, 0.0, 0.0};
    const BiquadCoefficients silence{0.0, 0.0, 0.0, 0.0, 0.0};
    if (f >= rate / 2)
        return lowpass ? passThrough : silence;
    if (f <= 0.0)
        return type == BiquadFilterType::highpass ? passThrough : silence;
    if (bandpass && q <= 0.0)
        return passThrough;
    const double w0 = 2.0 * std::numbers::pi * f / rate;
    const double alpha = std::sin(w0) / (2.0 * (bandpass ? q : std::pow(10.0, q / 20.0)));
    const double cosW0 = std::cos(w0);
    const double a0 = 1.0 + alpha;
    double b0 = alpha, b1 = 0.0, b2 = -alpha;
    if (!bandpass) {
        b0 = b2 = (lowpass ? 1.0 - cosW0 : 1.0 + cosW0) / 2.0;
        b1 = lowpass ? 1.0 - cosW0 : -(1.0 + cosW0);
    }
    return {b0 / a0, b1 / a0, b2 / a0, -2.0 * cosW0 / a0, (1.0 - alpha) / a0};
}

using Automation = void (*)(AudioParam&);

// What a param with this automation holds at every frame, read through a gain.
std::vector<float> paramValues(Automation automate, std::size_t frames)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context, static_cast<double>(frames) / rate);
    automate(probe.gain->gain());
    return context.render(frames);
}

struct FilterParamsCase {
    const char* name;
    BiquadFilterType type;
    Automation frequency;
    Automation q;
};

void PrintTo(const FilterParamsCase& c, std::ostream* os)
{
    *os << c.name;
}

// Noise through a biquad into the destination.
struct NoiseThroughBiquad {
    explicit NoiseThroughBiquad(std::size_t frames)
        : noise(context.createBuffer(frames, rate)), filter(context.createBiquadFilter())
    {
        std::uint32_t state = 1;
        for (float& sample : noise->getChannelData()) {
            state = state * 1664525u + 1013904223u;
            sample = static_cast<float>(state) / 4294967296.0f - 0.5f;
        }
        auto source = context.createBufferSource();
        source->setBuffer(noise);
        source->connect(*filter).connect(context.destination());
        source->start(0.0);
    }
    OfflineAudioContext context{rate};
    std::shared_ptr<AudioBuffer> noise;
    std::shared_ptr<BiquadFilterNode> filter;
};

// The signal-to-error ratio in decibels of `out` against the written formulas for every
// frame's type, frequency and Q, carried through the filter's state from frame to frame.
double ratioToWrittenFormulas(std::span<const float> in, std::span<const float> out,
                              std::span<const BiquadFilterType> type, std::span<const float> frequency,
                              std::span<const float> q)
{
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    double signal = 0.0, error = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const BiquadCoefficients k = writtenCoefficients(type[i], frequency[i], q[i]);
        const double y = k.b0 * in[i] + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
        x2 = x1;
        x1 = in[i];
        y2 = y1;
        y1 = y;
        signal += y * y;
        error += (y - out[i]) * (y - out[i]);
    }
    EXPECT_GT(signal, 0.0);
    return 10.0 * std::log10(signal / std::max(error, 1e-300));
}

class BiquadParams : public testing::TestWithParam<FilterParamsCase> { };

// Whether frequency and Q hold or move, every frame's output is the written formulas' for that
// frame's values, carried through the filter's state from frame to frame. (Held settings run
// eight frames a block, from weights worked out once; a cut-off near 0 Hz with a high Q,
// which rings for seconds, is where those weights need the most precision.)
TEST_P(BiquadParams, EveryFrameFollowsTheWrittenFormulas)
{
    const FilterParamsCase& c = GetParam();
    constexpr std::size_t frames = 24000;
    NoiseThroughBiquad graph(frames);
    graph.filter->setType(c.type);
    c.frequency(graph.filter->frequency());
    c.q(graph.filter->Q());
    const std::vector<float> out = graph.context.render(frames);

    const std::vector<BiquadFilterType> type(frames, c.type);
    EXPECT_GT(ratioToWrittenFormulas(graph.noise->getChannelData(), out, type, paramValues(c.frequency, frames),
                                     paramValues(c.q, frames)),
              130.0)
        << c.name;
}

// A filter whose cut-off moves keeps what a held Q gives while it holds; a Q or type set
// between renders takes effect all the same.
TEST(Biquad, AMovingFilterFollowsEveryNewQAndType)
{
    constexpr std::size_t chunk = 40 * RenderQuantum::frames;
    const std::vector<FilterCase> settings = {{BiquadFilterType::lowpass, 0.0, 2.0},
                                              {BiquadFilterType::lowpass, 0.0, 9.0},
                                              {BiquadFilterType::bandpass, 0.0, 9.0},
                                              {BiquadFilterType::highpass, 0.0, -3.0}};
    const std::size_t frames = chunk * settings.size();
    const Automation sweep = [](AudioParam& p) {
        p.setValueAtTime(300.0f, 0.0);
        p.exponentialRampToValueAtTime(9000.0f, 0.4);
    };
    NoiseThroughBiquad graph(frames);
    sweep(graph.filter->frequency());
    std::vector<float> out, q;
    std::vector<BiquadFilterType> type;
    for (const FilterCase& setting : settings) {
        graph.filter->setType(setting.type);
        graph.filter->Q().setValue(static_cast<float>(setting.q));
        const std::vector<float> part = graph.context.render(chunk);
        out.insert(out.end(), part.begin(), part.end());
        q.insert(q.end(), chunk, static_cast<float>(setting.q));
        type.insert(type.end(), chunk, setting.type);
    }
    EXPECT_GT(ratioToWrittenFormulas(graph.noise->getChannelData(), out, type, paramValues(sweep, frames), q), 130.0);
}

// A held filter that rings for seconds (a cut-off of 1 Hz, Q 30 dB) stays with the recursion on
// its own coefficients over 20 s of noise, to the precision of the float samples: weights of
// the block form rounded carelessly would move its poles and drift from it.
TEST(Biquad, AHeldFilterThatRingsLongStaysWithItsRecursion)
{
    constexpr std::size_t frames = 20 * 48000;
    NoiseThroughBiquad graph(frames);
    graph.filter->frequency().setValue(1.0f);
    graph.filter->Q().setValue(30.0f);
    const std::vector<float> out = graph.context.render(frames);

    const BiquadCoefficients k = biquadCoefficients(BiquadFilterType::lowpass, 1.0, 30.0, rate);
    const std::span<const float> in = graph.noise->getChannelData();
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    double signal = 0.0, error = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double y = k.b0 * in[i] + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
        x2 = std::exchange(x1, in[i]);
        y2 = std::exchange(y1, y);
        signal += y * y;
        error += (y - out[i]) * (y - out[i]);
    }
    EXPECT_GT(10.0 * std::log10(signal / error), 145.0);
}

// Filters of the same settings read one response; an entry nobody holds keeps its response for
// the next filter of those settings until other settings need the room; with every entry
// held, there is none to give.
TEST(SharedBlockResponses, ShareBySettingsAndReuseWhatNobodyHolds)
{
    SharedBlockResponses shared;
    using Settings = SharedBlockResponses::Settings;
    bool fresh = false;
    BiquadBlockResponse* first = shared.acquire({BiquadFilterType::bandpass, 3000.0f, 2.0f}, fresh);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(shared.acquire({BiquadFilterType::bandpass, 3000.0f, 2.0f}, fresh), first);
    EXPECT_FALSE(fresh);
    EXPECT_NE(shared.acquire({BiquadFilterType::lowpass, 3000.0f, 2.0f}, fresh), first);
    EXPECT_TRUE(fresh);

    // The first settings let go by both holders: still there for the next filter.
    shared.release(first);
    shared.release(first);
    EXPECT_EQ(shared.acquire({BiquadFilterType::bandpass, 3000.0f, 2.0f}, fresh), first);
    EXPECT_FALSE(fresh);
    shared.release(first);

    // Other settings fill the room, taking the entry nobody holds last of all.
    std::vector<BiquadBlockResponse*> held;
    for (int i = 0; i < SharedBlockResponses::capacity - 1; ++i) {
        held.push_back(shared.acquire(Settings{BiquadFilterType::highpass, 100.0f + i, 1.0f}, fresh));
        ASSERT_NE(held.back(), nullptr);
        EXPECT_TRUE(fresh);
    }
    EXPECT_EQ(held.back(), first);
    EXPECT_EQ(shared.acquire({BiquadFilterType::bandpass, 3000.0f, 2.0f}, fresh), nullptr);
    shared.release(held.front());
    EXPECT_EQ(shared.acquire({BiquadFilterType::bandpass, 3000.0f, 2.0f}, fresh), held.front());
    EXPECT_TRUE(fresh);
}

// More filters than the shared responses hold, some of the same settings, each follow their own
// settings; after they retire, a second set, some with settings the first had, does too.
TEST(Biquad, ManyFiltersAtOnceEachFollowTheirOwnSettings)
{
    constexpr std::size_t frames = 4 * RenderQuantum::frames;
    constexpr int filters = SharedBlockResponses::capacity + 12;
    OfflineAudioContext context(rate);
    auto noise = context.createBuffer(frames, rate);
    std::uint32_t state = 7;
    for (float& sample : noise->getChannelData()) {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<float>(state) / 4294967296.0f - 0.5f;
    }
    const BiquadFilterType types[] = {BiquadFilterType::lowpass, BiquadFilterType::highpass,
                                      BiquadFilterType::bandpass};
    for (int round = 0; round < 2; ++round) {
        std::vector<FilterCase> settings;
        for (int i = 0; i < filters; ++i) {
            const int n = i % 4 == 3 ? i - 1 : i + round * filters / 2; // every fourth repeats
            settings.push_back({types[n % 3], 150.0 + 211.0 * n, 0.5 + n % 5});
        }
        {
            auto source = context.createBufferSource();
            source->setBuffer(noise);
            for (const FilterCase& setting : settings) {
                auto filter = context.createBiquadFilter();
                filter->setType(setting.type);
                filter->frequency().setValue(static_cast<float>(setting.cutoff));
                filter->Q().setValue(static_cast<float>(setting.q));
                source->connect(*filter).connect(context.destination());
            }
            source->start(context.currentTime());
        }
        const std::vector<float> out = context.render(frames);

        std::vector<double> expected(frames, 0.0);
        const std::span<const float> in = noise->getChannelData();
        for (const FilterCase& setting : settings) {
            const BiquadCoefficients k = writtenCoefficients(setting.type, setting.cutoff, setting.q);
            double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
            for (std::size_t i = 0; i < frames; ++i) {
                const double y = k.b0 * in[i] + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
                x2 = std::exchange(x1, in[i]);
                y2 = std::exchange(y1, y);
                expected[i] += y;
            }
        }
        double signal = 0.0, error = 0.0;
        for (std::size_t i = 0; i < frames; ++i) {
            signal += expected[i] * expected[i];
            error += (expected[i] - out[i]) * (expected[i] - out[i]);
        }
        EXPECT_GT(10.0 * std::log10(signal / error), 120.0) << "round " << round;
        context.render(48000); // the filters ring out, go quiet and retire
        EXPECT_EQ(context.liveNodeCount(), 0u) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BiquadParams,
    testing::Values(
        FilterParamsCase{"a pluck's lowpass closing exponentially", BiquadFilterType::lowpass,
                         [](AudioParam& p) {
                             p.setValueAtTime(16000.0f, 0.0);
                             p.exponentialRampToValueAtTime(60.0f, 0.5);
                         },
                         [](AudioParam& p) { p.setValue(2.0f); }},
        FilterParamsCase{"a highpass whose Q in decibels rises", BiquadFilterType::highpass,
                         [](AudioParam& p) { p.setValue(3000.0f); },
                         [](AudioParam& p) {
                             p.setValueAtTime(-3.0f, 0.0);
                             p.linearRampToValueAtTime(15.0f, 0.5);
                         }},
        FilterParamsCase{"a bandpass with both moving", BiquadFilterType::bandpass,
                         [](AudioParam& p) {
                             p.setValueAtTime(200.0f, 0.0);
                             p.exponentialRampToValueAtTime(8000.0f, 0.5);
                         },
                         [](AudioParam& p) {
                             p.setValueAtTime(0.3f, 0.0);
                             p.exponentialRampToValueAtTime(20.0f, 0.5);
                         }},
        FilterParamsCase{"a lowpass from Nyquist to 0 Hz", BiquadFilterType::lowpass,
                         [](AudioParam& p) {
                             p.setValueAtTime(24000.0f, 0.0);
                             p.linearRampToValueAtTime(0.0f, 0.4);
                         },
                         [](AudioParam& p) { p.setValue(6.0f); }},
        FilterParamsCase{"a highpass from 0 Hz up to Nyquist, Q moving", BiquadFilterType::highpass,
                         [](AudioParam& p) {
                             p.setValueAtTime(0.0f, 0.0);
                             p.linearRampToValueAtTime(24000.0f, 0.3);
                         },
                         [](AudioParam& p) {
                             p.setValueAtTime(12.0f, 0.0);
                             p.linearRampToValueAtTime(-6.0f, 0.5);
                         }},
        FilterParamsCase{"a lowpass whose cut-off jumps between frames of a quantum", BiquadFilterType::lowpass,
                         [](AudioParam& p) {
                             for (int k = 0; k < 200; ++k)
                                 p.setValueAtTime(k % 2 == 0 ? 300.0f : 9000.0f, k * 37 / rate);
                         },
                         [](AudioParam& p) {
                             p.setValueAtTime(0.0f, 0.0);
                             p.linearRampToValueAtTime(10.0f, 0.1);
                         }},
        FilterParamsCase{"a lowpass held at 20 Hz, Q 40 dB", BiquadFilterType::lowpass,
                         [](AudioParam& p) { p.setValue(20.0f); }, [](AudioParam& p) { p.setValue(40.0f); }},
        FilterParamsCase{"a lowpass held at 2 Hz, Q 30 dB", BiquadFilterType::lowpass,
                         [](AudioParam& p) { p.setValue(2.0f); }, [](AudioParam& p) { p.setValue(30.0f); }},
        FilterParamsCase{"a highpass held at 3000 Hz, Q 12 dB", BiquadFilterType::highpass,
                         [](AudioParam& p) { p.setValue(3000.0f); }, [](AudioParam& p) { p.setValue(12.0f); }},
        FilterParamsCase{"a bandpass held at 100 Hz, Q 1000", BiquadFilterType::bandpass,
                         [](AudioParam& p) { p.setValue(100.0f); }, [](AudioParam& p) { p.setValue(1000.0f); }},
        FilterParamsCase{"a lowpass held at Nyquist", BiquadFilterType::lowpass,
                         [](AudioParam& p) { p.setValue(24000.0f); }, [](AudioParam& p) { p.setValue(3.0f); }},
        FilterParamsCase{"a lowpass held a while at each of several settings", BiquadFilterType::lowpass,
                         [](AudioParam& p) {
                             for (int k = 0; k < 12; ++k)
                                 p.setValueAtTime(k % 3 == 0 ? 20.0f : k % 3 == 1 ? 8000.0f : 700.0f, k * 1000 / rate);
                         },
                         [](AudioParam& p) {
                             for (int k = 0; k < 5; ++k)
                                 p.setValueAtTime(k % 2 == 0 ? 20.0f : -3.0f, k * 2560 / rate);
                         }},
        FilterParamsCase{"a bandpass whose Q falls through 0", BiquadFilterType::bandpass,
                         [](AudioParam& p) { p.setValue(1000.0f); },
                         [](AudioParam& p) {
                             p.setValueAtTime(4.0f, 0.0);
                             p.linearRampToValueAtTime(-1.0f, 0.5);
                         }}));

// Steady output level of the compressor for a constant input level x (a DC input long enough
// for the detector and the gain to settle).
double compressedLevel(double x, double threshold, double ratio)
{
    OfflineAudioContext context(rate);
    auto source = onesSource(context, 2.0);
    auto level = context.createGain();
    level->gain().setValue(static_cast<float>(x));
    auto compressor = context.createDynamicsCompressor();
    compressor->threshold().setValue(static_cast<float>(threshold));
    compressor->ratio().setValue(static_cast<float>(ratio));
    source->connect(*level).connect(*compressor).connect(context.destination());
    const std::vector<float> out = context.render(72000);
    return out[71999];
}

TEST(Compressor, W3CDefaults)
{
    OfflineAudioContext context(rate);
    auto compressor = context.createDynamicsCompressor();
    EXPECT_EQ(compressor->threshold().value(), -24.0f);
    EXPECT_EQ(compressor->knee().value(), 30.0f);
    EXPECT_EQ(compressor->ratio().value(), 12.0f);
    EXPECT_FLOAT_EQ(compressor->attack().value(), 0.003f);
    EXPECT_EQ(compressor->release().value(), 0.25f);
    EXPECT_EQ(compressor->reduction(), 0.0f);
}

// The master bus setting: threshold −6 dB, ratio 4, knee 30 dB (so the knee runs from −6 to
// +24 dB).
TEST(Compressor, StaticCurveAtThresholdMinus6Ratio4)
{
    const double threshold = -6.0, ratio = 4.0;
    auto gainDb = [&](double inDb) {
        const double x = std::pow(10.0, inDb / 20.0);
        return decibels(compressedLevel(x, threshold, ratio) / x);
    };
    // Below the threshold the curve is the identity: only the make-up gain acts.
    const double makeupDb = gainDb(-20.0);
    EXPECT_NEAR(gainDb(-12.0), makeupDb, 0.01);
    EXPECT_GT(makeupDb, 0.0);
    // The make-up gain is (1 / curve(1))^0.6.
    const double fullScaleCurveDb = gainDb(0.0) - makeupDb;
    EXPECT_NEAR(makeupDb, -0.6 * fullScaleCurveDb, 0.02);
    // Through the knee the gain falls smoothly...
    double previous = makeupDb;
    for (double inDb : {-3.0, 0.0, 6.0, 12.0, 18.0}) {
        const double g = gainDb(inDb);
        EXPECT_LT(g, previous) << inDb;
        EXPECT_GT(g + inDb, previous + inDb - 6.0) << "output level rises with the input";
        previous = g;
    }
    // ...and past its end the output rises 1 dB per `ratio` dB.
    const double slope = ((gainDb(40.0) + 40.0) - (gainDb(30.0) + 30.0)) / 10.0;
    EXPECT_NEAR(slope, 1.0 / ratio, 0.01);
}

TEST(Compressor, DelaysBy6MsAndReportsItsReduction)
{
    OfflineAudioContext context(rate);
    auto source = onesSource(context, 1.0, 0.01);
    auto compressor = context.createDynamicsCompressor();
    source->connect(*compressor).connect(context.destination());
    const std::vector<float> out = context.render(24000);
    std::size_t first = 0;
    while (first < out.size() && out[first] == 0.0f)
        ++first;
    EXPECT_EQ(first, 480u + 288u);
    // The reduction is the settled gain without the make-up gain (which a quiet input shows).
    const double makeupDb = decibels(compressedLevel(0.01, -24.0, 12.0) / 0.01);
    EXPECT_LT(compressor->reduction(), -3.0f);
    EXPECT_NEAR(compressor->reduction(), decibels(out.back()) - makeupDb, 0.01);
}

// The compressor as first written: every frame through the curve, the detector, the gain and
// the delay line. The node skips that work where the envelope rests, and must still give the
// same samples to the bit. Params are as the node reads them: floats.
struct FrameByFrameCompressor {
    float threshold = -6.0f, knee = 30.0f, ratio = 4.0f, attack = 0.003f, release = 0.25f;
    CompressorCurve curve;
    std::vector<float> delay = std::vector<float>(2048);
    int write = 0;
    double average = 1.0;
    double gain = 1.0;
    int silentFrames = 0;
    bool quiet = true;

    void process(const float* input, bool sounding, float* out)
    {
        constexpr int frames = RenderQuantum::frames;
        const double detectorRate = 1.0 - std::exp(-1.0 / (0.0015 * rate));
        const double attackRate = 1.0 - std::exp(-1.0 / (attack * rate));
        const double releaseFactor = std::pow(10.0, 0.5 / (release * rate));
        const int delayFrames = static_cast<int>(std::lround(0.006 * rate));
        silentFrames = sounding ? 0 : std::min(silentFrames + frames, 2048);
        if (!sounding && quiet) {
            average = 1.0 - (1.0 - average) * std::pow(1.0 - detectorRate, frames);
            gain = std::min(1.0, gain * std::pow(releaseFactor, frames));
            std::fill(out, out + frames, 0.0f);
            return;
        }
        curve.configure(threshold, knee, ratio);
        const double makeup = curve.makeupGain();
        for (int i = 0; i < frames; ++i) {
            const float in = sounding ? input[i] : 0.0f;
            const double x = std::abs(static_cast<double>(in));
            const double attenuation = x < 0.0001 ? 1.0 : curve.output(x) / x;
            const bool releasing = attenuation > gain;
            average = std::min(1.0, average + (attenuation - average) * detectorRate);
            if (releasing)
                gain = std::min(1.0, gain * releaseFactor);
            else
                gain += (average - gain) * attackRate;
            delay[write] = in;
            const float delayed = delay[(write - delayFrames) & 2047];
            write = (write + 1) & 2047;
            out[i] = static_cast<float>(delayed * gain * makeup);
        }
        quiet = silentFrames > delayFrames;
    }
    float reduction() const { return static_cast<float>(20.0 * std::log10(gain)); }
};

// Quiet passages, loud hits, a gap and a change of attack and release half way: the node's
// output and reduction match the frame-by-frame compressor at every quantum.
TEST(Compressor, RestingPassagesSoundAsEveryFrameComputed)
{
    const BusSignal signal;
    OfflineAudioContext context(rate);
    auto compressor = context.createDynamicsCompressor();
    compressor->threshold().setValue(-6.0f);
    compressor->ratio().setValue(4.0f);
    constexpr std::size_t change = 750; // the quantum from which attack and release change
    const double changeTime = change * BusSignal::quantum / rate;
    compressor->attack().setValueAtTime(0.01f, changeTime);
    compressor->release().setValueAtTime(0.1f, changeTime);
    signal.playInto(context, *compressor);

    FrameByFrameCompressor reference;
    std::vector<float> expected(BusSignal::quantum);
    float deepest = 0.0f;
    for (std::size_t q = 0; q * BusSignal::quantum < BusSignal::length; ++q) {
        if (q == change) {
            reference.attack = 0.01f;
            reference.release = 0.1f;
        }
        const std::vector<float> out = context.render(BusSignal::quantum);
        reference.process(&signal.samples[q * BusSignal::quantum], BusSignal::sounding(q), expected.data());
        for (std::size_t i = 0; i < BusSignal::quantum; ++i)
            ASSERT_EQ(out[i], expected[i]) << "frame " << q * BusSignal::quantum + i;
        ASSERT_EQ(compressor->reduction(), reference.reduction()) << "quantum " << q;
        deepest = std::min(deepest, compressor->reduction());
    }
    EXPECT_LT(deepest, -2.0f);                // the loud stretch was compressed
    EXPECT_EQ(compressor->reduction(), 0.0f); // and the gain came back
}

TEST(Analyser, DecibelSpectrumOfASinePeaksAtItsBinWithTheW3CLevel)
{
    OfflineAudioContext context(rate);
    auto oscillator = context.createOscillator();
    oscillator->frequency().setValue(static_cast<float>(64 * rate / 2048)); // bin 64
    auto level = context.createGain();
    level->gain().setValue(0.5f);
    auto analyser = context.createAnalyser();
    analyser->setFftSize(2048);
    analyser->setSmoothingTimeConstant(0.0);
    oscillator->connect(*level).connect(*analyser); // the analyser needs no onward connection
    oscillator->start(0.0);
    context.render(4800);
    std::vector<float> spectrum(analyser->frequencyBinCount());
    analyser->getFloatFrequencyData(spectrum);
    const auto peak = std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin();
    EXPECT_EQ(peak, 64);
    // Blackman-windowed, scaled by 1/N: a sine of amplitude A reads 0.42 × A / 2.
    EXPECT_NEAR(spectrum[64], decibels(0.42 * 0.5 / 2.0), 0.01);
    EXPECT_LT(spectrum[20], spectrum[64] - 100.0);

    std::vector<float> time(2048);
    analyser->getFloatTimeDomainData(time);
    const std::vector<float> next = context.render(1);
    EXPECT_NEAR(time.back(), 0.5 * std::sin(2.0 * std::numbers::pi * 64.0 / 2048.0 * 4799.0), 1e-5);
}

TEST(Analyser, SmoothsOverTimeAndShowsSilenceAsMinusInfinity)
{
    SampleRing ring(32768);
    Analyser analyser(ring);
    analyser.setFftSize(256);
    std::vector<float> spectrum(128);
    analyser.getFloatFrequencyData(spectrum);
    EXPECT_TRUE(std::isinf(spectrum[10]) && spectrum[10] < 0.0f);

    std::vector<float> tone(256);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * 10.0 * i / 256.0));
    ring.write(tone);
    analyser.setSmoothingTimeConstant(0.5);
    analyser.getFloatFrequencyData(spectrum);
    const float first = spectrum[10];
    EXPECT_NEAR(first, decibels(0.5 * 0.42 / 2.0), 0.01); // half of the new magnitude
    analyser.getFloatFrequencyData(spectrum);
    EXPECT_EQ(spectrum[10], first); // no new samples: no new smoothing step
    ring.write(tone);
    analyser.getFloatFrequencyData(spectrum);
    EXPECT_NEAR(spectrum[10], decibels(0.75 * 0.42 / 2.0), 0.01);
}

TEST(Analyser, SmoothingStartsFromEveryBinEvenWhenFewWereRead)
{
    // Without smoothing only the bins read are worked out; smoothing switched on afterwards
    // must still start from the whole of the last spectrum.
    SampleRing ring(32768);
    Analyser whole(ring), few(ring);
    for (Analyser* analyser : {&whole, &few}) {
        analyser->setFftSize(256);
        analyser->setSmoothingTimeConstant(0);
    }
    std::vector<float> tone(256);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * 40.0 * i / 256.0));
    ring.write(tone);
    std::vector<float> wholeSpectrum(128), fewSpectrum(128);
    whole.getFloatFrequencyData(wholeSpectrum);
    few.getFloatFrequencyData(std::span<float>(fewSpectrum).first(8));
    for (Analyser* analyser : {&whole, &few})
        analyser->setSmoothingTimeConstant(0.5);
    ring.write(std::vector<float>(256, 0.0f));
    whole.getFloatFrequencyData(wholeSpectrum);
    few.getFloatFrequencyData(fewSpectrum);
    EXPECT_NEAR(fewSpectrum[40], decibels(0.5 * 0.42 / 2.0), 0.01); // half the tone, half silence
    EXPECT_EQ(fewSpectrum, wholeSpectrum);
}

TEST(Analyser, IgnoresSizesAndConstantsOutsideTheW3CRange)
{
    SampleRing ring(1024);
    Analyser analyser(ring);
    analyser.setFftSize(1000);
    analyser.setFftSize(16);
    analyser.setSmoothingTimeConstant(1.5);
    EXPECT_EQ(analyser.fftSize(), 2048u);
    EXPECT_EQ(analyser.smoothingTimeConstant(), 0.8);
    std::vector<std::uint8_t> bytes(1024);
    analyser.getByteFrequencyData(bytes);
    EXPECT_EQ(bytes[5], 0);
}

} // namespace
