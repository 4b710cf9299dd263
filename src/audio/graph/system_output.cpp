#include "audio/graph/system_output.h"

#include "audio/graph/audio_graph.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <pa_linux_alsa.h>
#include <portaudio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// PulseAudio, and PipeWire through its PulseAudio and ALSA paths, read the stream's media
// role from the environment when the stream is made: declare it as music playback. Settings
// the user made are kept, and nothing depends on it working.
void declarePlayback()
{
    setenv("PULSE_PROP_media.role", "music", 0);
    setenv("PIPEWIRE_PROPS", "{ media.role = Music }", 0);
}

void ignoreAlsa(const char*, int, const char*, int, const char*, ...)
{ }
void ignoreJack(const char*)
{ }

// Looking for devices, ALSA reports every card it cannot find and JACK every server that is
// not running, dozens of lines on stderr. What matters is said once, when the output opens.
void quietenProbing()
{
    snd_lib_error_set_handler(&ignoreAlsa);
    jack_set_error_function(&ignoreJack);
    jack_set_info_function(&ignoreJack);
}

// PortAudio's message, or the host's own where PortAudio only says the host failed.
std::string message(PaError error)
{
    if (error == paUnanticipatedHostError) {
        const PaHostErrorInfo* host = Pa_GetLastHostErrorInfo();
        if (host != nullptr && host->errorText != nullptr && *host->errorText != '\0')
            return host->errorText;
    }
    return Pa_GetErrorText(error);
}

int streamCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                   PaStreamCallbackFlags, void* self)
{
    static_cast<SystemOutput*>(self)->fill(static_cast<float*>(output), frames);
    return paContinue;
}

void streamFinished(void* self)
{
    static_cast<SystemOutput*>(self)->finished();
}

// Frames the stream asks for at a time: about half the latency at 48 kHz, so the device still
// holds two blocks. Each block wakes the render thread and the sound server's client thread and
// costs the same plumbing through ALSA and the sound server, whatever its length, so blocks of
// this size make the whole program cost about a fifth less than blocks of half of it while a
// tala plays. The latency itself is set by suggestedLatency.
constexpr unsigned long framesPerCallback = 2048;

} // namespace

std::unique_ptr<AudioOutput> SystemAudioDriver::open(double sampleRate, bool exactRate, std::string* error)
{
    auto fail = [error](std::string reason) {
        if (error != nullptr)
            *error = std::move(reason);
        return nullptr;
    };
    declarePlayback();
    quietenProbing();
    const PaError initialised = Pa_Initialize();
    if (initialised != paNoError)
        return fail(message(initialised));
    // From here on the output's destructor ends PortAudio's use.
    std::unique_ptr<SystemOutput> output(new SystemOutput());
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    if (info == nullptr) {
        Pa_Terminate();
        return fail("no output device was found");
    }
    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.channelCount = std::clamp(info->maxOutputChannels, 1, 2);
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = std::max(latency_, info->defaultLowOutputLatency);
    output->channels_ = parameters.channelCount;
    output->deviceName_ = info->name;

    double rate = sampleRate;
    if (Pa_IsFormatSupported(nullptr, &parameters, rate) != paFormatIsSupported) {
        if (exactRate) {
            Pa_Terminate();
            return fail("the output device cannot play at " + std::to_string(std::lround(rate)) + " Hz");
        }
        rate = info->defaultSampleRate;
    }
    PaStream* stream = nullptr;
    const PaError opened =
        Pa_OpenStream(&stream, nullptr, &parameters, rate, framesPerCallback, paNoFlag, &streamCallback, output.get());
    if (opened != paNoError) {
        std::string reason = message(opened);
        Pa_Terminate();
        return fail(std::move(reason));
    }
    output->stream_ = stream;
    output->sampleRate_ = rate;
    if (const PaStreamInfo* streamInfo = Pa_GetStreamInfo(stream)) {
        output->outputLatency_ = streamInfo->outputLatency;
        output->sampleRate_ = streamInfo->sampleRate;
    }
    output->baseLatency_ = RenderQuantum::frames / output->sampleRate_;
    Pa_SetStreamFinishedCallback(stream, &streamFinished);
    // Asks for real-time scheduling of the stream's thread; refused, it runs as before.
    if (const PaHostApiInfo* host = Pa_GetHostApiInfo(info->hostApi); host != nullptr && host->type == paALSA)
        PaAlsa_EnableRealtimeScheduling(stream, 1);
    return output;
}

SystemOutput::~SystemOutput()
{
    if (stream_ != nullptr) {
        stopping_.store(true, std::memory_order_release);
        Pa_AbortStream(stream_);
        Pa_CloseStream(stream_);
        Pa_Terminate();
    }
}

bool SystemOutput::start(AudioGraph& graph, std::string* error)
{
    graph_ = &graph;
    if (!resume(error))
        return false;
    std::fprintf(stderr, "Taktra: audio output \"%s\", %ld Hz, latency %ld ms\n", deviceName_.c_str(),
                 std::lround(sampleRate_), std::lround(outputLatency_ * 1000));
    return true;
}

bool SystemOutput::resume(std::string* error)
{
    if (running() || failed())
        return running();
    stopping_.store(false, std::memory_order_release);
    renderThread_.store(0, std::memory_order_release);
    const PaError started = Pa_StartStream(stream_);
    if (started != paNoError) {
        if (error != nullptr)
            *error = message(started);
        return false;
    }
    running_.store(true, std::memory_order_release);
    if (const PaStreamInfo* streamInfo = Pa_GetStreamInfo(stream_))
        outputLatency_ = streamInfo->outputLatency;
    return true;
}

// Stops the stream: its thread ends, the device is free to sleep, and nothing wakes until the
// next resume.
void SystemOutput::suspend()
{
    if (!running())
        return;
    stopping_.store(true, std::memory_order_release);
    running_.store(false, std::memory_order_release);
    Pa_AbortStream(stream_);
}

std::string SystemOutput::failure() const
{
    const PaHostErrorInfo* host = Pa_GetLastHostErrorInfo();
    if (host != nullptr && host->errorCode != 0 && host->errorText != nullptr && *host->errorText != '\0')
        return host->errorText;
    return "the audio device stopped";
}

void SystemOutput::finished()
{
    if (stopping_.load(std::memory_order_acquire))
        return;
    running_.store(false, std::memory_order_release);
    failed_.store(true, std::memory_order_release);
}

// Renders mono and copies it to every channel.
void SystemOutput::fill(float* out, unsigned long frames)
{
    // Who pulls the frames is asked once per stream thread, so that it can be given real-time
    // priority.
    if (renderThread_.load(std::memory_order_relaxed) == 0)
        renderThread_.store(gettid(), std::memory_order_release);
    graph_->stampDeviceRequest();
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
