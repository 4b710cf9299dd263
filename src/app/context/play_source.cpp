/*
 * Maps each playback source to its lower-case word.
 */
#include "app/context/play_source.h"

QString playSourceWord(PlaySource source)
{
    switch (source) {
    case PlaySource::Metronome:
        return QStringLiteral("metronome");
    case PlaySource::Song:
        return QStringLiteral("song");
    case PlaySource::Setlist:
        return QStringLiteral("setlist");
    case PlaySource::Tala:
        return QStringLiteral("tala");
    }
    // Only a value outside the enum's four members gets here: empty text.
    return {};
}
