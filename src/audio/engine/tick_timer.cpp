#include "audio/engine/tick_timer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <sys/prctl.h>
#include <system_error>

TickTimer::TickTimer(int periodMs, std::function<void()> tick)
    : periodMs_(std::max(1, periodMs)), tick_(std::move(tick)), receiver_(std::make_unique<QObject>())
{
    sem_init(&quit_, 0, 0);
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        fallback_ = std::make_unique<QTimer>();
        fallback_->setTimerType(Qt::PreciseTimer);
        QObject::connect(fallback_.get(), &QTimer::timeout, receiver_.get(), [this] { deliver(); });
        fallback_->start(periodMs_);
    }
}

TickTimer::~TickTimer()
{
    if (thread_.joinable()) {
        sem_post(&quit_);
        thread_.join();
    }
    sem_destroy(&quit_);
    fallback_.reset();
    receiver_.reset();
}

// Wakes on a steady grid of periods. At most one tick waits in the interface thread's queue:
// after a hold-up the interface thread runs one tick, not a burst of them.
void TickTimer::run()
{
    // A tick may come a few milliseconds late (the look-ahead covers seven and a half periods),
    // so the system may join its wake-up to another one instead of waking the processor for it.
    prctl(PR_SET_TIMERSLACK, 4'000'000UL);
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs_);
    auto due = Clock::now() + period;
    while (!quitBy(due)) {
        if (!pending_.exchange(true, std::memory_order_acq_rel))
            QMetaObject::invokeMethod(
                receiver_.get(), [this] { deliver(); }, Qt::QueuedConnection);
        due = std::max(due + period, Clock::now());
    }
}

// The steady clock is CLOCK_MONOTONIC, so its time serves as the deadline as it is.
bool TickTimer::quitBy(std::chrono::steady_clock::time_point due)
{
    const auto since = due.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    const timespec deadline{static_cast<time_t>(seconds.count()),
                            static_cast<long>(std::chrono::nanoseconds(since - seconds).count())};
    while (sem_clockwait(&quit_, CLOCK_MONOTONIC, &deadline) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

void TickTimer::deliver()
{
    pending_.store(false, std::memory_order_release);
    // A copy, because the tick may end this timer (playback that stops itself).
    const std::function<void()> tick = tick_;
    tick();
}
