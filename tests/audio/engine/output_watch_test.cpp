// The engine and its audio output: no output, an output lost while playing and found again,
// an output that stops asking for frames, and the idle output that sleeps and wakes. The
// device is a driver the test makes fail, vanish and return.

#include "audio/engine/audio_engine.h"
#include "audio/engine/engine_fixture.h"
#include "audio/engine/fake_audio_driver.h"

#include <gtest/gtest.h>

namespace {

class OutputWatch : public ::testing::Test {
protected:
    OutputWatch()
        : engine_(EngineEvents{[this] { ++ends; }, [this] { statuses.push_back(engine_.outputStatus()); }}, 0.15, 0,
                  [this] { return openFakeContext(driver, testRate); })
    { }

    // Plays on as the device and the tick timer would: a tick before every 20 ms.
    void run(double seconds)
    {
        for (double done = 0; done < seconds - 1e-9; done += 0.02) {
            engine_.tick();
            driver->play(0.02);
        }
    }

    // Runs with a look at the output every second, as its watch does.
    void idleFor(double seconds)
    {
        for (double done = 0; done < seconds - 1e-9; done += 1.0) {
            run(1.0);
            engine_.watchOutput();
        }
    }

    AudioEngine& engine() { return engine_; }

    std::shared_ptr<FakeAudioDriver> driver = std::make_shared<FakeAudioDriver>();
    int ends = 0;
    std::vector<std::string> statuses;

private:
    AudioEngine engine_;
};

const Song fourBars = oneBarSong(buildMeter(4, 4), 120, 4);

TEST_F(OutputWatch, WithoutAnOutputPlayFailsWithTheSystemsReasonUntilOneIsThere)
{
    driver->refuse("Connection refused.");
    EXPECT_FALSE(engine().play(fourBars));
    EXPECT_FALSE(engine().running());
    EXPECT_EQ(engine().outputStatus(), "No audio output: Connection refused");
    EXPECT_EQ(engine().ensure(), nullptr);
    engine().preview("wood");       // nothing to play on, and nothing breaks
    EXPECT_EQ(statuses.size(), 1u); // told once, not on every try

    driver->allow();
    EXPECT_TRUE(engine().play(fourBars));
    EXPECT_EQ(engine().outputStatus(), "");
    run(0.3);
    EXPECT_GT(peak(driver->heard), 0.1);
    EXPECT_EQ(statuses, (std::vector<std::string>{"No audio output: Connection refused", ""}));
}

TEST_F(OutputWatch, ALostOutputStopsPlaybackHonestlyAndIsOpenedAgainWhenItReturns)
{
    ASSERT_TRUE(engine().play(fourBars));
    run(0.5);
    driver->vanish("Broken pipe");
    driver->refuse("Connection refused");
    run(0.04); // the next tick notices
    EXPECT_FALSE(engine().running());
    EXPECT_EQ(ends, 0); // not a song that ran out: a setlist must not move on
    EXPECT_EQ(engine().outputStatus(), "Audio output lost: Broken pipe. Trying again…");
    EXPECT_FALSE(engine().play(fourBars));

    engine().watchOutput(); // a try in the background: still refused
    EXPECT_EQ(engine().outputStatus(), "Audio output lost: Connection refused. Trying again…");
    EXPECT_EQ(driver->opened, 1);

    driver->allow();
    engine().watchOutput();
    EXPECT_EQ(driver->opened, 2);
    EXPECT_EQ(engine().outputStatus(), "");
    EXPECT_TRUE(driver->running());
    const std::size_t before = driver->heard.size();
    ASSERT_TRUE(engine().play(fourBars));
    run(0.3);
    EXPECT_GT(peak(driver->heard, static_cast<long>(before)), 0.1);
}

TEST_F(OutputWatch, AnOutputThatStopsAskingForFramesCountsAsLost)
{
    ASSERT_TRUE(engine().play(fourBars));
    run(0.2);
    engine().watchOutput();
    run(0.2);
    engine().watchOutput();
    EXPECT_TRUE(engine().running()); // frames keep coming: all is well

    driver->stall();
    run(0.2);
    engine().watchOutput();
    EXPECT_FALSE(engine().running());
    EXPECT_EQ(engine().outputStatus(), "Audio output lost: the audio device stopped asking for sound. Trying again…");
}

TEST_F(OutputWatch, AnIdleOutputSleepsAndTheNextPlayWakesItWithoutLosingTheFirstBeat)
{
    ASSERT_TRUE(engine().play(oneBarSong(buildMeter(4, 4), 120)));
    idleFor(3.0); // the bar plays and ends
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(driver->running()); // the last click has not been quiet for long enough yet
    idleFor(3.0);
    EXPECT_FALSE(driver->running());
    EXPECT_NE(engine().ensure(), nullptr);
    EXPECT_TRUE(driver->running());
    EXPECT_EQ(driver->opened, 1); // resumed, not opened anew

    // Asleep again, then a play: the first click sounds 0.1 s after the press.
    idleFor(4.0);
    ASSERT_FALSE(driver->running());
    const long pressed = static_cast<long>(driver->heard.size());
    const double clock = engine().ensure()->currentTime(); // a whole quantum ahead of the device
    ASSERT_TRUE(engine().play(fourBars));
    run(0.3);
    const long expected = std::lround((clock + 0.1 + engine().outputDelay()) * testRate);
    EXPECT_NEAR(firstSound(driver->heard, pressed), expected, 2);
    EXPECT_NEAR(expected - pressed, 0.1 * testRate, 128 + 0.01 * testRate);
}

TEST_F(OutputWatch, AnOutputThatCannotResumeAfterSleepingIsOpenedAnewAtOnce)
{
    engine().preview("wood");
    idleFor(5.0);
    ASSERT_FALSE(driver->running());
    driver->vanish("Connection terminated"); // the server restarted while the output slept
    const long pressed = static_cast<long>(driver->heard.size());
    ASSERT_TRUE(engine().play(fourBars));
    EXPECT_EQ(driver->opened, 2);
    EXPECT_EQ(engine().outputStatus(), "");
    run(0.3);
    EXPECT_GT(peak(driver->heard, pressed), 0.1);
}

TEST_F(OutputWatch, NothingSleepsWhilePlayingOrWhileTheDroneSounds)
{
    ASSERT_TRUE(engine().play(oneBarSong(buildMeter(4, 4), 30, 0))); // endless, one beat in 2 s
    idleFor(8.0);
    EXPECT_TRUE(engine().running());
    EXPECT_TRUE(driver->running());
    engine().stop(false);

    MixPatch drone;
    drone.drone = DroneSettings{"tanpura", "pa", 0.35, false};
    engine().setMix(drone);
    engine().startDrone();
    idleFor(8.0);
    EXPECT_TRUE(driver->running());
    engine().stopDrone();
    idleFor(8.0); // the last plucks ring out under the faded output, then it sleeps
    EXPECT_FALSE(driver->running());
}

} // namespace
