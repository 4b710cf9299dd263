// Sources: sample-accurate start and stop, buffer offsets, oscillator pitch and detune, and
// band-limiting of the oscillator's waveforms.

#include "graph_probe.h"

#include "audio/graph/periodic_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double rate = 48000.0;

// Returns the index of the first non-zero sample, or samples.size() when every sample is zero, so
// an all-silent render never matches a real frame index.
std::size_t firstSounding(const std::vector<float>& samples)
{
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0.0f)
            return i;
    return samples.size();
}

// Scans backwards and returns the last non-zero index, or samples.size() when all are silent;
// callers compare it with endFrame - 1, which a silent render cannot equal.
std::size_t lastSounding(const std::vector<float>& samples)
{
    for (std::size_t i = samples.size(); i > 0; --i)
        if (samples[i - 1] != 0.0f)
            return i - 1;
    return samples.size();
}

// Expected frames come from rounding to the nearest frame at 48 kHz, e.g. 0.0123456 s × 48000 =
// 592.59, so the first frame is 593, and 0.0987654 s gives 4740.74, so the first silent frame is
// 4741.
struct StartStop {
    double start;
    double stop;
    std::size_t firstFrame; // round(start × rate)
    std::size_t endFrame;   // round(stop × rate): the first silent frame
};

class SampleAccuracy : public testing::TestWithParam<StartStop> { };

// Renders 9600 frames (0.2 s), past the latest stop frame in the table (6720), so the end of each
// case falls inside the render.
TEST_P(SampleAccuracy, BufferSourceSoundsFromRoundedStartToRoundedStop)
{
    const StartStop& c = GetParam();
    OfflineAudioContext context(rate);
    auto source = onesSource(context, 1.0, c.start);
    source->stop(c.stop);
    source->connect(context.destination());
    const std::vector<float> out = context.render(9600);
    EXPECT_EQ(firstSounding(out), c.firstFrame);
    EXPECT_EQ(lastSounding(out), c.endFrame - 1);
}

// A 100 Hz square has a 480-frame period, so every start and stop in the table falls mid-cycle;
// even the case that rounds to frame 0 must give silence at frame 0 and sound at frame 1.
TEST_P(SampleAccuracy, OscillatorSoundsFromRoundedStartToRoundedStop)
{
    const StartStop& c = GetParam();
    OfflineAudioContext context(rate);
    auto oscillator = context.createOscillator();
    oscillator->setType(OscillatorType::square);
    oscillator->frequency().setValue(100.0f);
    oscillator->start(c.start);
    oscillator->stop(c.stop);
    oscillator->connect(context.destination());
    const std::vector<float> out = context.render(9600);
    // A square starts at phase 0 (value 0) and rises at once.
    EXPECT_EQ(out[c.firstFrame], 0.0f);
    EXPECT_EQ(firstSounding(out), c.firstFrame + 1);
    EXPECT_EQ(lastSounding(out), c.endFrame - 1);
}

// The cases round both ways and fall inside render quanta: 592.59 rounds up to 593, 960.48 rounds
// down to 960, and 0.48 rounds down to frame 0.
INSTANTIATE_TEST_SUITE_P(Times, SampleAccuracy,
                         testing::Values(StartStop{0.05, 0.1, 2400, 4800}, StartStop{0.0123456, 0.0987654, 593, 4741},
                                         StartStop{0.00001, 0.00268, 0, 129}, StartStop{0.02001, 0.14, 960, 6720}));

