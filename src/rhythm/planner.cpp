#include "rhythm/planner.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEpsilon = 0.000000001; // keeps a click on a beat boundary in one beat only
// Below this the layer's first syllable would be found before the beat it belongs to (the
// tolerance swamps u0 × ratio); a syllable every thousand units is no layer anyway.
constexpr double kMinLayerRatio = 0.001;
const std::string kRest = "-";

// A rhythm without beats cannot be played as written; it plays as one strong one-unit beat so
// that time still moves on.
const std::vector<Beat>& fallbackBeats()
{
    static const std::vector<Beat> beats = [] {
        Beat beat;
        beat.accent = kStrong;
        return std::vector<Beat>{beat};
    }();
    return beats;
}

const std::vector<Beat>& playedBeats(const Rhythm& rhythm)
{
    return rhythm.beats.empty() ? fallbackBeats() : rhythm.beats;
}

int plannedUnits(const Beat& beat)
{
    return std::clamp(beat.units, 1, Planner::kMaxUnits);
}

int plannedAccent(int accent)
{
    return std::clamp(accent, 0, 3);
}

double plannedBpm(double bpm)
{
    if (std::isnan(bpm))
        return Planner::kMinBpm;
    return std::clamp(bpm, Planner::kMinBpm, Planner::kMaxBpm);
}

double plannedSwing(double swing)
{
    if (std::isnan(swing))
        return 0;
    return std::clamp(swing, 0.0, 0.6);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Stable and allocation-free: a beat's events arrive nearly in time order already.
void sortByTime(std::vector<PlayEvent>& events)
{
    for (std::size_t i = 1; i < events.size(); ++i) {
        if (!(events[i].time < events[i - 1].time))
            continue;
        PlayEvent moving = std::move(events[i]);
        std::size_t j = i;
        while (j > 0 && moving.time < events[j - 1].time) {
            events[j] = std::move(events[j - 1]);
            --j;
        }
        events[j] = std::move(moving);
    }
}

} // namespace

Planner::Planner(Song song, double startTime, std::int64_t seed, int startSection)
    : song_(std::move(song)), startSec_(std::max(0, startSection)), time_(startTime), random_(seed)
{
    queue_.reserve(64);
    if (song_.sections.empty()) {
        done_ = true;
        sec_ = startSec_;
    } else if (countInBars() > 0) {
        sec_ = -1;
        songBar_ = -countInBars();
    } else {
        sec_ = startSec_;
    }
}

int Planner::countInBars() const
{
    return std::clamp(song_.countInBars, 0, kMaxCountInBars);
}

std::optional<PlayEvent> Planner::next()
{
    if (!peek())
        return std::nullopt;
    return std::move(queue_[head_++]);
}

const PlayEvent* Planner::peek()
{
    // Every planned beat yields at least one event, so one pass suffices; the bound is a guard.
    for (int attempt = 0; head_ >= queue_.size() && !done_ && attempt < 4; ++attempt) {
        queue_.clear();
        head_ = 0;
        fillBeat();
    }
    if (head_ >= queue_.size())
        return nullptr;
    return &queue_[head_];
}

void Planner::jumpTo(int index)
{
    if (index < 0 || index >= static_cast<int>(song_.sections.size()))
        return;
    // A beat planned for a look but not one event of it taken yet has not begun to sound: the
    // new section begins in its place rather than after it, so the jump leaves no silent beat.
    if (head_ == 0 && !queue_.empty()) {
        time_ = queueStart_;
        songBar_ = queueSongBar_;
    }
    queue_.clear();
    head_ = 0;
    sec_ = index;
    bar_ = 0;
    beat_ = 0;
    unitOrigin_ = 0;
    done_ = false;
}

void Planner::setSong(Song song)
{
    song_ = std::move(song);
}

const Section& Planner::section() const
{
    const int last = static_cast<int>(song_.sections.size()) - 1;
    return song_.sections[inCountIn() ? std::min(startSec_, last) : std::min(sec_, last)];
}

double Planner::bpmNow(const Section& current, int beatsInBar) const
{
    if (inCountIn())
        return plannedBpm(current.bpm);
    double t = rampBpm(current, bar_, static_cast<double>(beat_) / beatsInBar);
    const TempoTrainer& trainer = song_.automation.trainer;
    if (trainer.on && trainer.everyBars > 0) {
        const double k = static_cast<double>(floorDiv(songBar_, trainer.everyBars));
        t = std::min(std::max(t, trainer.maxBpm), t + k * trainer.stepBpm);
    }
    // Also the floor of a falling trainer (see kMinBpm).
    return plannedBpm(t);
}

bool Planner::barMuted() const
{
    const GapTrainer& gap = song_.automation.gap;
    if (inCountIn() || !gap.on)
        return false;
    const std::int64_t cycle = static_cast<std::int64_t>(gap.playBars) + gap.muteBars;
    return cycle > 0 && songBar_ % cycle >= gap.playBars;
}

int Planner::unitInBar(const std::vector<Beat>& beats) const
{
    int units = 0;
    for (int i = 0; i < beat_; ++i)
        units += plannedUnits(beats[i]);
    return units;
}

