#pragma once
// The few building blocks every percussive sound is made of: a percussive gain envelope, the
// one shared white-noise buffer, a tone blip, a filtered noise burst and a stack of sine
// partials. Each play call creates short-lived nodes, schedules them at absolute context
// time and forgets them; every source stops itself 0.05 s after its envelope has died away.

#include "audio/graph/audio_context.h"

#include <memory>
#include <span>

// One sine partial of a drum head or bell: a multiple of the base frequency, its amplitude
// relative to the stroke's level, and how long it rings in seconds.
struct SinePartial {
    double multiple = 1.0;
    double amplitude = 1.0;
    double duration = 0.1;
};

// Percussive envelope on a gain: from 0.0001 at t up to `peak` (at least 0.001) at
// t + attack, then down to 0.0001 at t + d, both exponentially. Interface thread.
void applyEnvelope(AudioParam& gain, double t, double peak, double d, double attack = 0.002);

// One second of white noise at the context's sample rate from a fixed generator, made once
// and shared by every noise sound; made again only for a context of another rate.
// Interface thread.
std::shared_ptr<const AudioBuffer> noiseBuffer(AudioContext& ctx);

// A tone blip: an oscillator from f0 gliding exponentially to f1 (not below 20 Hz) over the
// shorter of d and `sweep`, under the envelope (peak, d). Interface thread.
void playTone(AudioContext& ctx, AudioNode& destination, double t, double f0, double f1, double peak, double d,
              OscillatorType type = OscillatorType::sine, double sweep = 0.08);

// A noise burst: the shared noise from a random offset through a biquad filter, under the
// envelope (peak, d). Interface thread.
void playNoise(AudioContext& ctx, AudioNode& destination, double t, double peak, double d, BiquadFilterType filter,
               double frequency, double q = 1.0);

// A partial stack on fundamental f, each partial under its own envelope (level × amplitude,
// its duration, 1 ms attack). A bend b glides each partial from (1 - 0.25 b) up to (1 + b)
// times its frequency at 0.12 s and back to it at 0.35 s. Interface thread.
void playPartials(AudioContext& ctx, AudioNode& destination, double t, double f, std::span<const SinePartial> partials,
                  double level, double bend = 0.0);
