#pragma once
// What every screen receives from the shell: the shared state and its setters, playback, what
// sounds now and the end-of-song hand-over slot. Records are values: a screen builds the changed
// record and hands it to a setter, which replaces the old one; the shell saves after each change.
// Screens follow the state through the change signals. Interface thread only.

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/context/play_source.h"
#include "audio/engine/mix_patch.h"
#include "library/setlist.h"
#include "library/settings.h"
#include "rhythm/song.h"

class AudioEngine;
class KeyValueStore;
struct NowSnapshot;

// What is playing and for which screen; set by the screen that starts playback.
struct NowPlaying {
    PlaySource source = PlaySource::Metronome;
    std::string songId{};    // with a song: the song map started from the Song maps screen
    std::string setlistId{}; // with a setlist: the setlist being run
    int index = 0;           // with a setlist: position among the setlist's existing songs
};

// Members given are laid over the settings, one level deep; the others stay.
struct SettingsPatch {
    std::optional<Mix> mix{};
    std::optional<Rhythm> rhythm{};
    std::optional<double> bpm{};
    std::optional<Automation> automation{};
    std::optional<int> countInBars{};
    std::optional<double> a4{};
    std::optional<double> saHz{};
    std::optional<std::string> tab{}; // a screen's stored text, see screenText
};

Settings patched(Settings settings, const SettingsPatch& patch);

// The hand-over slot: one action or nothing, run when a song ends by itself.
using HandOver = std::function<void()>;

class AppContext : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The one engine; screens call its update, jumpTo, previews, ensure and drone operations.
    virtual AudioEngine& engine() = 0;
    // The store, for a screen's own small record kept under a key of its own (the Tala
    // screen's settings); the shared state is saved by the shell alone.
    virtual KeyValueStore& store() = 0;

    virtual const Settings& settings() const = 0;
    // Changing `tab` switches the screen.
    virtual void setSettings(const SettingsPatch& patch) = 0;
    // Hands the patch to the engine at once (a volume change is heard at once), then lays it
    // over settings.mix.
    virtual void setMix(const MixPatch& patch) = 0;

    virtual const std::vector<Song>& songs() const = 0;
    virtual void setSongs(std::vector<Song> songs) = 0;

    virtual const std::vector<Setlist>& setlists() const = 0;
    virtual void setSetlists(std::vector<Setlist> setlists) = 0;

    // What the last play recorded; nothing while nothing plays.
    virtual const std::optional<NowPlaying>& playing() const = 0;
    // Empties the hand-over slot and starts the song, replacing whatever played without an
    // end notice; then records `playing`.
    virtual void play(const Song& song, const NowPlaying& playing, int firstSection = 0) = 0;
    // Empties the hand-over slot and stops without an end notice.
    virtual void stop() = 0;

    // What sounds now; every member empty while nothing plays.
    virtual const NowSnapshot& now() const = 0;

    // Filled by a screen (the Setlists screen); emptied by every play and stop.
    virtual HandOver& onEnd() = 0;

signals:
    void settingsChanged();
    void songsChanged();
    void setlistsChanged();
    void playingChanged();
    void nowChanged();
    // The engine's word on the audio output changed (engine().outputStatus()).
    void outputStatusChanged();
};
