/*
 * Wraps the tracker in a precise 40 ms timer. Both start, which opens an input, and listen, which
 * takes a ring filled elsewhere, begin ticking only when the tracker reports that it runs.
 */
#include "app/tuner/pitch_listening.h"

#include <chrono>

PitchListening::PitchListening(QObject* parent) : QObject(parent)
{
    timer_.setInterval(std::chrono::milliseconds(40));
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { tracker_.tick(); });
}

std::optional<std::string> PitchListening::start(const std::string& deviceId)
{
    // Already ticking: the open input is kept and no error is returned.
    if (running())
        return std::nullopt;
    if (std::optional<std::string> error = tracker_.start(deviceId))
        return error;
    startTicking();
    return std::nullopt;
}

void PitchListening::listen(const SampleRing& ring, double sampleRate)
{
    if (running())
        return;
    tracker_.listen(ring, sampleRate);
    startTicking();
}

void PitchListening::stop()
{
    timer_.stop();
    tracker_.stop();
}

void PitchListening::startTicking()
{
    // If the tracker did not start, the timer stays off, so running() stays false.
    if (tracker_.running())
        timer_.start();
}
