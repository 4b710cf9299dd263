#pragma once
// The scheduler's heartbeat: a background thread that posts a tick to the interface thread
// every period, so the ticks keep coming while the interface thread is busy drawing. The tick
// itself always runs on the interface thread, in its event loop. When no thread can be made,
// an ordinary interface-thread timer of the same period takes its place.

#include <QObject>
#include <QTimer>

#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

class TickTimer {
public:
    // Starts ticking: `tick` runs on the calling thread's event loop every `periodMs`
    // milliseconds (at least 1). Interface thread.
    TickTimer(int periodMs, std::function<void()> tick);
    // Stops: ends the thread and drops a tick still on its way. May be called from within
    // the tick. Interface thread.
    ~TickTimer();
    TickTimer(const TickTimer&) = delete;
    TickTimer& operator=(const TickTimer&) = delete;

    // Whether a background thread makes the ticks (no: the interface-thread timer does).
    // Interface thread.
    bool threaded() const { return thread_.joinable(); }

private:
    void run();
    // Waits until `due`; whether the timer was told to end meanwhile.
    bool quitBy(std::chrono::steady_clock::time_point due);
    void deliver();

    const int periodMs_;
    std::function<void()> tick_;
    // Lives on the interface thread; ticks are posted to it, and deleting it drops those
    // that have not run yet.
    std::unique_ptr<QObject> receiver_;
    std::unique_ptr<QTimer> fallback_;
    std::atomic<bool> pending_{false}; // a tick is posted and has not run yet
    // Posted once to end the thread. A POSIX semaphore, since its timed wait sleeps until the
    // deadline: the standard one's polls the clock hundreds of times a second.
    sem_t quit_;
    std::thread thread_;
};
