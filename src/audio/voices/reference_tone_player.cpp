/*
 * Plays reference sounds for tuning: tone holds a steady note of three overtones, and drone plucks
 * four sawtooth strings in a repeating cycle. Each call first runs stop, which runs and clears the
 * closures in stops_, so only one sound plays at a time. The drone has no timer of its own. Plucks
 * are scheduled only as far as 0.5 s ahead, so pluckDue must be called again within that time to
 * keep it sounding.
 */
#include "audio/voices/reference_tone_player.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

// The silence exponential ramps start from and end at.
constexpr float silent = 0.0001f;
// Plucks are scheduled once they fall due within the horizon.
constexpr double pluckHorizon = 0.5;

struct Overtone {
    double multiple;
    float gain;
};
constexpr std::array<Overtone, 3> toneOvertones{{{1, 1.0f}, {2, 0.35f}, {3, 0.15f}}};

} // namespace

ReferenceTonePlayer::ReferenceTonePlayer(AudioContext& ctx, AudioNode& out) : ctx_(ctx), out_(out)
{ }

ReferenceTonePlayer::~ReferenceTonePlayer()
{
    stop();
}

void ReferenceTonePlayer::tone(double hz, double level)
{
    stop();
    const double now = ctx_.currentTime();
    auto master = ctx_.createGain();
    master->gain().setValueAtTime(silent, now);
    master->gain().exponentialRampToValueAtTime(static_cast<float>(level), now + 0.05);
    master->connect(out_);
    std::vector<std::shared_ptr<OscillatorNode>> oscillators;
    for (const Overtone& overtone : toneOvertones) {
        auto osc = ctx_.createOscillator();
        osc->frequency().setValue(static_cast<float>(hz * overtone.multiple));
        auto gain = ctx_.createGain();
        gain->gain().setValue(overtone.gain);
        osc->connect(*gain).connect(*master);
        osc->start(now);
        oscillators.push_back(std::move(osc));
    }
    // Fades the master with a 0.03 s time constant and stops the oscillators 0.2 s later, by when
    // the fade is about a thousandth of its level.
    stops_.push_back([this, master, oscillators] {
        const double at = ctx_.currentTime();
        master->gain().setTargetAtTime(silent, at, 0.03);
        for (const auto& osc : oscillators)
            osc->stop(at + 0.2);
    });
}

void ReferenceTonePlayer::drone(double sa, double offset, double level, double period)
{
    stop();
    // offset is in semitones: -5 gives about 0.749 × sa, a fourth below.
    notes_ = {sa * std::pow(2.0, offset / 12.0), sa, sa, sa / 2};
    level_ = level;
    period_ = period;
    due_ = ctx_.currentTime() + 0.05;
    plucked_ = 0;
    droning_ = true;
    // Stopping only ends the plucking; plucks already scheduled ring out.
    stops_.push_back([this] { droning_ = false; });
    pluckDue();
}

void ReferenceTonePlayer::stop()
{
    for (const auto& stop : std::exchange(stops_, {}))
        stop();
}

void ReferenceTonePlayer::pluckDue()
{
    if (!droning_)
        return;
    const double horizon = ctx_.currentTime() + pluckHorizon;
    while (due_ < horizon) {
        // Gaps of 0.8, 0.8, 0.8 and 1.6 quarter periods add up to one period per cycle: with a
        // period of 4 s, plucks fall at 0, 0.8, 1.6 and 2.4 s and the cycle begins again at 4 s.
        const int string = plucked_ % 4;
        pluck(notes_[static_cast<std::size_t>(string)], due_);
        // Three strings 0.8 of a quarter period apart, then a longer rest before the cycle
        // begins again.
        due_ += period_ / 4 * (string == 3 ? 1.6 : 0.8);
        ++plucked_;
    }
}

void ReferenceTonePlayer::pluck(double f, double t)
{
    auto osc = ctx_.createOscillator();
    osc->setType(OscillatorType::sawtooth);
    osc->frequency().setValue(static_cast<float>(f));
    auto filter = ctx_.createBiquadFilter();
    filter->setType(BiquadFilterType::lowpass);
    filter->frequency().setValueAtTime(static_cast<float>(f * 12), t);
    filter->frequency().exponentialRampToValueAtTime(static_cast<float>(f * 5), t + period_);
    auto gain = ctx_.createGain();
    gain->gain().setValueAtTime(silent, t);
    gain->gain().exponentialRampToValueAtTime(static_cast<float>(level_), t + 0.02);
    // Each pluck decays over 1.6 periods, so it still rings under the next cycle's first plucks.
    gain->gain().exponentialRampToValueAtTime(silent, t + period_ * 1.6);
    osc->connect(*filter).connect(*gain).connect(out_);
    osc->start(t);
    osc->stop(t + period_ * 1.7);
}
