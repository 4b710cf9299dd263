#include "audio/graph/system_output.h"

#include "audio/graph/audio_graph.h"

#include <portaudio.h>

#include <algorithm>
#include <cstdlib>

namespace {

// PulseAudio, and PipeWire through its PulseAudio and ALSA paths, read the stream's media
// role from the environment when the stream is made: declare it as music playback. Settings
// the user made are kept, and nothing depends on it working.
void declarePlayback()
{
    setenv("PULSE_PROP_media.role", "music", 0);
    setenv("PIPEWIRE_PROPS", "{ media.role = Music }", 0);
}

std::string message(PaError error)
{
    return Pa_GetErrorText(error);
}

int streamCallback(const void*, void* output, unsigned long frames,
                   const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* self)
{
    static_cast<SystemOutput*>(self)->fill(static_cast<float*>(output), frames);
    return paContinue;
}

}  // namespace

std::unique_ptr<SystemOutput> SystemOutput::open(double preferredSampleRate, double latency,
                                                 std::string* error)
{
    declarePlayback();
    const PaError initialised = Pa_Initialize();
    if (initialised != paNoError) {
        if (error != nullptr)
            *error = message(initialised);
        return nullptr;
    }
    std::unique_ptr<SystemOutput> output(new SystemOutput());
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    if (info == nullptr) {
        if (error != nullptr)
            *error = "no audio output device";
        Pa_Terminate();
        return nullptr;
    }
    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.channelCount = std::clamp(info->maxOutputChannels, 1, 2);
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = std::max(latency, info->defaultLowOutputLatency);
    output->channels_ = parameters.channelCount;

    double rate = preferredSampleRate;
    if (Pa_IsFormatSupported(nullptr, &parameters, rate) != paFormatIsSupported)
        rate = info->defaultSampleRate;
    PaStream* stream = nullptr;
    const PaError opened = Pa_OpenStream(&stream, nullptr, &parameters, rate,
                                         paFramesPerBufferUnspecified, paNoFlag,
                                         &streamCallback, output.get());
    if (opened != paNoError) {
        if (error != nullptr)
            *error = message(opened);
        Pa_Terminate();
        return nullptr;
    }
    output->stream_ = stream;
    output->sampleRate_ = rate;
    if (const PaStreamInfo* streamInfo = Pa_GetStreamInfo(stream)) {
        output->outputLatency_ = streamInfo->outputLatency;
        output->sampleRate_ = streamInfo->sampleRate;
    }
    output->baseLatency_ = RenderQuantum::frames / output->sampleRate_;
    return output;
}

SystemOutput::~SystemOutput()
{
    if (stream_ != nullptr) {
        Pa_StopStream(stream_);
        Pa_CloseStream(stream_);
        Pa_Terminate();
    }
}

bool SystemOutput::start(AudioGraph& graph, std::string* error)
{
    graph_ = &graph;
    running_.store(true, std::memory_order_release);
    const PaError started = Pa_StartStream(stream_);
    if (started != paNoError) {
        running_.store(false, std::memory_order_release);
        if (error != nullptr)
            *error = message(started);
        return false;
    }
    if (const PaStreamInfo* streamInfo = Pa_GetStreamInfo(stream_))
        outputLatency_ = streamInfo->outputLatency;
    return true;
}

void SystemOutput::resume()
{
    running_.store(true, std::memory_order_release);
}

void SystemOutput::suspend()
{
    running_.store(false, std::memory_order_release);
}

// Renders mono and copies it to every channel. Suspended, it plays silence and the graph's
// clock stands still.
void SystemOutput::fill(float* out, unsigned long frames)
{
    if (!running_.load(std::memory_order_acquire)) {
        std::fill(out, out + frames * channels_, 0.0f);
        return;
    }
    float mono[RenderQuantum::frames];
    unsigned long done = 0;
    while (done < frames) {
        const unsigned long count = std::min<unsigned long>(frames - done, RenderQuantum::frames);
        graph_->render(mono, count);
        for (unsigned long i = 0; i < count; ++i)
            for (int c = 0; c < channels_; ++c)
                out[(done + i) * channels_ + c] = mono[i];
        done += count;
    }
}
