#include "app/shell/screens.h"

#include "app/metronome/metronome_screen.h"

Screen* makeScreen(ScreenId id, AppContext& context)
{
    switch (id) {
    case ScreenId::Metronome:
        return new MetronomeScreen(context);
    case ScreenId::Songs:
    case ScreenId::Setlists:
    case ScreenId::Tuner:
    case ScreenId::Tala:
        return nullptr;
    }
    return nullptr;
}
