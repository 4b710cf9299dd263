#pragma once
// The shell's state behind the AppContext: the stored state (loaded once, saved at start-up
// and after every change by a writer thread), the one engine, what is playing, and what
// sounds now, polled once per display frame while something plays. Interface thread only.

#include "app/context/app_context.h"
#include "audio/engine/audio_engine.h"

#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class KeyValueStore;
class StateSaver;

class AppState final : public AppContext {
    Q_OBJECT
public:
    // `openContext` and `intervalMs` go to the engine: tests give an offline context and tick
    // the engine themselves (interval 0).
    explicit AppState(KeyValueStore& store, AudioEngine::ContextFactory openContext = {}, int intervalMs = 20,
                      QObject* parent = nullptr);
    ~AppState() override;

    AudioEngine& engine() override { return *engine_; }
    KeyValueStore& store() override { return store_; }
    const Settings& settings() const override { return settings_; }
    void setSettings(const SettingsPatch& patch) override;
    void setMix(const MixPatch& patch) override;
    const std::vector<Song>& songs() const override { return *songs_; }
    void setSongs(std::vector<Song> songs) override;
    const std::vector<Setlist>& setlists() const override { return *setlists_; }
    void setSetlists(std::vector<Setlist> setlists) override;
    const std::optional<NowPlaying>& playing() const override { return playing_; }
    void play(const Song& song, const NowPlaying& playing, int firstSection = 0) override;
    void stop() override;
    const NowSnapshot& now() const override { return now_; }
    HandOver& onEnd() override { return onEnd_; }

    // One display frame's look at what sounds: publishes the engine's snapshot when the times
    // of its tick, polyrhythm or syllable events changed.
    void pollNowSnapshot();

    // What the user should know about the library: a value that could not be read and where
    // its copy is, a store that cannot be written, a write that failed.
    const std::vector<std::string>& notices() const { return notices_; }
    // Waits until every change so far is in the store.
    void flushSaving();

signals:
    void noticesChanged();

private:
    struct NowKey {
        std::optional<double> tick;
        std::optional<double> poly;
        std::optional<double> bol;
        bool operator==(const NowKey&) const = default;
    };

    void save();
    void addNotice(std::string notice);
    void setPlaying(std::optional<NowPlaying> playing);
    void songEnded();
    void outputStatusMoved();

    KeyValueStore& store_;
    std::vector<std::string> notices_;
    std::string unknownMembers_; // of the stored state, written back as they were read
    Settings settings_;
    // Shared with the writer thread, which may still be writing an older list: a list is
    // replaced whole, never changed.
    std::shared_ptr<const std::vector<Song>> songs_;
    std::shared_ptr<const std::vector<Setlist>> setlists_;
    std::optional<NowPlaying> playing_;
    NowSnapshot now_;
    std::optional<NowKey> publishedKey_;
    HandOver onEnd_;
    QTimer frameTimer_;
    std::unique_ptr<AudioEngine> engine_;
    std::unique_ptr<StateSaver> saver_; // last: it writes the newest state while it goes
};