TEST(BufferSource, StartsAtTheOffsetAndEndsAtTheBuffersEnd)
{
    OfflineAudioContext context(rate);
    // Each sample holds its own index plus one (1..4800), so an output value names the buffer
    // sample it came from and no sample is zero.
    auto buffer = context.createBuffer(4800, rate);
    auto samples = buffer->getChannelData();
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(i + 1);
    auto source = context.createBufferSource();
    source->setBuffer(buffer);
    // 0.01 s is frame 480 and 0.05 s is buffer sample 2400 (value 2401); the remaining 2400
    // samples fill frames 480..2879, so frame 2880 is the first silent one.
    source->start(0.01, 0.05); // from sample 2400
    source->connect(context.destination());
    const std::vector<float> out = context.render(9600);
    EXPECT_EQ(out[479], 0.0f);
    EXPECT_EQ(out[480], 2401.0f);
    EXPECT_EQ(out[480 + 2399], 4800.0f);
    EXPECT_EQ(out[480 + 2400], 0.0f);
    // No stop is scheduled, so the source must end on reaching the buffer's end; the renders
    // before and after dropping the test's own handle give the context quanta in which to release
    // it.
    context.render(256);
    source.reset();
    context.render(256);
    EXPECT_EQ(context.liveNodeCount(), 0u); // it ended by itself
}

TEST(BufferSource, StartInThePastStartsNowFromTheOffset)
{
    OfflineAudioContext context(rate);
    auto buffer = context.createBuffer(1000, rate);
    auto samples = buffer->getChannelData();
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(i);
    // After 1280 frames the clock is near 0.0267 s, so start time 0.0 is already past; playback
    // then begins at frame 0 of the next render, still from sample 10 (offset 10/rate).
    context.render(1280);
    auto source = context.createBufferSource();
    source->setBuffer(buffer);
    source->start(0.0, 10.0 / rate);
    source->connect(context.destination());
    const std::vector<float> out = context.render(128);
    EXPECT_EQ(out[0], 10.0f);
    EXPECT_EQ(out[1], 11.0f);
}

TEST(BufferSource, ABufferAtAnotherRateIsReadAtItsOwnRate)
{
    OfflineAudioContext context(rate);
    // A 24 kHz buffer read at 48 kHz advances half a buffer sample per frame: frame 100 reads
    // sample 50, frame 101 falls midway and gives 50.5, and the 0.1 s buffer lasts 4800 frames, so
    // frame 4799 is the last sounding.
    auto buffer = context.createBuffer(2400, 24000.0); // 0.1 s
    auto samples = buffer->getChannelData();
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(i);
    auto source = context.createBufferSource();
    source->setBuffer(buffer);
    source->start(0.0);
    source->connect(context.destination());
    const std::vector<float> out = context.render(9600);
    EXPECT_FLOAT_EQ(out[100], 50.0f);
    EXPECT_FLOAT_EQ(out[101], 50.5f);
    EXPECT_EQ(lastSounding(out), 4799u);
}

struct Pitch {
    OscillatorType type;
    float frequency;
    float detune;
    double expected;
};

class OscillatorPitch : public testing::TestWithParam<Pitch> { };

TEST_P(OscillatorPitch, SoundsFrequencyTimesTwoToTheDetuneOver1200)
{
    const Pitch& p = GetParam();
    OfflineAudioContext context(rate);
    auto oscillator = context.createOscillator();
    oscillator->setType(p.type);
    oscillator->frequency().setValue(p.frequency);
    oscillator->detune().setValue(p.detune);
    oscillator->connect(context.destination());
    oscillator->start(0.0);
    const std::vector<float> out = context.render(48000);
    // Skips the first 100 frames and allows a relative error of 1e-5, e.g. ±0.0044 Hz at 440 Hz.
    EXPECT_NEAR(measuredFrequency(out, 100, out.size(), rate), p.expected, p.expected * 1e-5);
}

// The last case halves the pitch: -1200 cents is 2^-1, so 3100 Hz sounds at 1550 Hz.
INSTANTIATE_TEST_SUITE_P(
    Waves, OscillatorPitch,
    testing::Values(Pitch{OscillatorType::sine, 440.0f, 0.0f, 440.0},
                    Pitch{OscillatorType::sine, 440.0f, 100.0f, 440.0 * std::pow(2.0, 100.0 / 1200)},
                    Pitch{OscillatorType::square, 261.63f, 3.0f, 261.63 * std::pow(2.0, 3.0 / 1200)},
                    Pitch{OscillatorType::sawtooth, 196.0f, -3.0f, 196.0 * std::pow(2.0, -3.0 / 1200)},
                    Pitch{OscillatorType::triangle, 3100.0f, -1200.0f, 1550.0}));

