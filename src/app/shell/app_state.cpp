#include "app/shell/app_state.h"

#include "library/state_saver.h"
#include "library/stored_state.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// One display frame of the screen the program starts on; 60 Hz when the system does not say.
int frameIntervalMs()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen != nullptr && screen->refreshRate() >= 24 ? screen->refreshRate() : 60.0;
    return std::max(1, static_cast<int>(std::lround(1000.0 / rate)));
}

// The next look at what is heard falls when the next scheduled event is heard, to the
// millisecond, rather than on the next of sixty looks a second. Without one in sight, or
// without a real-time clock, the look comes after a display frame; a far event is looked for
// again meanwhile, since a change of tempo may schedule an earlier one.
int nextLookMs(std::optional<double> until)
{
    constexpr int longestWaitMs = 100;
    if (!until)
        return frameIntervalMs();
    return std::clamp(static_cast<int>(std::ceil(*until * 1000.0)), 1, longestWaitMs);
}

std::optional<double> eventTime(const std::optional<PlayEvent>& event)
{
    return event ? std::optional<double>(event->time) : std::nullopt;
}

} // namespace

AppState::AppState(KeyValueStore& store, AudioEngine::ContextFactory openContext, int intervalMs, QObject* parent)
    : AppContext(parent), store_(store)
{
    StoredState state = loadState(store_, &notices_);
    settings_ = std::move(state.settings);
    songs_ = std::make_shared<const std::vector<Song>>(std::move(state.songs));
    setlists_ = std::make_shared<const std::vector<Setlist>>(std::move(state.setlists));
    unknownMembers_ = std::move(state.unknownMembers);
    // A failed write is told on the writer thread; the notice is shown on this one.
    saver_ = std::make_unique<StateSaver>(store_.path(), [this](const std::string& reason) {
        QMetaObject::invokeMethod(
            this, [this, reason] { addNotice("Changes could not be saved: " + reason + "."); }, Qt::QueuedConnection);
    });

    EngineEvents events;
    events.onEnd = [this] { songEnded(); };
    events.onOutputStatus = [this] { outputStatusMoved(); };
    engine_ = std::make_unique<AudioEngine>(std::move(events), 0.15, intervalMs, std::move(openContext));
    engine_->setMix(wholeMixPatch(settings_.mix));

    frameTimer_.setTimerType(Qt::PreciseTimer);
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, &AppState::pollNowSnapshot);
    save();
}

AppState::~AppState()
{
    // The engine's end notice must not reach a state that is going away.
    onEnd_ = nullptr;
    engine_->stop(false);
}

void AppState::save()
{
    saver_->save(SharedState{settings_, songs_, setlists_, unknownMembers_});
}

void AppState::flushSaving()
{
    saver_->flush();
}

void AppState::addNotice(std::string notice)
{
    notices_.push_back(std::move(notice));
    emit noticesChanged();
}

void AppState::setSettings(const SettingsPatch& patch)
{
    settings_ = patched(std::move(settings_), patch);
    save();
    emit settingsChanged();
}

void AppState::setMix(const MixPatch& patch)
{
    engine_->setMix(patch);
    settings_.mix = patched(std::move(settings_.mix), patch);
    save();
    emit settingsChanged();
}

void AppState::setSongs(std::vector<Song> songs)
{
    songs_ = std::make_shared<const std::vector<Song>>(std::move(songs));
    save();
    emit songsChanged();
}

void AppState::setSetlists(std::vector<Setlist> setlists)
{
    setlists_ = std::make_shared<const std::vector<Setlist>>(std::move(setlists));
    save();
    emit setlistsChanged();
}

void AppState::play(const Song& song, const NowPlaying& playing, int firstSection)
{
    onEnd_ = nullptr;
    // A song without sections ends inside the engine's play, and an output that cannot be
    // opened starts nothing: either way nothing is playing afterwards.
    const bool started = engine_->play(song, firstSection) && engine_->running();
    setPlaying(started ? std::optional<NowPlaying>(playing) : std::nullopt);
}

void AppState::stop()
{
    onEnd_ = nullptr;
    engine_->stop(false);
    setPlaying(std::nullopt);
}

void AppState::songEnded()
{
    setPlaying(std::nullopt);
    // The slot is not emptied: the action may start a song, which empties it itself.
    if (HandOver action = onEnd_)
        action();
}

void AppState::outputStatusMoved()
{
    // A lost output has stopped the engine: nothing is shown as playing while nothing sounds.
    if (playing_ && !engine_->running())
        setPlaying(std::nullopt);
    emit outputStatusChanged();
}

void AppState::setPlaying(std::optional<NowPlaying> playing)
{
    const bool wasPlaying = playing_.has_value();
    playing_ = std::move(playing);
    if (playing_) {
        pollNowSnapshot();
    } else {
        frameTimer_.stop();
        if (wasPlaying || publishedKey_) {
            now_ = NowSnapshot{};
            publishedKey_.reset();
            emit nowChanged();
        }
    }
    emit playingChanged();
}

void AppState::pollNowSnapshot()
{
    NowSnapshot snapshot = engine_->now();
    const std::optional<double> untilNext = snapshot.untilNext;
    const NowKey key{eventTime(snapshot.tick), eventTime(snapshot.poly), eventTime(snapshot.bol)};
    if (!publishedKey_ || *publishedKey_ != key) {
        publishedKey_ = key;
        now_ = std::move(snapshot);
        emit nowChanged();
    }
    if (playing_)
        frameTimer_.start(nextLookMs(untilNext));
}
