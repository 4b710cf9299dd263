#pragma once
// A test signal for the master bus's compressor and limiter: quiet passages long enough for
// their gains to come back to rest, loud decaying hits, exact zeros, samples right at the
// thresholds, and a gap in which nothing plays at all. Played by two buffer sources, so that
// a reference model can follow the node quantum by quantum.

#include "audio/graph/offline_audio_context.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

struct BusSignal {
    static constexpr double rate = 48000.0;
    static constexpr std::size_t quantum = RenderQuantum::frames;
    static constexpr std::size_t gapStart = 375 * quantum; // 1 s
    static constexpr std::size_t gapEnd = 400 * quantum;
    static constexpr std::size_t length = 1500 * quantum; // 4 s

    std::vector<float> samples = std::vector<float>(length); // 0 in the gap

    BusSignal()
    {
        auto at = [](double seconds) { return static_cast<std::size_t>(seconds * rate); };
        auto tone = [&](double from, double to, double amplitude, double frequency) {
            for (std::size_t i = at(from); i < at(to); ++i)
                samples[i] += static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate));
        };
        // A struck sound: loud at once, dying away over tens of milliseconds.
        auto hit = [&](double when, double peak) {
            for (std::size_t i = at(when); i < at(when + 0.2); ++i) {
                const double t = (i - at(when)) / rate;
                samples[i] +=
                    static_cast<float>(peak * std::exp(-t / 0.03) * std::sin(2.0 * std::numbers::pi * 180.0 * t));
            }
        };
        tone(0.0, 1.0, 0.3, 220.0);
        hit(0.1, 2.5);
        hit(0.13, 1.2); // a second hit while the first still rings
        tone(1.0 * gapEnd / rate, 4.0, 0.3, 330.0);
        hit(1.3, 0.7); // compressed, but not limited
        for (std::size_t i = at(1.6); i < at(1.7); ++i)
            samples[i] += 6.0f; // a held loud level, which the compressor pulls well down
        hit(2.45, 3.0);
        for (std::size_t i = at(2.2); i < at(2.3); ++i)
            samples[i] = 0.0f; // exact zeros while the sources play
        // Samples at the edges: the limiter's threshold, and just above it.
        samples[at(3.0)] = 0.95f;
        samples[at(3.0) + 7] = -0.95f;
        samples[at(3.2)] = std::nextafter(0.95f, 1.0f);
        hit(3.6, 1.5);
        for (std::size_t i = gapStart; i < gapEnd; ++i)
            samples[i] = 0.0f;
    }

    // Whether anything enters the node in quantum q.
    static bool sounding(std::size_t q) { return q * quantum < gapStart || q * quantum >= gapEnd; }

    // Plays the signal into `node`, and the node into the context's destination.
    void playInto(OfflineAudioContext& context, AudioNode& node) const
    {
        for (auto [from, to] : {std::pair{std::size_t{0}, gapStart}, std::pair{gapEnd, length}}) {
            auto buffer = context.createBuffer(to - from, rate);
            std::copy(samples.begin() + from, samples.begin() + to, buffer->getChannelData().begin());
            auto source = context.createBufferSource();
            source->setBuffer(buffer);
            source->connect(node);
            source->start(from / rate);
        }
        node.connect(context.destination());
    }
};
