#include "library/repair.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "audio/voices/click_voice.h"
#include "audio/voices/tala_beat_voice.h"
#include "rhythm/planner.h"
#include "rhythm/tempo.h"

namespace {

constexpr int kMaxBars = 999;
// Numerator and denominator only name the meter; the bound keeps a rebuilt bar sensible.
constexpr int kMaxMeterNumber = 999;
// Sa and the reference pitch stay within hearing.
constexpr double kMinHz = 20;
constexpr double kMaxHz = 20000;

// x held within lo..hi; a value that is not a number becomes `fallback`.
double within(double x, double lo, double hi, double fallback)
{
    if (std::isnan(x))
        return fallback;
    return std::clamp(x, lo, hi);
}

int within(int x, int lo, int hi)
{
    return std::clamp(x, lo, hi);
}

double level(double x, double fallback)
{
    return within(x, 0, 1, fallback);
}

double tempo(double bpm, double fallback)
{
    return within(bpm, Planner::kMinBpm, Planner::kMaxBpm, fallback);
}

// `value` when it is one of `known`, else the first of them.
std::string oneOf(const std::string& value, std::initializer_list<const char*> known)
{
    for (const char* name : known)
        if (value == name)
            return value;
    return *known.begin();
}

// `id` when it names a click sound, else `fallback`.
std::string clickSound(const std::string& id, const std::string& fallback)
{
    return std::ranges::any_of(clickSounds, [&](const ClickSound& sound) { return sound.id == id; }) ? id : fallback;
}

// `id` when it names a tala-beat instrument of `family`, else `fallback`.
std::string talaInstrument(const std::string& id, std::string_view family, const std::string& fallback)
{
    return std::ranges::any_of(
               talaInstruments,
               [&](const TalaInstrument& instrument) { return instrument.id == id && instrument.family == family; })
               ? id
               : fallback;
}

bool isKriya(const std::string& kriya)
{
    return kriya == kClap || kriya == kWave || std::ranges::find(fingerCounts, kriya) != fingerCounts.end();
}

// What a beat adds to the work of planning and drawing a bar.
int events(const Beat& beat)
{
    return beat.subs + (beat.bols ? static_cast<int>(beat.bols->size()) : 0);
}

// Keeps the beats that fit within the bar's bounds, and always the first.
void cutToBounds(std::vector<Beat>& beats)
{
    int total = 0;
    std::size_t kept = 0;
    while (kept < beats.size() && kept < static_cast<std::size_t>(kMaxBarBeats) &&
           (kept == 0 || total + events(beats[kept]) <= kMaxBarEvents))
        total += events(beats[kept++]);
    beats.resize(kept);
}

Beat repairBeat(Beat beat, int lowestGroup)
{
    beat.units = within(beat.units, 1, Planner::kMaxUnits);
    beat.subs = within(beat.subs, 1, Planner::kMaxSubs);
    beat.accent = within(beat.accent, kSilent, kStrong);
    if (beat.subAccents) {
        // Entries past the last subdivision are never heard.
        if (static_cast<int>(beat.subAccents->size()) > beat.subs)
            beat.subAccents->resize(beat.subs);
        for (int& accent : *beat.subAccents)
            accent = within(accent, kSilent, kStrong);
    }
    if (beat.group)
        beat.group = std::max(*beat.group, lowestGroup);
    if (beat.kriya && !isKriya(*beat.kriya))
        beat.kriya.reset();
    if (beat.bols && static_cast<int>(beat.bols->size()) > Planner::kMaxBeatBols)
        beat.bols->resize(Planner::kMaxBeatBols);
    return beat;
}

} // namespace

