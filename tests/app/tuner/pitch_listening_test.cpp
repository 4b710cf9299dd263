/*
 * Checks that PitchListening, once given a sample ring at 48 kHz, calls its tracker's onFrame on a
 * timer of about 40 ms, and that stop ends the ticking.
 */
#include "app/tuner/pitch_listening.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PitchListening, TicksEveryFortyMillisecondsWhileListening)
{
    PitchListening listening;
    int frames = 0;
    listening.tracker().onFrame = [&](const PitchFrame&) { ++frames; };

    ASSERT_TRUE(listening.start("no such host: no such microphone"));
    EXPECT_FALSE(listening.running());

    SampleRing ring(65536);
    listening.listen(ring, 48000);
    listening.listen(ring, 48000); // a second start leaves the one timer
    EXPECT_TRUE(listening.running());
    QTest::qWait(420);
    // At one tick per 40 ms, 420 ms gives about 10 frames; the bounds allow for timer slack.
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 11);

    listening.stop();
    EXPECT_FALSE(listening.running());
    EXPECT_FALSE(listening.tracker().running());
    const int stoppedAt = frames;
    QTest::qWait(100);
    EXPECT_EQ(frames, stoppedAt);
}

} // namespace
