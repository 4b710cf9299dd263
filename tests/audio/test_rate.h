#pragma once
// The sample rate at which the voice and engine tests render: 48 kHz, and 44.1 kHz in the
// same tests built a second time (test_audio_44k1), since many sound cards run at it.

#ifndef TAKTRA_TEST_RATE
#define TAKTRA_TEST_RATE 48000
#endif

inline constexpr double testRate = TAKTRA_TEST_RATE;
