#pragma once
// Keeps the screen from blanking while something plays: the desktop's screen saver service
// (org.freedesktop.ScreenSaver on the session bus) is asked to inhibit it, and the cookie it
// answers with lifts the inhibition again. Where there is no application, no session bus or
// no such service, nothing happens; every failure is ignored. The calls never wait.

#include <memory>

class WakeLock {
public:
    WakeLock();  // interface thread
    ~WakeLock(); // releases a held lock; interface thread
    WakeLock(const WakeLock&) = delete;
    WakeLock& operator=(const WakeLock&) = delete;

    // Asks for the lock unless it is held. Interface thread.
    void hold();
    // Gives the lock back, also one still being asked for. Interface thread.
    void release();
    // Whether the lock is held or asked for. Interface thread.
    bool held() const;

private:
    struct Request;
    std::shared_ptr<Request> request_; // shared with the answer still on its way
};