// The exponential ramp gives f(t) = 200 × 4^t; the window of ±600 frames (±12.5 ms) spans pitches
// of roughly 393 to 407 Hz, hence the 2 Hz tolerance.
TEST(Oscillator, FrequencyRampGlidesAlongTheCurve)
{
    OfflineAudioContext context(rate);
    auto oscillator = context.createOscillator();
    oscillator->frequency().setValueAtTime(200.0f, 0.0).exponentialRampToValueAtTime(800.0f, 1.0);
    oscillator->connect(context.destination());
    oscillator->start(0.0);
    const std::vector<float> out = context.render(48000);
    // Around t = 0.5 s the pitch is 200 × 4^0.5 = 400 Hz.
    EXPECT_NEAR(measuredFrequency(out, 24000 - 600, 24000 + 600, rate), 400.0, 2.0);
}

// A sine whose pitch moves follows, frame by frame, the phase its pitches add up to (each
// frame's step in table positions a float, as for every wave): rising, falling through 0 Hz,
// and started inside a quantum.
TEST(Oscillator, GlidingSineFollowsThePhaseItsPitchesAddUpTo)
{
    struct Glide {
        bool exponential;
        float from;
        float to;
        double start;
    };
    // The second glide is linear from 300 to -300 Hz, crossing 0 Hz half a second in; the starts
    // 0.001 s (frame 48) and 0.0025 s (frame 120) fall inside the first quantum.
    for (const Glide& glide : {Glide{true, 200.0f, 800.0f, 0.0}, Glide{false, 300.0f, -300.0f, 0.001},
                               Glide{true, 3000.0f, 40.0f, 0.0025}}) {
        // The same schedule is applied to the probe's gain and to the oscillator's frequency, so
        // the probe's render gives, frame by frame, the pitch the oscillator should use.
        auto automate = [&glide](AudioParam& param) {
            param.setValueAtTime(glide.from, glide.start);
            if (glide.exponential)
                param.exponentialRampToValueAtTime(glide.to, glide.start + 1.0);
            else
                param.linearRampToValueAtTime(glide.to, glide.start + 1.0);
        };
        // 60000 frames (1.25 s) run past the ramp's end at start + 1 s, so the held final pitch is
        // checked as well.
        constexpr std::size_t length = 60000;
        OfflineAudioContext probeContext(rate);
        GainProbe probe(probeContext);
        automate(probe.gain->gain());
        const std::vector<float> pitches = probeContext.render(length);

        OfflineAudioContext context(rate);
        auto oscillator = context.createOscillator();
        automate(oscillator->frequency());
        oscillator->connect(context.destination());
        oscillator->start(glide.start);
        const std::vector<float> out = context.render(length);

        const PeriodicWave& sine = PeriodicWaveSet::forRate(rate)->wave(OscillatorType::sine);
        // The first sounding frame, e.g. 0.0025 s × 48000 = 120; frames before it must be exactly
        // zero.
        const auto first = static_cast<std::size_t>(std::lround(glide.start * rate));
        // Accumulated phase in whole cycles; it starts at 0, so the first sounding frame must
        // equal sin 0.
        double turns = 0.0;
        for (std::size_t i = 0; i < length; ++i) {
            if (i < first) {
                ASSERT_EQ(out[i], 0.0f);
                continue;
            }
            ASSERT_NEAR(out[i], std::sin(2.0 * std::numbers::pi * turns), 1e-6)
                << "frame " << i << " from " << glide.from;
            // The step is added after frame i is checked, so each frame's expected value uses only
            // the pitches of earlier frames; negative pitches subtract, covering the crossing
            // through 0 Hz.
            turns += static_cast<double>(pitches[i] * sine.rateScale()) / sine.size();
        }
    }
}

