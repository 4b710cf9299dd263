#pragma once
// Runs a pitch tracker on the interface thread: opens the input and ticks the tracker every
// 40 ms until stopped. Listening is exactly the time the tick timer runs. Interface thread.

#include "tuner/pitch_tracker.h"

#include <QObject>
#include <QTimer>

#include <optional>
#include <string>

class PitchListening : public QObject {
    Q_OBJECT
public:
    explicit PitchListening(QObject* parent = nullptr);

    // The tracker whose settings and callbacks the screen sets.
    PitchTracker& tracker() { return tracker_; }

    // Opens the default input (empty id) or exactly that input and starts ticking; the
    // system's own message when it cannot be opened. Does nothing while listening.
    std::optional<std::string> start(const std::string& deviceId = {});
    // Listens to a ring someone else fills, at `sampleRate`, ticking as for the microphone.
    void listen(const SampleRing& ring, double sampleRate);
    // Stops ticking and releases the microphone.
    void stop();
    bool running() const { return timer_.isActive(); }

private:
    void startTicking();

    PitchTracker tracker_;
    QTimer timer_;
};
