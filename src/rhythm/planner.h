#pragma once
// The Planner: expands a Song into time-ordered PlayEvents, one beat at a time and
// only as far as asked. It knows nothing of audio: it is given a start time in seconds on the
// audio clock and counts on from there. One planner per playback; interface thread only.
//
// It defends itself against records that break the invariants (songs can come from files):
// every planned beat lasts a positive time, each beat plans a bounded number of events, and
// `next` plans at most one beat per call, so it can neither hang nor grow without bound.

#include <cstdint>
#include <optional>
#include <vector>

#include "rhythm/seeded_random.h"
#include "rhythm/song.h"

class Planner {
public:
    // Every planned tempo is held within 10 to 600 bpm, the range of every tempo in the
    // program. 10 bpm is also the floor where a falling tempo trainer (negative stepBpm)
    // stops: it is the slowest tempo a user can set (clampBpm), so the trainer never takes a
    // song anywhere the user could not.
    static constexpr double kMinBpm = 10;
    static constexpr double kMaxBpm = 600;
    // Bounds on what one beat may plan, far beyond anything the builders make (groups of at
    // most 32 units and subdivisions, naḍai up to 9, polyrhythms up to 17, layer ratios of a
    // few syllables per unit). Larger values only come from damaged records.
    static constexpr int kMaxUnits = 64;
    static constexpr int kMaxSubs = 64;
    static constexpr int kMaxBeatBols = 64;
    static constexpr int kMaxPolyCount = 64;
    static constexpr double kMaxLayerRatio = 32;
    static constexpr int kMaxCountInBars = 4;

    // Starts in the count-in when the song has one and at least one section, otherwise at
    // `startSection`. The first beat starts at `startTime` seconds.
    Planner(Song song, double startTime, std::int64_t seed = 7, int startSection = 0);

    // The earliest planned event, removed; plans the next beat when nothing is queued.
    // Nothing when the song is over.
    std::optional<PlayEvent> next();

    // The event `next` would return, left in place; valid until the next call on the planner.
    const PlayEvent* peek();

    // Continues at the first beat of section `index` after the last planned beat; the queue is
    // dropped. An index outside the song is ignored.
    void jumpTo(int index);

    // An edited song; the position is kept and the change is heard from the next beat planned.
    void setSong(Song song);
    const Song& song() const { return song_; }

    int bar() const { return bar_; }
    int songBar() const { return songBar_; }
    int beat() const { return beat_; }
    double time() const { return time_; }
    bool done() const { return done_; }
    std::size_t queued() const { return queue_.size() - head_; }

private:
    const Section& section() const;
    double bpmNow(const Section& section, int beatsInBar) const;
    bool barMuted() const;
    void fillBeat();
    int unitInBar(const std::vector<Beat>& beats) const;
    void advance(int beatsInBar);
    bool inCountIn() const { return sec_ < 0; }
    int countInBars() const;

    Song song_;
    int sec_ = 0;
    int startSec_ = 0;
    int bar_ = 0;
    int songBar_ = 0;
    int beat_ = 0;
    double time_ = 0;
    std::int64_t unitOrigin_ = 0;
    std::vector<PlayEvent> queue_; // one beat's events; taken from head_ on
    std::size_t head_ = 0;
    double queueStart_ = 0; // when the queued beat begins
    int queueSongBar_ = 0;  // the bar counter as that beat began
    SeededRandom random_;
    bool done_ = false;
};