// Every basic wave is odd, so at a negative frequency it plays mirrored: frame for frame the
// negation of the positive frequency, through every wrap of the table, with one table (the
// sine) or two blended (the square high up).
TEST(Oscillator, NegativeFrequencyMirrorsTheWave)
{
    // 441.3 Hz is not a whole number, so the table wraps at varying positions, and 2600 Hz is high
    // enough that the square blends two tables.
    for (auto [type, frequency] :
         {std::pair{OscillatorType::sine, 441.3f}, std::pair{OscillatorType::square, 2600.0f}}) {
        // A fresh context for each render, so both signs start from the same clock and phase.
        auto render = [type](float hz) {
            OfflineAudioContext context(rate);
            auto oscillator = context.createOscillator();
            oscillator->setType(type);
            oscillator->frequency().setValue(hz);
            oscillator->connect(context.destination());
            oscillator->start(0.0);
            return context.render(48000);
        };
        const std::vector<float> rising = render(frequency);
        const std::vector<float> falling = render(-frequency);
        for (std::size_t i = 0; i < rising.size(); ++i)
            ASSERT_NEAR(falling[i], -rising[i], 1e-4) << "frame " << i;
    }
}

// The largest component that is not a harmonic of `fundamental`, relative to the fundamental,
// in dB, over one second (so every component falls on a whole-hertz bin).
double worstAlias(const std::vector<float>& out, double fundamental)
{
    // One second at 48 kHz gives 1 Hz bins, so bin k is k hertz.
    const std::vector<double> spectrum = magnitudes(out, 0, 48000);
    // Truncated to whole hertz; every fundamental used here is already whole.
    const auto f0 = static_cast<std::size_t>(fundamental);
    double worst = 0.0;
    for (std::size_t k = 1; k < spectrum.size(); ++k) {
        // Rounds k to the nearest multiple of f0, e.g. f0 = 196 and k = 300 give (300 + 98) / 196
        // × 196 = 392, closer than 196.
        const std::size_t nearestHarmonic = (k + f0 / 2) / f0 * f0;
        // Skips bins within one hertz of any non-zero harmonic; bins below f0/2 round to 0 and
        // still count as alias or DC.
        if (nearestHarmonic != 0 && (k > nearestHarmonic ? k - nearestHarmonic : nearestHarmonic - k) <= 1)
            continue;
        worst = std::max(worst, spectrum[k]);
    }
    // The worst non-harmonic bin relative to the fundamental's bin, so -60 dB means one thousandth
    // of the fundamental's magnitude.
    return decibels(worst / spectrum[f0]);
}

TEST(Oscillator, BandLimitedWavesDoNotAlias)
{
    for (auto [type, frequency] :
         {std::pair{OscillatorType::square, 2600.0f}, std::pair{OscillatorType::sawtooth, 196.0f},
          std::pair{OscillatorType::triangle, 3000.0f}}) {
        OfflineAudioContext context(rate);
        auto oscillator = context.createOscillator();
        oscillator->setType(type);
        oscillator->frequency().setValue(frequency);
        oscillator->connect(context.destination());
        oscillator->start(0.0);
        const std::vector<float> out = context.render(48000);
        EXPECT_LT(worstAlias(out, frequency), -60.0) << static_cast<int>(type) << " " << frequency;
    }
}

