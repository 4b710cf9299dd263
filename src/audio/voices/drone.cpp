#include "audio/voices/drone.h"

#include "audio/mix.h"
#include "audio/voices/primitives.h"

#include <algorithm>
#include <cmath>
#include <utility>

double droneRatio(std::string_view note)
{
    const auto found = std::ranges::find(droneRatios, note, &DroneRatio::note);
    return found != droneRatios.end() ? found->ratio : droneRatios.front().ratio;
}

namespace {

// Plucks are scheduled once they fall due within the horizon.
constexpr double pluckHorizon = 0.5;
// Each pluck rings through most of the next two cycles.
constexpr double pluckRing = 6.5;
// A pluck due longer ago than this is not sounded.
constexpr double latePluck = 0.02;
// The loudest sample per unit of volume, as rendered over whole cycles on every note: plucks
// that overlap reach 1.28 (with a margin here), the shruti box's reeds 0.47.
constexpr double tanpuraPeak = 1.35;
constexpr double shrutiBoxPeak = 0.5;

// One tanpura pluck: two sawtooths a few cents apart under a low-pass that closes from 16 to
// 4 times the string's frequency, so the string starts bright and mellows.
void pluck(AudioContext& ctx, AudioNode& out, double f, double t)
{
    auto filter = ctx.createBiquadFilter();
    filter->setType(BiquadFilterType::lowpass);
    filter->Q().setValue(2.0f);
    filter->frequency().setValueAtTime(static_cast<float>(16 * f), t);
    filter->frequency().exponentialRampToValueAtTime(static_cast<float>(4 * f), t + 0.7 * pluckRing);
    auto gain = ctx.createGain();
    applyEnvelope(gain->gain(), t, 0.5, pluckRing, 0.015);
    filter->connect(*gain).connect(out);
    for (const float cents : {0.0f, 4.0f}) {
        auto osc = ctx.createOscillator();
        osc->setType(OscillatorType::sawtooth);
        osc->frequency().setValue(static_cast<float>(f));
        osc->detune().setValue(cents);
        osc->connect(*filter);
        osc->start(t);
        osc->stop(t + pluckRing + 0.1);
    }
}

// A Sa the drone can sound, and a volume within 0 to 1.
double playableSa(double sa)
{
    return sa > 0.0 && std::isfinite(sa) ? sa : defaultMix.sa;
}
double playableVolume(double volume)
{
    return volume > 0.0 ? std::min(volume, 1.0) : 0.0;
}

} // namespace

// The four strings in plucking order and the time from each pluck to the next.
struct Drone::Tanpura {
    Tanpura(AudioContext& ctx, AudioNode& out, double sa, double ratio, double firstPluck)
        : ctx(ctx), out(out), strings{sa * ratio, sa, sa, sa / 2}, due(firstPluck)
    { }

    void pluckDue()
    {
        static constexpr std::array<double, 4> gaps{0.85, 0.85, 0.85, 1.05};
        const double now = ctx.currentTime();
        while (due < now + pluckHorizon) {
            // After the interface thread was held up, overdue plucks are skipped rather than
            // sounded all at once.
            if (due >= now - latePluck)
                pluck(ctx, out, strings[next], due);
            due += gaps[next];
            next = (next + 1) % strings.size();
        }
    }

    AudioContext& ctx;
    AudioNode& out;
    std::array<double, 4> strings;
    std::size_t next = 0;
    double due;
};

Drone::Drone(AudioContext& ctx, AudioNode& destination) : ctx_(ctx), out_(ctx.createGain())
{
    out_->gain().setValue(0.0f);
    out_->connect(destination);
}

Drone::~Drone()
{
    const double now = ctx_.currentTime();
    for (const auto& cleanUp : stops_)
        cleanUp(now);
}

