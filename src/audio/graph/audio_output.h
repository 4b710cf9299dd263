#pragma once
// Where a real-time context's rendered frames go: the system's audio output, or a null
// output paced by a clock. Both run the graph's render side on their own thread.

#include <atomic>

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts or resumes pulling frames from the graph. Interface thread.
    virtual void resume() = 0;
    // Stops pulling frames (the clock stands still); the device stays open. Interface thread.
    virtual void suspend() = 0;
    virtual bool running() const = 0;          // any thread
    // Seconds from a frame being rendered to it being heard, as the device reports it.
    virtual double outputLatency() const = 0;  // any thread
    // Seconds of buffering the output adds on top of the graph's own quantum.
    virtual double baseLatency() const = 0;    // any thread
};
