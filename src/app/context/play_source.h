#pragma once
// Who started what is playing. Each source belongs to one screen; the header's stop button
// names a playback by its source's word.

#include <QString>

enum class PlaySource { Metronome, Song, Setlist, Tala };

// "metronome", "song", "setlist", "tala".
QString playSourceWord(PlaySource source);
