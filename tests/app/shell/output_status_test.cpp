// The window tells why nothing can sound: no output at all, or an output lost while playing,
// and nothing is shown as playing meanwhile. The device is a driver the test makes fail.

#include "app/shell/shell.h"
#include "audio/engine/fake_audio_driver.h"
#include "library/store/key_value_store.h"
#include "rhythm/meter.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class OutputStatus : public ::testing::Test {
protected:
    OutputStatus()
        : store_(folder_.filePath("store.sqlite").toStdString()),
          shell_(
              store_, [this] { return openFakeContext(driver); }, 0)
    {
        shell_.resize(1180, 820);
        shell_.show();
    }

    void play() { shell_.context().play(liveSong(buildMeter(4, 4), 120), NowPlaying{.source = PlaySource::Metronome}); }
    void run(double seconds)
    {
        for (double done = 0; done < seconds - 1e-9; done += 0.02) {
            shell_.context().engine().tick();
            driver->play(0.02);
        }
    }
    // The status line's text, or nothing while it is hidden.
    QString shown() const
    {
        const auto* label = shell_.findChild<QLabel*>("outputStatus");
        return label != nullptr && label->isVisible() ? label->text() : QString();
    }

    std::shared_ptr<FakeAudioDriver> driver = std::make_shared<FakeAudioDriver>();
    QTemporaryDir folder_;
    KeyValueStore store_;
    Shell shell_;
};

TEST_F(OutputStatus, NoOutputIsToldAndNothingIsMarkedAsPlaying)
{
    EXPECT_EQ(shown(), "");
    driver->refuse("Connection refused");
    play();
    EXPECT_FALSE(shell_.context().playing());
    EXPECT_EQ(shown(), "No audio output: Connection refused");

    driver->allow();
    play();
    EXPECT_TRUE(shell_.context().playing());
    EXPECT_EQ(shown(), "");
}

TEST_F(OutputStatus, ALostOutputStopsWhatIsShownAsPlayingAndTheWordGoesWhenItReturns)
{
    play();
    run(0.3);
    ASSERT_TRUE(shell_.context().playing());
    driver->vanish("Device or resource busy");
    run(0.04);
    EXPECT_FALSE(shell_.context().playing());
    EXPECT_EQ(shown(), QString::fromUtf8("Audio output lost: Device or resource busy. Trying again…"));

    shell_.context().engine().watchOutput(); // the background try finds it back
    EXPECT_EQ(shown(), "");
}

} // namespace
