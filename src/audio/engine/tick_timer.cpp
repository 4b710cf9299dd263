#include "audio/engine/tick_timer.h"

#include <algorithm>
#include <chrono>
#include <system_error>

TickTimer::TickTimer(int periodMs, std::function<void()> tick)
    : periodMs_(std::max(1, periodMs)), tick_(std::move(tick)), receiver_(std::make_unique<QObject>())
{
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
        quit_.release();
        thread_.join();
    }
    fallback_.reset();
    receiver_.reset();
}

// Wakes on a steady grid of periods. At most one tick waits in the interface thread's queue:
// after a hold-up the interface thread runs one tick, not a burst of them.
void TickTimer::run()
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs_);
    auto due = Clock::now() + period;
    while (!quit_.try_acquire_until(due)) {
        if (!pending_.exchange(true, std::memory_order_acq_rel))
            QMetaObject::invokeMethod(
                receiver_.get(), [this] { deliver(); }, Qt::QueuedConnection);
        due = std::max(due + period, Clock::now());
    }
}

void TickTimer::deliver()
{
    pending_.store(false, std::memory_order_release);
    // A copy, because the tick may end this timer (playback that stops itself).
    const std::function<void()> tick = tick_;
    tick();
}
