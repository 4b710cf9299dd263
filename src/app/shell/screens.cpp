#include "app/shell/screens.h"

#include "app/metronome/metronome_screen.h"

QWidget* makeScreen(const std::string& id, AppContext& context)
{
    if (id == "metronome")
        return new MetronomeScreen(context);
    return nullptr;
}

std::string screenOfSource(const std::string& source)
{
    if (source == "metronome" || source == "tala")
        return source;
    if (source == "song")
        return "songs";
    if (source == "setlist")
        return "setlists";
    return {};
}
