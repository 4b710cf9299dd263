// The real-time side without a sound card: the null output's clock, the system output's
// failure, the microphone's failure message, and the FFT and sample ring underneath the
// analyser.

#include "audio/graph/audio_context.h"
#include "audio/graph/microphone_capture.h"
#include "audio/graph/real_fft.h"
#include "audio/graph/sample_ring.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <numbers>
#include <set>
#include <thread>

namespace {

TEST(RealTimeContext, NullOutputClockAdvancesInRealTimeAndStandsStillWhenSuspended)
{
    // The null output drives the clock from real time, so this test runs on a machine with no
    // sound card.
    AudioContextOptions options;
    options.useSystemOutput = false;
    AudioContext context(options);
    EXPECT_EQ(context.outputKind(), AudioOutputKind::null);
    EXPECT_EQ(context.state(), AudioContextState::running);
    EXPECT_EQ(context.outputLatency(), 0.0);
    auto oscillator = context.createOscillator(); // the graph renders meanwhile
    oscillator->connect(context.destination());
    oscillator->start(0.0);
    // After 300 ms the clock should be near 0.3 s; the bounds are loose so that a slow or busy
    // machine still passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double advanced = context.currentTime();
    EXPECT_GT(advanced, 0.1); // generous: the machine may be busy
    EXPECT_LT(advanced, 1.0);

    context.suspend();
    EXPECT_EQ(context.state(), AudioContextState::suspended);
    // These 50 ms pass before `held` is read, so both readings are taken well after suspend()
    // returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double held = context.currentTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(context.currentTime(), held);
    context.resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // In 100 ms of running, the clock is expected to move on by more than 0.02 s.
    EXPECT_GT(context.currentTime(), held + 0.02);
}

TEST(RealTimeContext, PlaybackTimeMovesOnBetweenTheOutputsRequestsAndNeverBack)
{
    AudioContextOptions options;
    options.useSystemOutput = false;
    AudioContext context(options);
    // Waits 60 ms so the output has started asking for blocks before the clocks are sampled.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    std::set<double> rendered;
    std::set<double> played;
    double last = 0.0;
    // Two hundred samples taken about 1 ms apart: playbackTime must never go back and never pass
    // currentTime.
    for (int i = 0; i < 200; ++i) {
        const double playing = context.playbackTime();
        const double current = context.currentTime();
        EXPECT_GE(playing, last);
        EXPECT_LE(playing, current);
        rendered.insert(current);
        played.insert(playing);
        last = playing;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The output renders a block at a time, and the played clock moves on in between.
    EXPECT_GT(played.size(), 2 * rendered.size());
}

TEST(RealTimeContext, OpensTheSystemOutputOrSaysWhyNotWithoutFallingBackToSilence)
{
    // Default options ask for the system output, and outputKind() says system whether or not the
    // device opened.
    AudioContext context;
    EXPECT_EQ(context.outputKind(), AudioOutputKind::system);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The test accepts either outcome; an interrupted context must carry a non-empty error and
    // keep its clock at zero.
    if (context.state() == AudioContextState::interrupted) {
        EXPECT_FALSE(context.outputError().empty());
        EXPECT_EQ(context.currentTime(), 0.0); // no clock without an output
    } else {
        EXPECT_GT(context.currentTime(), 0.0);
    }
}

TEST(Microphone, AnInputThatIsNotThereGivesAMessageAndStaysClosed)
{
    MicrophoneCapture microphone;
    for (const AudioInput& input : MicrophoneCapture::inputs())
        EXPECT_FALSE(input.id.empty());
    // open() returns an error message, or nothing on success; the message must name the input it
    // was asked for.
    const auto error = microphone.open("no such input", 48000.0, 0.04);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("no such input"), std::string::npos);
    EXPECT_FALSE(microphone.isOpen());
}

TEST(RealFft, TransformsAndInvertsAtUnscaledLevels)
{
    RealFft fft(64);
    std::vector<float> time(64);
    for (int n = 0; n < 64; ++n)
        time[n] = static_cast<float>(std::cos(2.0 * std::numbers::pi * 5.0 * n / 64.0) + 0.25);
    std::vector<std::complex<float>> spectrum(fft.bins());
    fft.forward(time, spectrum);
    EXPECT_NEAR(spectrum[0].real(), 16.0f, 1e-4); // 0.25 × 64
    // A unit cosine on bin 5 of a 64-point transform gives magnitude N/2 = 32, and bin 6 stays
    // empty.
    EXPECT_NEAR(std::abs(spectrum[5]), 32.0f, 1e-4);
    EXPECT_NEAR(std::abs(spectrum[6]), 0.0f, 1e-4);
    std::vector<float> back(64);
    // Neither direction scales, so forward then inverse gives back 64 times the input.
    fft.inverse(spectrum, back);
    for (int n = 0; n < 64; ++n)
        EXPECT_NEAR(back[n], 64.0f * time[n], 1e-3);
    // A size of 7 is refused with std::invalid_argument.
    EXPECT_THROW(RealFft(7), std::invalid_argument);
}

TEST(SampleRing, ReadsTheLatestSamplesOldestFirstWithZerosBeforeTheStart)
{
    // Three writes into a ring of 8 leave the 5 latest reads with two zeros in front for frames
    // never written.
    SampleRing ring(8);
    const float first[] = {1, 2, 3};
    ring.write(first);
    std::vector<float> out(5);
    ring.readLatest(out);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 1, 2, 3}));
    const float more[] = {4, 5, 6, 7, 8, 9, 10};
    // With 10 samples written into 8 slots the ring has wrapped; the latest five are 6 to 10, and
    // written() counts all 10.
    ring.write(more);
    ring.readLatest(out);
    EXPECT_EQ(out, (std::vector<float>{6, 7, 8, 9, 10}));
    EXPECT_EQ(ring.written(), 10u);
}

} // namespace
