// Fire and forget: nodes nobody holds are retired when they end and freed on the interface
// side; the render side never allocates or frees.

#include "graph_probe.h"

#include "audio/graph/audio_graph.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> countingAllocations{false};
std::atomic<long> allocationsSeen{0};

} // namespace

// Counts heap allocations made while countingAllocations is set (this test program only).
void* operator new(std::size_t size)
{
    if (countingAllocations.load(std::memory_order_relaxed))
        allocationsSeen.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    if (countingAllocations.load(std::memory_order_relaxed) && p != nullptr)
        allocationsSeen.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

constexpr double rate = 48000.0;

std::shared_ptr<AudioBuffer> noise(AudioContext& context)
{
    auto buffer = context.createBuffer(static_cast<std::size_t>(rate), rate);
    std::uint64_t state = 12345;
    for (float& sample : buffer->getChannelData()) {
        state = (state * 1103515245 + 12345) % 2147483648;
        sample = static_cast<float>(static_cast<double>(state) / 1073741823.0 - 1.0);
    }
    return buffer;
}

// A click as the voices make them: a tone blip and a filtered noise burst, nothing kept.
void fireAndForget(AudioContext& context, AudioNode& destination, const std::shared_ptr<AudioBuffer>& buffer, double t)
{
    auto oscillator = context.createOscillator();
    auto envelope = context.createGain();
    envelope->gain().setValueAtTime(0.0001f, t);
    envelope->gain().exponentialRampToValueAtTime(0.5f, t + 0.002);
    envelope->gain().exponentialRampToValueAtTime(0.0001f, t + 0.004);
    oscillator->connect(*envelope).connect(destination);
    oscillator->start(t);
    oscillator->stop(t + 0.006);

    auto source = context.createBufferSource();
    source->setBuffer(buffer);
    auto filter = context.createBiquadFilter();
    filter->setType(BiquadFilterType::highpass);
    auto burst = context.createGain();
    source->connect(*filter).connect(*burst).connect(destination);
    source->start(t, context.random() * 0.5);
    source->stop(t + 0.006);
}

TEST(NodeLifetime, HundredThousandForgottenVoicesLeaveNothingBehind)
{
    OfflineAudioContext context(rate);
    const auto buffer = noise(context);
    auto bus = context.createGain();
    bus->connect(context.destination());
    std::vector<float> block(384);
    std::size_t heapAfterWarmUp = 0;
    for (int batch = 0; batch < 2000; ++batch) {
        const double t = context.currentTime() + 0.005;
        for (int i = 0; i < 50; ++i)
            fireAndForget(context, *bus, buffer, t + i * 0.00005);
        context.render(block);
        if (batch == 100)
            heapAfterWarmUp = mallinfo2().uordblks;
    }
    context.render(9600);
    EXPECT_EQ(context.liveNodeCount(), 1u); // the bus, still held
    EXPECT_LT(mallinfo2().uordblks, heapAfterWarmUp + 256 * 1024) << "the heap keeps growing with the voices";
    bus.reset();
    context.render(256);
    EXPECT_EQ(context.liveNodeCount(), 0u);
}

TEST(NodeLifetime, HeldNodesStayAndStoppedSourcesGoOnlyWhenReleased)
{
    OfflineAudioContext context(rate);
    auto gain = context.createGain(); // held, no inputs: stays
    auto oscillator = context.createOscillator();
    oscillator->connect(*gain).connect(context.destination());
    oscillator->start(0.0);
    oscillator->stop(0.01);
    context.render(2400);
    EXPECT_EQ(context.liveNodeCount(), 2u);
    oscillator.reset(); // ended and released: retired
    context.render(256);
    EXPECT_EQ(context.liveNodeCount(), 1u);
    // A source released before it starts plays at its time all the same.
    auto late = context.createOscillator();
    late->connect(*gain);
    late->start(context.currentTime() + 0.01);
    late.reset();
    const std::vector<float> out = context.render(1920);
    EXPECT_NE(peakAmplitude(out, 960, 1920), 0.0);
    EXPECT_EQ(context.liveNodeCount(), 2u);
}

// Nodes retire whether or not anything pulls them: a stopped source never connected, and a
// voice cut off from the output before its buffer has played to the end.
TEST(NodeLifetime, ForgottenNodesThatNothingPullsRetireToo)
{
    OfflineAudioContext context(rate);
    auto alone = context.createOscillator();
    alone->start(0.0);
    alone->stop(0.01);
    auto cutOff = onesSource(context, 0.05);
    auto gain = context.createGain();
    cutOff->connect(*gain).connect(context.destination());
    context.render(256);
    gain->disconnect();
    alone.reset();
    cutOff.reset();
    gain.reset();
    context.render(9600);
    EXPECT_EQ(context.liveNodeCount(), 0u);
}

TEST(NodeLifetime, DisconnectAndCyclesAreSafe)
{
    OfflineAudioContext context(rate);
    auto source = onesSource(context, 1.0);
    auto a = context.createGain();
    auto b = context.createGain();
    source->connect(*a).connect(*b).connect(*a); // a cycle: renders silence, no hang
    b->connect(context.destination());
    context.render(256);
    a->disconnect();
    const std::vector<float> out = context.render(256);
    EXPECT_EQ(peakAmplitude(out, 0, out.size()), 0.0);
}

// The render side alone, quantum by quantum, with nodes being added, scheduled, ended and
// retired: not one allocation or free.
TEST(NodeLifetime, RenderingAllocatesNothing)
{
    auto graph = std::make_shared<AudioGraph>(rate);
    auto bus = graph->adopt(new GainNode(*graph));
    bus->connect(graph->destination());
    auto compressor = graph->adopt(new DynamicsCompressorNode(*graph));
    auto analyser = graph->adopt(new AnalyserNode(*graph));
    bus->connect(*analyser);
    float out[RenderQuantum::frames];
    long renderAllocations = 0;
    for (int quantum = 0; quantum < 400; ++quantum) {
        const double t = static_cast<double>(graph->renderedFrames()) / rate;
        if (quantum % 10 == 0) {
            auto oscillator = graph->adopt(new OscillatorNode(*graph, graph->waves()));
            oscillator->setType(OscillatorType::sawtooth);
            auto filter = graph->adopt(new BiquadFilterNode(*graph));
            filter->frequency().setValueAtTime(4000.0f, t).exponentialRampToValueAtTime(300.0f, t + 0.05);
            auto gain = graph->adopt(new GainNode(*graph));
            gain->gain().setTargetAtTime(0.0f, t + 0.01, 0.005);
            oscillator->connect(*filter).connect(*gain).connect(*bus);
            gain->connect(compressor->threshold());
            oscillator->start(t + 0.001);
            oscillator->stop(t + 0.06);
        }
        countingAllocations = true;
        graph->renderQuantum(out);
        countingAllocations = false;
        renderAllocations += allocationsSeen.exchange(0);
        graph->collect();
    }
    EXPECT_EQ(renderAllocations, 0);
    EXPECT_LE(graph->nodeCount(), 40u);
}

} // namespace
