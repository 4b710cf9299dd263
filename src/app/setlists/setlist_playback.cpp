#include "app/setlists/setlist_playback.h"

#include "library/setlist_songs.h"

#include <QTimer>

#include <algorithm>

void playSetlistSong(AppContext& context, const std::string& setlistId, int position)
{
    const std::vector<Setlist>& setlists = context.setlists();
    const auto setlist = std::find_if(setlists.begin(), setlists.end(),
                                      [&](const Setlist& candidate) { return candidate.id == setlistId; });
    if (setlist == setlists.end() || position < 0)
        return;
    const std::vector<SetlistEntry> running = setlistSongs(*setlist, context.songs());
    if (position >= static_cast<int>(running.size()))
        return;
    // A copy: playing changes what the shell holds, which the entry points into.
    const Song song = *running[position].song;
    context.play(song, NowPlaying{.source = PlaySource::Setlist, .setlistId = setlistId, .index = position});
}

HandOver nextSongAfterPause(AppContext& context, const std::string& setlistId, int position)
{
    return [&context, setlistId, position] {
        // The pause belongs to the shell's state, not to a screen: it runs on when the Setlists
        // screen is left.
        auto* pause = new QTimer(&context);
        pause->setSingleShot(true);
        pause->setTimerType(Qt::PreciseTimer);
        // Every play and stop tells the shell's `playing` anew; the song that ended told it
        // before this action ran, so whatever comes now is the user's doing.
        QObject::connect(&context, &AppContext::playingChanged, pause, &QObject::deleteLater);
        QObject::connect(pause, &QTimer::timeout, pause, [&context, pause, setlistId, position] {
            pause->deleteLater();
            playSetlistSong(context, setlistId, position);
        });
        pause->start(pauseBeforeNextSongMs);
    };
}
