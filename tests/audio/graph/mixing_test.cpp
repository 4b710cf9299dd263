// Mixing: a node's inputs add up however the graph is shaped (outputs read once or from
// several places, inputs silent for a while, a node's output added into a param, chains
// deeper than the room kept for short-lived samples).

#include "graph_probe.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<GainNode> gainOf(OfflineAudioContext& context, float value)
{
    auto gain = context.createGain();
    gain->gain().setValue(value);
    return gain;
}

TEST(Mixing, EveryInputAddsUpWhereverItsOutputGoes)
{
    OfflineAudioContext context;
    auto mix = gainOf(context, 1.0f);
    mix->connect(context.destination());

    // Silent for the first quanta, then 0.4: the first input the mix reads.
    auto late = onesSource(context, 1.0, 300.0 / context.sampleRate());
    late->connect(*gainOf(context, 0.4f)).connect(*mix);
    // 0.1, read by the mix alone.
    onesSource(context, 1.0)->connect(*gainOf(context, 0.1f)).connect(*mix);
    // 0.2 read from two places: by the mix, and halved by another gain into the mix.
    auto shared = gainOf(context, 0.2f);
    onesSource(context, 1.0)->connect(*shared);
    shared->connect(*mix);
    shared->connect(*gainOf(context, 0.5f)).connect(*mix);
    // A source that never starts, read between two that sound (the mix reads its newest
    // input first).
    context.createOscillator()->connect(*mix);
    // A gain of 0 whose param has 0.01 added by a node's output: 0.01.
    auto modulated = gainOf(context, 0.0f);
    onesSource(context, 1.0)->connect(*gainOf(context, 0.01f)).connect(modulated->gain());
    onesSource(context, 1.0)->connect(*modulated).connect(*mix);

    const std::vector<float> rendered = context.render(1024);
    for (std::size_t i = 0; i < rendered.size(); ++i)
        ASSERT_NEAR(rendered[i], i < 300 ? 0.41f : 0.81f, 1e-6f) << "frame " << i;
}

// A bus of hundreds of inputs, which follows the chains of its next inputs ahead while one
// renders: chains of every depth, silent ones and one with a param input among them all add up.
TEST(Mixing, ABusOfHundredsOfInputsAddsEveryOne)
{
    OfflineAudioContext context;
    auto bus = gainOf(context, 1.0f);
    bus->connect(context.destination());
    double expected = 0.0;
    for (int j = 0; j < 300; ++j) {
        const float value = static_cast<float>(j % 7 + 1) / 1024.0f;
        AudioNode* last = onesSource(context, 1.0).get();
        switch (j % 5) {
        case 0: // a source straight into the bus
            break;
        case 1: // a source that never starts
            last = context.createOscillator().get();
            break;
        case 2: // a chain three gains deep
            last = &last->connect(*gainOf(context, 2.0f)).connect(*gainOf(context, 0.5f));
            break;
        case 3: { // a gain of 0 whose param has a node's output added
            auto modulated = gainOf(context, 0.0f);
            onesSource(context, 1.0)->connect(modulated->gain());
            last = &last->connect(*modulated);
            break;
        }
        default: // read from two places: the bus and a gain into the bus
            last->connect(*gainOf(context, value)).connect(*bus);
            expected += value;
            break;
        }
        last->connect(*gainOf(context, value)).connect(*bus);
        if (j % 5 != 1)
            expected += value;
    }
    for (const float sample : context.render(512))
        ASSERT_NEAR(sample, expected, 1e-5);
}

TEST(Mixing, AChainDeeperThanTheScratchRoomStillSounds)
{
    OfflineAudioContext context;
    std::shared_ptr<AudioNode> end = onesSource(context, 1.0);
    AudioNode* last = end.get();
    std::vector<std::shared_ptr<GainNode>> chain;
    for (int i = 0; i < 100; ++i) {
        chain.push_back(gainOf(context, i % 2 == 0 ? 2.0f : 0.5f));
        last = &last->connect(*chain.back());
    }
    last->connect(context.destination());
    for (const float sample : context.render(512))
        ASSERT_FLOAT_EQ(sample, 1.0f);
}

} // namespace
