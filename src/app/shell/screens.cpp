/*
 * Maps each screen id to a newly made screen built on the shared context; the caller owns the
 * result, and an id outside the handled cases gives null.
 */
#include "app/shell/screens.h"

#include "app/metronome/metronome_screen.h"
#include "app/setlists/setlists_screen.h"
#include "app/songs/song_maps_screen.h"
#include "app/tala/tala_screen.h"
#include "app/tuner/tuner_screen.h"

Screen* makeScreen(ScreenId id, AppContext& context)
{
    switch (id) {
    case ScreenId::Metronome:
        return new MetronomeScreen(context);
    case ScreenId::Songs:
        return new SongMapsScreen(context);
    case ScreenId::Setlists:
        return new SetlistsScreen(context);
    case ScreenId::Tuner:
        return new TunerScreen(context);
    case ScreenId::Tala:
        return new TalaScreen(context);
    }
    return nullptr;
}