// A steady sine stays a pure sine of full scale over a long run: every frame follows from the
// two before it as x[n+1] = 2cos(w) x[n] - x[n-1], across every quantum boundary, from a start
// inside a quantum to a stop inside another.
TEST(Oscillator, SteadySineStaysPure)
{
    OfflineAudioContext context(rate);
    auto oscillator = context.createOscillator();
    const double hz = 1234.567;
    oscillator->frequency().setValue(static_cast<float>(hz));
    oscillator->connect(context.destination());
    // Frame 1000 is 104 frames into the quantum at 896, so the start falls inside a quantum.
    const std::size_t first = 1000;
    // 959952 frames is 7499.625 quanta, so the stop also falls mid-quantum, 48 frames before the
    // render ends.
    const std::size_t stop = 20 * 48000 - 48;
    oscillator->start(first / rate);
    oscillator->stop(stop / rate);
    const std::vector<float> out = context.render(20 * 48000);
    EXPECT_EQ(out[first - 1], 0.0f);
    EXPECT_EQ(out[first], 0.0f); // sin 0
    EXPECT_EQ(out[stop], 0.0f);

    // For a sine stepping w = 2π × hz / rate per frame, every sample satisfies the recurrence
    // x[n+1] = 2cos(w) x[n] - x[n-1], so any phase or amplitude error shows up as a residual.
    const double twiceCos = 2.0 * std::cos(2.0 * std::numbers::pi * hz / rate);
    double worstStep = 0.0;
    // Starts at first + 1 and ends where i + 1 is the last frame before the stop, so the
    // recurrence only uses sounding frames.
    for (std::size_t i = first + 1; i + 1 < stop; ++i)
        worstStep = std::max(worstStep, std::abs(out[i + 1] - (twiceCos * out[i] - out[i - 1])));
    EXPECT_LT(worstStep, 1e-5);
    // The last second includes the 48 silent frames after the stop; a peak within 1e-4 of 1 shows
    // the amplitude has not drifted over 20 seconds.
    const float lastPeak = *std::max_element(out.end() - 48000, out.end());
    EXPECT_NEAR(lastPeak, 1.0f, 1e-4f);
}

// A glide chooses its tables again only when it leaves the pitches that read one table alone:
// every pitch inside a reported steady span reads that very table, unblended.
TEST(Oscillator, SteadySpansReadTheirOneTable)
{
    for (OscillatorType type :
         {OscillatorType::sine, OscillatorType::square, OscillatorType::sawtooth, OscillatorType::triangle}) {
        const PeriodicWave wave(type, rate);
        int spans = 0;
        // Sweeps 5 Hz to the 24 kHz Nyquist limit in 1.3% steps, looking for pitches inside a
        // steady span.
        for (float hz = 5.0f; hz < 24000.0f; hz *= 1.013f) {
            const PeriodicWave::Tables tables = wave.tablesFor(hz);
            if (!tables.steadyAt(hz))
                continue;
            ++spans;
            // Caps the inner walk at the 24 kHz Nyquist limit even when a span's upper bound lies
            // above it.
            const float top = std::min(tables.steadyBelow, 24000.0f);
            // The added 0.01 keeps the walk moving even when a span starts at 0 Hz, where
            // multiplying alone would never advance.
            for (float inside = tables.steadyFrom; inside < top; inside = inside * 1.002f + 0.01f) {
                const PeriodicWave::Tables there = wave.tablesFor(inside);
                // A pitch reads one table alone when both table choices agree or the
                // fewer-partials table has zero weight.
                const bool alone = there.morePartials == there.fewerPartials || there.fewerWeight == 0.0f;
                ASSERT_TRUE(there.morePartials == tables.morePartials && alone)
                    << static_cast<int>(type) << " at " << inside << " Hz";
                ASSERT_TRUE(there.steadyAt(inside));
            }
        }
        // At least one span must be found per wave, or the loop above would check nothing.
        EXPECT_GT(spans, 0) << static_cast<int>(type);
    }
}

TEST(Oscillator, NamesOfTheW3CText)
{
    EXPECT_EQ(oscillatorTypeFromName("sawtooth"), OscillatorType::sawtooth);
    EXPECT_EQ(oscillatorTypeFromName("triangle"), OscillatorType::triangle);
    // Only the exact lower-case names match, so a capitalised name gives no type.
    EXPECT_EQ(oscillatorTypeFromName("Sine"), std::nullopt);
}

TEST(ScheduledSource, SecondStartAndStopBeforeStartAreIgnored)
{
    OfflineAudioContext context(rate);
    // The source is first started at 0.01 s (frame 480), so any sound before frame 480 would mean
    // the second start took effect.
    auto source = onesSource(context, 1.0, 0.01);
    source->start(0.0); // ignored: already started
    source->connect(context.destination());
    auto never = context.createOscillator();
    never->stop(0.0); // ignored: not started
    never->connect(context.destination());
    const std::vector<float> out = context.render(960);
    EXPECT_EQ(firstSounding(out), 480u);
}

} // namespace