void Planner::fillBeat()
{
    if (song_.sections.empty()) {
        done_ = true;
        return;
    }
    const int last = static_cast<int>(song_.sections.size()) - 1;
    if (sec_ > last)
        sec_ = last;
    const bool countIn = inCountIn();
    const Section& current = section();
    queueStart_ = time_;
    queueSongBar_ = songBar_;
    const Rhythm& rhythm = current.rhythm;
    const std::vector<Beat>& beats = playedBeats(rhythm);
    const int beatsInBar = static_cast<int>(beats.size());
    if (beat_ >= beatsInBar || beat_ < 0)
        beat_ = 0;

    const Beat& beat = beats[beat_];
    const int units = plannedUnits(beat);
    const double bpm = bpmNow(current, beatsInBar);
    const double secondsPerUnit = 60 / bpm;
    const double duration = units * secondsPerUnit;

    const RandomMute& randomMute = song_.automation.randomMute;
    bool muted = barMuted();
    if (randomMute.on && !countIn && beat_ != 0)
        muted = random_() * 100 < randomMute.percent || muted;

    PlayEvent base;
    base.section = countIn ? -1 : sec_;
    base.bar = bar_;
    base.songBar = songBar_;
    base.beat = beat_;
    base.bpm = bpm;
    base.muted = muted;

    auto plan = [&](EventKind kind, double time, int accent, std::int64_t sub) -> PlayEvent& {
        PlayEvent& event = queue_.emplace_back(base);
        event.kind = kind;
        event.time = time;
        event.accent = plannedAccent(accent);
        event.sub = sub;
        return event;
    };

    if (countIn) {
        PlayEvent& event = plan(EventKind::Count, time_, beat_ == 0 ? kStrong : kNormal, 0);
        event.muted = false;
    } else {
        // 1. The beat and its subdivisions.
        const int subs = std::clamp(beat.subs, 1, kMaxSubs);
        const double swing = plannedSwing(rhythm.swing);
        const std::size_t firstSub = queue_.size();
        for (int i = 0; i < subs; ++i)
            plan(i == 0 ? EventKind::Beat : EventKind::Sub, time_ + subPosition(subs, i, swing) * duration,
                 subAccent(beat, i), i);

        // 2. The beat's own syllables: on a subdivision they ride on its event, else their own.
        if (rhythm.voice != drumVoice::click && beat.bols && !beat.bols->empty()) {
            const int count = std::min(static_cast<int>(beat.bols->size()), kMaxBeatBols);
            for (int j = 0; j < count; ++j) {
                const std::string& syllable = (*beat.bols)[j];
                if (syllable == kRest)
                    continue;
                if (j * subs % count == 0)
                    queue_[firstSub + j * subs / count].bol = syllable;
                else
                    plan(EventKind::Bol, time_ + static_cast<double>(j) / count * duration, kSoft, -1).bol = syllable;
            }
        }

        // 3. Polyrhythm clicks spread evenly over the bar, restarting with every bar.
        if (rhythm.poly && rhythm.poly->on && rhythm.poly->count > 0) {
            const int count = std::min(rhythm.poly->count, kMaxPolyCount);
            int total = 0;
            for (const Beat& b : beats)
                total += plannedUnits(b);
            const double spacing = static_cast<double>(total) / count;
            const double a = unitInBar(beats);
            const double e = a + units;
            for (auto k = static_cast<std::int64_t>(std::ceil(a / spacing - kEpsilon)); k * spacing < e - kEpsilon; ++k)
                plan(EventKind::Poly, time_ + (k * spacing - a) * secondsPerUnit, k == 0 ? kStrong : kNormal, k);
        }

        // 4. The bol layer, counted from the section's start so it flows across bar lines.
        if (rhythm.bolLayer && rhythm.bolLayer->on && !rhythm.bolLayer->bols.empty() &&
            rhythm.bolLayer->ratio >= kMinLayerRatio && std::isfinite(rhythm.bolLayer->ratio)) {
            const std::vector<std::string>& cycle = rhythm.bolLayer->bols;
            const auto length = static_cast<std::int64_t>(cycle.size());
            const double ratio = std::min(rhythm.bolLayer->ratio, kMaxLayerRatio);
            const double u0 = static_cast<double>(unitOrigin_);
            const double u1 = u0 + units;
            for (auto n = static_cast<std::int64_t>(std::ceil(u0 * ratio - kEpsilon)); n / ratio < u1 - kEpsilon; ++n) {
                const std::string& syllable = cycle[n % length];
                if (syllable == kRest)
                    continue;
                plan(EventKind::Bol, time_ + (n / ratio - u0) * secondsPerUnit, n % length == 0 ? kStrong : kSoft, n)
                    .bol = syllable;
            }
        }
    }

    sortByTime(queue_);
    time_ += duration;
    unitOrigin_ += units;
    advance(beatsInBar);
}

void Planner::advance(int beatsInBar)
{
    if (++beat_ < beatsInBar)
        return;
    beat_ = 0;
    ++bar_;
    ++songBar_;
    if (inCountIn()) {
        if (bar_ >= countInBars()) {
            sec_ = startSec_;
            bar_ = 0;
            unitOrigin_ = 0;
        }
        return;
    }
    const Section& current = song_.sections[sec_];
    if (current.bars > 0 && bar_ >= current.bars) {
        bar_ = 0;
        unitOrigin_ = 0;
        if (sec_ + 1 < static_cast<int>(song_.sections.size()))
            ++sec_;
        else if (song_.loop)
            sec_ = 0;
        else
            done_ = true;
    }
}
