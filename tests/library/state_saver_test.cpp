#include "library/state_saver.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "library/demo.h"
#include "support/temp_folder.h"

namespace {

class StateSaverTest : public TempFolderTest {
protected:
    std::string path() const { return (folder / "taktra.sqlite").string(); }

    SharedState withTempo(double bpm) const
    {
        SharedState state{Settings{}, std::make_shared<const std::vector<Song>>(demoSongs()),
                          std::make_shared<const std::vector<Setlist>>(demoSetlists())};
        state.settings.bpm = bpm;
        return state;
    }

    double storedTempo()
    {
        KeyValueStore store(path());
        std::vector<std::string> notices;
        const double bpm = loadState(store, &notices).settings.bpm;
        EXPECT_TRUE(notices.empty()) << notices[0]; // a whole state, never half a write
        return bpm;
    }
};

TEST_F(StateSaverTest, TheNewestStateIsWrittenAndLeavingWritesIt)
{
    {
        StateSaver saver(path());
        for (int bpm = 60; bpm <= 200; ++bpm)
            saver.save(withTempo(bpm));
        saver.flush();
        EXPECT_EQ(storedTempo(), 200);
        saver.save(withTempo(77));
    } // leaving without a flush still writes the newest state
    EXPECT_EQ(storedTempo(), 77);
}

TEST_F(StateSaverTest, AFailingWriteIsToldOnceUntilAWriteSucceeds)
{
    {
        KeyValueStore store(path());
        ASSERT_EQ(store.put("seed", "x"), std::nullopt);
    }
    // A write of a tempo of 300 fails as a full disk would.
    sqlite3* db = nullptr;
    sqlite3_open(path().c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER full BEFORE UPDATE ON kv WHEN new.value LIKE '%\"bpm\":300%' "
                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    std::vector<std::string> told;
    std::atomic<int> count{0};
    StateSaver saver(path(), [&](const std::string& reason) {
        told.push_back(reason);
        ++count;
    });
    const double tempi[] = {100, 300, 300, 300, 120, 300};
    for (const double bpm : tempi) {
        saver.save(withTempo(bpm));
        saver.flush();
    }
    ASSERT_EQ(count.load(), 2); // the run of three failures is told once, the one after a good write again
    EXPECT_EQ(told[0], "database or disk is full");
    EXPECT_EQ(storedTempo(), 120); // a failed write leaves the last good state whole
}

TEST_F(StateSaverTest, AChangeSurvivesAKillOneSecondLater)
{
    // A child drags the tempo from 40 to 240 as fast as it can, then stops on 123 and waits
    // to be killed, as a user who lets go of the slider.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        StateSaver saver(path());
        for (int bpm = 40; bpm <= 240; ++bpm)
            saver.save(withTempo(bpm));
        saver.save(withTempo(123));
        [[maybe_unused]] auto written = write(pipeEnds[1], "x", 1);
        for (;;)
            pause();
    }
    char done = 0;
    ASSERT_EQ(read(pipeEnds[0], &done, 1), 1);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    EXPECT_EQ(storedTempo(), 123);
}

TEST_F(StateSaverTest, AKillDuringADragLeavesAWholeState)
{
    for (int round = 0; round < 5; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            StateSaver saver(path());
            for (int bpm = 10;; bpm = bpm % 600 + 1) { // a slider step every millisecond
                saver.save(withTempo(bpm));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + 37 * round));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const double bpm = storedTempo();
        EXPECT_GE(bpm, 10);
        EXPECT_LE(bpm, 600);
    }
}

} // namespace
