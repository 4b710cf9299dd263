/*
 * Opens a PortAudio mono float input stream on a chosen device and copies every block it delivers
 * into the sample ring. open() finds the device by the same host-and-name id that inputs() lists,
 * and uses the device's default rate if the asked one is refused. The callback gets `this` back,
 * so capture() writes to the ring on the capture thread. close() stops the stream before the
 * destructor terminates PortAudio.
 */
#include "audio/graph/microphone_capture.h"

#include <portaudio.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t ringLength = 65536;

// An id is the host API name, ": ", then the device name; an unknown host leaves an empty prefix,
// giving ": Mic".
std::string inputId(const PaDeviceInfo& info)
{
    const PaHostApiInfo* host = Pa_GetHostApiInfo(info.hostApi);
    return std::string(host != nullptr ? host->name : "") + ": " + info.name;
}

int captureCallback(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                    PaStreamCallbackFlags, void* self)
{
    // A null input buffer writes nothing, and paContinue keeps the stream running either way.
    if (input != nullptr)
        static_cast<MicrophoneCapture*>(self)->capture(static_cast<const float*>(input), frames);
    return paContinue;
}

} // namespace

MicrophoneCapture::MicrophoneCapture() : ring_(ringLength)
{
    initialised_ = Pa_Initialize() == paNoError;
}

MicrophoneCapture::~MicrophoneCapture()
{
    close();
    if (initialised_)
        Pa_Terminate();
}

std::vector<AudioInput> MicrophoneCapture::inputs()
{
    std::vector<AudioInput> found;
    // The scan is bracketed by its own Initialize/Terminate pair, so it needs no open
    // MicrophoneCapture.
    if (Pa_Initialize() != paNoError)
        return found;
    const PaDeviceIndex count = Pa_GetDeviceCount();
    for (PaDeviceIndex device = 0; device < count; ++device) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
        if (info != nullptr && info->maxInputChannels > 0)
            found.push_back({inputId(*info), info->name});
    }
    Pa_Terminate();
    return found;
}

std::optional<std::string> MicrophoneCapture::open(const std::string& id, double sampleRate, double blockSeconds)
{
    close();
    if (!initialised_)
        return std::string("the audio system could not be started");
    PaDeviceIndex device = paNoDevice;
    if (id.empty()) {
        device = Pa_GetDefaultInputDevice();
    } else {
        // Exactly the input asked for: no other one stands in for it.
        const PaDeviceIndex count = Pa_GetDeviceCount();
        // The scan stops at the first match, so duplicate ids resolve to the lowest device index.
        for (PaDeviceIndex d = 0; d < count && device == paNoDevice; ++d) {
            const PaDeviceInfo* info = Pa_GetDeviceInfo(d);
            if (info != nullptr && info->maxInputChannels > 0 && inputId(*info) == id)
                device = d;
        }
    }
    const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    if (info == nullptr)
        return id.empty() ? std::string("no audio input device") : "no audio input device \"" + id + "\"";

    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.channelCount = 1;
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = info->defaultHighInputLatency;
    double rate = sampleRate;
    if (Pa_IsFormatSupported(&parameters, nullptr, rate) != paFormatIsSupported)
        rate = info->defaultSampleRate;
    // Left to itself the device delivers a few milliseconds at a time (115 blocks a second
    // through ALSA's pulse plugin), and each block wakes the sound server's client thread
    // and the capture thread.
    const auto block = static_cast<unsigned long>(std::max(1L, std::lround(rate * blockSeconds)));
    // A block is rate × blockSeconds rounded, at least one frame: 48000 Hz and 0.04 s give 1920
    // frames per callback.
    PaStream* stream = nullptr;
    PaError error = Pa_OpenStream(&stream, &parameters, nullptr, rate, block, paNoFlag, &captureCallback, this);
    if (error == paNoError) {
        error = Pa_StartStream(stream);
        // A stream that opened but would not start is closed here, and its start error is
        // returned.
        if (error != paNoError)
            Pa_CloseStream(stream);
    }
    if (error != paNoError)
        return std::string(Pa_GetErrorText(error));
    // stream_ and sampleRate_ change only on success, so a failed open leaves the object closed.
    stream_ = stream;
    sampleRate_ = rate;
    return std::nullopt;
}

void MicrophoneCapture::close()
{
    if (stream_ == nullptr)
        return;
    // The stream is stopped before it is closed, so the callback has finished when the stream is
    // released.
    Pa_StopStream(stream_);
    Pa_CloseStream(stream_);
    stream_ = nullptr;
}

void MicrophoneCapture::capture(const float* in, unsigned long frames)
{
    ring_.write(std::span<const float>(in, frames));
}
