// Render cost of the audio graph with N voices sounding at once, at 48 kHz in 128-frame
// quanta: half of them a sine under an exponential gain envelope, half a noise buffer through
// a biquad and a gain, each lasting 0.5 s and replaced as it ends (so creating, scheduling
// and retiring nodes is part of the cost). The `realtime` counter is seconds of audio
// rendered per second of CPU: the real-time factor.

#include "audio/graph/offline_audio_context.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr double rate = 48000.0;
constexpr double voiceLength = 0.5;
constexpr int blocksPerSecond = 20; // voices are scheduled every 50 ms, as a scheduler would

class VoiceLoad {
public:
    VoiceLoad(OfflineAudioContext& context, int voices) : context_(context), voices_(voices)
    {
        noise_ = context.createBuffer(static_cast<std::size_t>(rate), rate);
        std::uint64_t state = 12345;
        for (float& sample : noise_->getChannelData()) {
            state = (state * 1103515245 + 12345) % 2147483648;
            sample = static_cast<float>(static_cast<double>(state) / 1073741823.0 - 1.0);
        }
        bus_ = context.createGain();
        bus_->gain().setValue(0.01f);
        bus_->connect(context.destination());
    }

    // Starts this block's share of voices so that `voices` keep sounding.
    void schedule()
    {
        const int perBlock = static_cast<int>(voices_ / (voiceLength * blocksPerSecond));
        const double t = context_.currentTime() + 0.01;
        for (int i = 0; i < perBlock; ++i) {
            if (++count_ % 2 == 0)
                tone(t + i * 1e-4);
            else
                noise(t + i * 1e-4);
        }
    }

private:
    void envelope(AudioParam& gain, double t)
    {
        gain.setValueAtTime(0.0001f, t);
        gain.exponentialRampToValueAtTime(0.8f, t + 0.002);
        gain.exponentialRampToValueAtTime(0.0001f, t + voiceLength - 0.05);
    }

    void tone(double t)
    {
        auto oscillator = context_.createOscillator();
        oscillator->frequency().setValue(static_cast<float>(220 + count_ % 800));
        auto gain = context_.createGain();
        envelope(gain->gain(), t);
        oscillator->connect(*gain).connect(*bus_);
        oscillator->start(t);
        oscillator->stop(t + voiceLength);
    }

    void noise(double t)
    {
        auto source = context_.createBufferSource();
        source->setBuffer(noise_);
        auto filter = context_.createBiquadFilter();
        filter->setType(BiquadFilterType::bandpass);
        filter->frequency().setValue(3000.0f);
        filter->Q().setValue(2.0f);
        auto gain = context_.createGain();
        envelope(gain->gain(), t);
        source->connect(*filter).connect(*gain).connect(*bus_);
        source->start(t, context_.random() * 0.4);
        source->stop(t + voiceLength);
    }

    OfflineAudioContext& context_;
    int voices_;
    std::shared_ptr<AudioBuffer> noise_;
    std::shared_ptr<GainNode> bus_;
    std::uint64_t count_ = 0;
};

void concurrentVoices(benchmark::State& state)
{
    OfflineAudioContext context(rate);
    VoiceLoad load(context, static_cast<int>(state.range(0)));
    std::vector<float> block(static_cast<std::size_t>(rate / blocksPerSecond));
    for (int i = 0; i < blocksPerSecond; ++i) { // reach the steady number of voices first
        load.schedule();
        context.render(block);
    }
    for (auto _ : state) {
        for (int i = 0; i < blocksPerSecond; ++i) {
            load.schedule();
            context.render(block);
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["live_nodes"] = static_cast<double>(context.liveNodeCount());
}

BENCHMARK(concurrentVoices)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);

} // namespace
