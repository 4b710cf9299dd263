/*
 * A rate of zero or less falls back to 48000, and every sample starts at zero.
 */
#include "audio/graph/audio_buffer.h"

AudioBuffer::AudioBuffer(std::size_t length, double sampleRate)
    : samples_(length, 0.0f), sampleRate_(sampleRate > 0.0 ? sampleRate : 48000.0)
{ }
