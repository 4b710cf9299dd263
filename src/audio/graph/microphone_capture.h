#pragma once
// Microphone capture through its own PortAudio input stream. The samples (the first channel)
// go into a lock-free ring from which an Analyser reads the latest window; nothing from the
// microphone reaches the output. PortAudio hands over the device's samples as they are: no
// echo cancellation, noise suppression or gain control is applied. Interface thread, except
// where a method says otherwise.

#include "audio/graph/sample_ring.h"

#include <optional>
#include <string>
#include <vector>

struct AudioInput {
    std::string id;    // stable across runs: the host API and device name
    std::string label; // the device name as the system gives it
    bool operator==(const AudioInput&) const = default;
};

class MicrophoneCapture {
public:
    MicrophoneCapture();
    ~MicrophoneCapture();
    MicrophoneCapture(const MicrophoneCapture&) = delete;
    MicrophoneCapture& operator=(const MicrophoneCapture&) = delete;

    // The inputs the system offers now.
    static std::vector<AudioInput> inputs();

    // Opens the default input (empty id) or exactly the input with that id, with no fall-back
    // to another one, at `sampleRate` where the device allows it. The samples arrive in blocks
    // of about `blockSeconds`: a reader that looks every 40 ms needs them no more often, and
    // every block wakes the capture threads. On failure returns the system's own message and
    // stays closed. Opening again first closes.
    std::optional<std::string> open(const std::string& id, double sampleRate, double blockSeconds);
    // Stops capture and releases the device.
    void close();
    bool isOpen() const { return stream_ != nullptr; }
    // The rate the input runs at. Any thread.
    double sampleRate() const { return sampleRate_; }
    // The captured samples (a ring of the latest 65536). Read from the interface thread.
    const SampleRing& samples() const { return ring_; }

    // Takes the device's samples. Capture thread only (the stream calls it).
    void capture(const float* in, unsigned long frames);

private:
    SampleRing ring_;
    void* stream_ = nullptr;
    double sampleRate_ = 48000.0;
    bool initialised_ = false;
};