Rhythm repairRhythm(Rhythm rhythm)
{
    rhythm.family = oneOf(rhythm.family, {rhythmFamily::western, rhythmFamily::carnatic, rhythmFamily::hindustani});
    rhythm.num = within(rhythm.num, 1, kMaxMeterNumber);
    rhythm.den = within(rhythm.den, 1, kMaxMeterNumber);
    if (rhythm.beats.empty())
        rhythm.beats = buildMeter(rhythm.num, rhythm.den).beats;
    // Group numbers rise in bar order; in a grouped bar, a beat that lost its group belongs to
    // the group of the beat before it.
    const bool grouped = std::ranges::any_of(rhythm.beats, [](const Beat& beat) { return beat.group.has_value(); });
    int group = 0;
    for (Beat& beat : rhythm.beats) {
        if (grouped && !beat.group)
            beat.group = group;
        beat = repairBeat(std::move(beat), group);
        group = beat.group.value_or(group);
    }
    cutToBounds(rhythm.beats);
    rhythm.swing = within(rhythm.swing, 0, 0.6, 0);
    rhythm.voice = oneOf(rhythm.voice, {drumVoice::click, drumVoice::mridangam, drumVoice::tabla});
    if (rhythm.poly) {
        rhythm.poly->kind = "poly";
        rhythm.poly->count = within(rhythm.poly->count, 0, Planner::kMaxPolyCount);
        rhythm.poly->volume = level(rhythm.poly->volume, Polyrhythm{}.volume);
    }
    if (rhythm.bolLayer) {
        BolLayer& layer = *rhythm.bolLayer;
        layer.kind = "bols";
        if (!(layer.ratio > 0) || !std::isfinite(layer.ratio))
            layer.ratio = 1;
        layer.ratio = std::min(layer.ratio, Planner::kMaxLayerRatio);
        layer.volume = level(layer.volume, BolLayer{}.volume);
    }
    return rhythm;
}

Section repairSection(Section section)
{
    section.rhythm = repairRhythm(std::move(section.rhythm));
    section.bpm = tempo(section.bpm, Section{}.bpm);
    if (section.bpmEnd)
        section.bpmEnd = tempo(*section.bpmEnd, section.bpm);
    section.bars = within(section.bars, 0, kMaxBars);
    return section;
}

Automation repairAutomation(Automation automation)
{
    const Automation defaults = defaultAutomation();
    TempoTrainer& trainer = automation.trainer;
    trainer.stepBpm = within(trainer.stepBpm, -Planner::kMaxBpm, Planner::kMaxBpm, defaults.trainer.stepBpm);
    trainer.everyBars = within(trainer.everyBars, 1, kMaxBars);
    trainer.maxBpm = tempo(trainer.maxBpm, defaults.trainer.maxBpm);
    automation.gap.playBars = within(automation.gap.playBars, 0, kMaxBars);
    automation.gap.muteBars = within(automation.gap.muteBars, 0, kMaxBars);
    automation.randomMute.percent = within(automation.randomMute.percent, 0, 100, defaults.randomMute.percent);
    return automation;
}

Song repairSong(Song song)
{
    for (Section& section : song.sections)
        section = repairSection(std::move(section));
    song.countInBars = within(song.countInBars, 0, Planner::kMaxCountInBars);
    song.automation = repairAutomation(std::move(song.automation));
    return song;
}

Mix repairMix(Mix mix)
{
    mix.sound = clickSound(mix.sound, defaultMix.sound);
    mix.polySound = clickSound(mix.polySound, defaultMix.polySound);
    mix.carnaticBeat = talaInstrument(mix.carnaticBeat, rhythmFamily::carnatic, defaultMix.carnaticBeat);
    mix.hindustaniBeat = talaInstrument(mix.hindustaniBeat, rhythmFamily::hindustani, defaultMix.hindustaniBeat);
    mix.volume = level(mix.volume, defaultMix.volume);
    mix.beat = level(mix.beat, defaultMix.beat);
    mix.sub = level(mix.sub, defaultMix.sub);
    mix.poly = level(mix.poly, defaultMix.poly);
    mix.drums = level(mix.drums, defaultMix.drums);
    mix.sa = within(mix.sa, kMinHz, kMaxHz, defaultMix.sa);
    mix.drone.kind = oneOf(mix.drone.kind, {droneKind::off, droneKind::tanpura, droneKind::shruti});
    mix.drone.note = oneOf(mix.drone.note, {"pa", "ma", "ni"});
    mix.drone.volume = level(mix.drone.volume, defaultMix.drone.volume);
    return mix;
}

Settings repairSettings(Settings settings)
{
    const Settings defaults;
    settings.mix = repairMix(std::move(settings.mix));
    settings.rhythm = repairRhythm(std::move(settings.rhythm));
    settings.bpm = std::isnan(settings.bpm) ? defaults.bpm : clampBpm(settings.bpm);
    settings.automation = repairAutomation(std::move(settings.automation));
    settings.countInBars = within(settings.countInBars, 0, Planner::kMaxCountInBars);
    settings.a4 = within(settings.a4, kMinHz, kMaxHz, defaults.a4);
    settings.saHz = within(settings.saHz, kMinHz, kMaxHz, defaults.saHz);
    // A tab that names no screen is kept: the shell shows header and footer until one is chosen.
    return settings;
}