void Drone::start(std::string_view kind, double sa, std::string_view note, double volume)
{
    stop(true);
    if (kind == droneKind::off)
        return;
    running_ = kind == droneKind::tanpura ? droneKind::tanpura : droneKind::shruti;
    peak_ = (running_ == droneKind::tanpura ? tanpuraPeak : shrutiBoxPeak) * playableVolume(volume);

    const double now = ctx_.currentTime();
    AudioParam& gain = out_->gain();
    gain.cancelScheduledValues(now);
    gain.setValueAtTime(0.0f, now);
    gain.linearRampToValueAtTime(static_cast<float>(playableVolume(volume)), now + 0.6);

    if (running_ == droneKind::tanpura)
        startTanpura(playableSa(sa), droneRatio(note));
    else
        startShrutiBox(playableSa(sa), droneRatio(note));
}

void Drone::start(const DroneSettings& settings, double sa)
{
    start(settings.kind, sa, settings.note, settings.volume);
}

void Drone::stop(bool fast)
{
    const double now = ctx_.currentTime();
    AudioParam& gain = out_->gain();
    gain.cancelScheduledValues(now);
    gain.setTargetAtTime(0.0f, now, fast ? 0.02 : 0.15);
    if (running_ != droneKind::off)
        quietFrom_ = now + (fast ? 0.1 : 1.0);

    // The fade has died away by then.
    const double cleanUpTime = now + (fast ? 0.08 : 0.9);
    for (const auto& cleanUp : std::exchange(stops_, {}))
        cleanUp(cleanUpTime);
    // Plucking ends at once; plucks already scheduled ring out under the faded output.
    tanpura_.reset();
    running_ = droneKind::off;
}

void Drone::setVolume(double volume)
{
    if (running_ == droneKind::off || std::isnan(volume))
        return;
    peak_ = (running_ == droneKind::tanpura ? tanpuraPeak : shrutiBoxPeak) * playableVolume(volume);
    out_->gain().setTargetAtTime(static_cast<float>(playableVolume(volume)), ctx_.currentTime(), 0.05);
}

double Drone::loudestPeak() const
{
    return running_ != droneKind::off || ctx_.currentTime() < quietFrom_ ? peak_ : 0.0;
}

void Drone::pluckDue()
{
    if (tanpura_)
        tanpura_->pluckDue();
}

void Drone::startTanpura(double sa, double ratio)
{
    tanpura_ = std::make_unique<Tanpura>(ctx_, *out_, sa, ratio, ctx_.currentTime() + 0.1);
    tanpura_->pluckDue();
}

void Drone::startShrutiBox(double sa, double ratio)
{
    struct Reed {
        double frequency;
        double weight;
    };
    const std::array<Reed, 3> reeds{{{sa * ratio, 0.8}, {sa, 1.0}, {2 * sa, 0.45}}};

    auto filter = ctx_.createBiquadFilter();
    filter->setType(BiquadFilterType::lowpass);
    filter->frequency().setValue(static_cast<float>(std::min(3200.0, 9 * sa)));
    auto bus = ctx_.createGain();
    bus->gain().setValue(0.85f);
    filter->connect(*bus).connect(*out_);

    // The bellows: the bus gain swells between 0.73 and 0.97, about every 4.5 s.
    std::vector<std::shared_ptr<OscillatorNode>> oscillators;
    auto swell = ctx_.createOscillator();
    swell->frequency().setValue(0.22f);
    auto depth = ctx_.createGain();
    depth->gain().setValue(0.12f);
    swell->connect(*depth);
    depth->connect(bus->gain());
    oscillators.push_back(std::move(swell));

    for (const Reed& reed : reeds) {
        auto voice = ctx_.createGain();
        voice->gain().setValue(static_cast<float>(0.12 * reed.weight));
        voice->connect(*filter);
        for (const auto& [type, cents] :
             {std::pair{OscillatorType::sawtooth, -3.0f}, std::pair{OscillatorType::square, 3.0f}}) {
            auto osc = ctx_.createOscillator();
            osc->setType(type);
            osc->frequency().setValue(static_cast<float>(reed.frequency));
            osc->detune().setValue(cents);
            osc->connect(*voice);
            oscillators.push_back(std::move(osc));
        }
    }
    const double now = ctx_.currentTime();
    for (const auto& osc : oscillators)
        osc->start(now);
    stops_.push_back([oscillators = std::move(oscillators)](double when) {
        for (const auto& osc : oscillators)
            osc->stop(when);
    });
}
