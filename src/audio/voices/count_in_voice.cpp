/*
 * Plays the metronome's count-in as one short sine blip through playTone, pitched by the accent.
 */
#include "audio/voices/count_in_voice.h"

#include "audio/voices/primitives.h"

void playCountIn(AudioContext& ctx, AudioNode& destination, double t, int accent, double level)
{
    const double frequency = accent == 3 ? 1568.0 : 1175.0; // G6 on the one, D6 after
    playTone(ctx, destination, t, frequency, frequency, 0.55 * level, 0.07);
}
