// The tick timer: ticks arrive on the interface thread at the period, a held-up interface
// thread gets one tick and not a burst, and nothing arrives after the timer is gone.

#include "audio/engine/tick_timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TickTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QCoreApplication::instance() == nullptr)
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    // Runs the interface thread's event loop for `ms` milliseconds.
    static void spin(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

private:
    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

TEST_F(TickTimerTest, TicksOnTheInterfaceThreadAtItsPeriod)
{
    std::vector<qint64> times;
    QElapsedTimer clock;
    clock.start();
    bool elsewhere = false;
    {
        TickTimer timer(20, [&] {
            times.push_back(clock.elapsed());
            elsewhere |= QThread::currentThread() != QCoreApplication::instance()->thread();
        });
        EXPECT_TRUE(timer.threaded());
        spin(500);
    }
    EXPECT_FALSE(elsewhere);
    // About 25 ticks; a loaded machine may lose a few, never gain.
    EXPECT_GE(times.size(), 15u);
    EXPECT_LE(times.size(), 26u);
    const std::size_t count = times.size();
    spin(100);
    EXPECT_EQ(times.size(), count); // none after the timer is gone
}

TEST_F(TickTimerTest, HeldUpInterfaceThreadGetsOneTickNotABurst)
{
    int ticks = 0;
    TickTimer timer(10, [&] { ++ticks; });
    QThread::msleep(200); // the interface thread is busy; the timer thread keeps waking
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 1);
}

TEST_F(TickTimerTest, TickMayStopItsOwnTimer)
{
    int ticks = 0;
    std::unique_ptr<TickTimer> timer;
    timer = std::make_unique<TickTimer>(10, [&] {
        ++ticks;
        timer.reset();
    });
    spin(200);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer, nullptr);
}

} // namespace
