#include "audio/engine/audio_engine.h"

#include "audio/engine/realtime_priority.h"
#include "audio/voices/bol.h"
#include "audio/voices/click_voice.h"
#include "audio/voices/count_in_voice.h"
#include "audio/voices/mridangam_voice.h"
#include "audio/voices/tabla_voice.h"
#include "audio/voices/tala_beat_voice.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr double lateLimit = 0.02;     // events more overdue than this are dropped
constexpr double endGrace = 0.05;      // playback ends this long after the last event
constexpr std::size_t recentKeep = 64; // events `recent` always keeps
constexpr double recentSpan = 2.0;     // seconds of events `recent` always keeps
constexpr double previewDelay = 0.03;  // previews start just after the current time
// The compressor delays the signal by its 6 ms look-ahead (a whole number of frames).
constexpr double compressorLookAhead = 0.006;
constexpr int outputWatchMs = 1000; // how often the output is looked at (and retried)
// The voices' headroom after the compressor: Tīntāl in chaugun, the densest cycle, peaks at
// +8 dBFS there, and meets the limiter at +2.5 dBFS after it.
constexpr float busHeadroom = 0.53f; // -5.5 dB
// The voices are never held lower than this (-9 dB) to make room for the drone: a drone
// turned up further shares the last limiter with them.
constexpr double lowestVoicesCeiling = 0.35;

// The system's reason as a clause: without a closing full stop.
std::string reason(std::string text)
{
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? "unknown reason" : text;
}

std::unique_ptr<AudioContext> openOutput()
{
    AudioContextOptions options; // the "interactive" latency
    return std::make_unique<AudioContext>(options);
}

// The low 16 bits of the wall-clock time in milliseconds, so that random silent beats differ
// from one playback to the next.
std::int64_t playbackSeed()
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    return ms.count() & 0xFFFF;
}

void playDrumBol(AudioContext& ctx, AudioNode& out, std::string_view drum, std::string_view bol, double t,
                 double drumSa, double gain, int accent)
{
    if (drum == drumVoice::tabla)
        playTablaBol(ctx, out, bol, t, drumSa, gain, accent);
    else
        playMridangamBol(ctx, out, bol, t, drumSa, gain, accent);
}

} // namespace

AudioEngine::AudioEngine(EngineEvents events, double lookahead, int intervalMs, ContextFactory openContext)
    : events_(std::move(events)),
      lookahead_(lookahead),
      intervalMs_(std::max(0, intervalMs)),
      openContext_(openContext ? std::move(openContext) : ContextFactory(openOutput))
{ }

AudioEngine::~AudioEngine()
{
    timer_.reset();
    outputWatch_.reset();
}

AudioContext* AudioEngine::ensure()
{
    if (ctx_ == nullptr) {
        // The system output declares itself as playback where the sound server asks.
        std::unique_ptr<AudioContext> ctx;
        std::string failure = "the audio system could not be started";
        try {
            ctx = openContext_();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (ctx != nullptr && ctx->state() == AudioContextState::interrupted)
            failure = ctx->outputError();
        if (ctx == nullptr || ctx->state() == AudioContextState::interrupted) {
            // Dropped: the next try opens afresh, at whatever rate the device then runs.
            setOutputStatus("No audio output: " + reason(failure));
            return nullptr;
        }
        ctx_ = std::move(ctx);
        out_ = ctx_->createGain();
        out_->gain().setValue(static_cast<float>(mix_.volume));
        compressor_ = ctx_->createDynamicsCompressor();
        compressor_->threshold().setValue(-6.0f);
        compressor_->ratio().setValue(4.0f);
        headroom_ = ctx_->createGain();
        headroom_->gain().setValue(busHeadroom);
        limiter_ = ctx_->createPeakLimiter();
        droneMix_ = ctx_->createGain();
        outputLimiter_ = ctx_->createPeakLimiter();
        out_->connect(*compressor_).connect(*headroom_).connect(*limiter_).connect(*droneMix_);
        droneMix_->connect(*outputLimiter_).connect(ctx_->destination());
        if (intervalMs_ > 0) {
            outputWatch_ = std::make_unique<QTimer>();
            QObject::connect(outputWatch_.get(), &QTimer::timeout, [this] { watchOutput(); });
        }
    }
    if (outputWatch_ != nullptr && !outputWatch_->isActive())
        outputWatch_->start(outputWatchMs);
    if (ctx_->state() != AudioContextState::running && !ctx_->resume()) {
        outputLost();
        return nullptr;
    }
    lastUse_ = ctx_->currentTime();
    setOutputStatus({});
    raiseRenderThread();
    return ctx_.get();
}

void AudioEngine::watchOutput()
{
    if (ctx_ == nullptr)
        return;
    ctx_->checkOutput();
    switch (ctx_->state()) {
    case AudioContextState::interrupted:
        outputLost();
        return;
    case AudioContextState::running:
        setOutputStatus({});
        raiseRenderThread();
        if (idle()) {
            // Nothing sounds and nothing will: let the device sleep until the next sound.
            ctx_->suspend();
            if (outputWatch_ != nullptr)
                outputWatch_->stop();
        }
        return;
    default:
        return;
    }
}

bool AudioEngine::idle() const
{
    const double quietFor = ctx_->currentTime() - std::max(lastUse_, ctx_->lastSoundTime());
    return !running_ && !droneRunning() && quietFor >= idleSeconds;
}

// Nothing can sound: nothing is shown as playing, and the user is told while the watch tries
// the output again.
void AudioEngine::outputLost()
{
    stop(false);
    if (droneNode_ != nullptr && droneNode_->running() != droneKind::off)
        droneNode_->stop(true);
    stopTickingWhenQuiet();
    setOutputStatus("Audio output lost: " + reason(ctx_->outputError()) + ". Trying again…");
}

// The stream's thread is known once it has rendered; each start of the stream makes a new one.
void AudioEngine::raiseRenderThread()
{
    const std::int64_t thread = ctx_->renderThread();
    if (thread == 0 || thread == raisedThread_)
        return;
    raisedThread_ = thread;
    realtimePriority::request(thread);
}

void AudioEngine::setOutputStatus(std::string status)
{
    if (status == outputStatus_)
        return;
    outputStatus_ = std::move(status);
    if (events_.onOutputStatus)
        events_.onOutputStatus();
}

void AudioEngine::setMix(const MixPatch& patch)
{
    mix_ = patched(std::move(mix_), patch);
    if (out_ != nullptr)
        out_->gain().setValue(static_cast<float>(mix_.volume));
}

bool AudioEngine::play(const Song& song, int startSection)
{
    stop(false);
    AudioContext* ctx = ensure();
    if (ctx == nullptr)
        return false;
    song_ = song;
    planner_.emplace(song_, ctx->currentTime() + startDelay, playbackSeed(), startSection);
    running_ = true;
    recent_.clear();
    makeRoomForDrone();
    keepTicking();
    keepAwake(true);
    pump(); // a song without sections ends here
    return true;
}

void AudioEngine::update(const Song& song)
{
    if (!planner_)
        return;
    song_ = song;
    planner_->setSong(song);
}

void AudioEngine::jumpTo(int index)
{
    if (!planner_ || ctx_ == nullptr)
        return;
    planner_->jumpTo(index);
    // The abandoned rest of the old section still sounds, but is no longer shown.
    const double clock = ctx_->currentTime();
    while (!recent_.empty() && recent_.back().time > clock)
        recent_.pop_back();
}

void AudioEngine::stop(bool notify)
{
    const bool wasRunning = running_;
    running_ = false;
    planner_.reset();
    recent_.clear();
    keepAwake(false);
    if (wasRunning && mix_.drone.withTala && droneNode_ != nullptr)
        droneNode_->stop();
    stopTickingWhenQuiet();
    if (!wasRunning)
        return;
    if (notify && events_.onEnd)
        events_.onEnd();
}

void AudioEngine::tick()
{
    pump();
    if (droneNode_ != nullptr)
        droneNode_->pluckDue();
    makeRoomForDrone();
}

// The voices' limiter holds them below full scale less the drone's loudest peak, so that the
// sum stays under the last limiter and the drone is never ducked.
void AudioEngine::makeRoomForDrone()
{
    if (limiter_ == nullptr)
        return;
    const double drone = droneNode_ != nullptr ? droneNode_->loudestPeak() : 0.0;
    limiter_->setCeiling(std::max(PeakLimiterNode::threshold - drone, lowestVoicesCeiling));
}

void AudioEngine::keepTicking()
{
    if (intervalMs_ > 0 && timer_ == nullptr)
        timer_ = std::make_unique<TickTimer>(intervalMs_, [this] { tick(); });
}

// The tick timer runs while something plays or the drone sounds, and not a moment longer.
void AudioEngine::stopTickingWhenQuiet()
{
    if (!running_ && !droneRunning())
        timer_.reset();
}

void AudioEngine::pump()
{
    if (ctx_ == nullptr || out_ == nullptr || !planner_)
        return;
    if (ctx_->state() == AudioContextState::interrupted) {
        watchOutput(); // the device went away while playing: tell at once, not at the next look
        return;
    }
    const double clock = ctx_->currentTime();
    const double horizon = clock + lookahead_;
    while (true) {
        const PlayEvent* next = planner_->peek();
        if (next == nullptr) {
            // The song is over: end once its last event has had its moment.
            if (recent_.empty() || recent_.back().time < clock - endGrace)
                stop(true);
            return;
        }
        if (next->time >= horizon)
            break;
        PlayEvent event = *planner_->next();
        if (event.time < clock - lateLimit)
            continue; // the tick came too late for it: neither sounded nor shown
        sound(event);
        recent_.push_back(std::move(event));
    }
    while (recent_.size() > recentKeep && recent_.front().time < clock - recentSpan)
        recent_.pop_front();
}

void AudioEngine::sound(const PlayEvent& event)
{
    if (event.muted)
        return;
    AudioContext& ctx = *ctx_;
    GainNode& out = *out_;
    const double t = event.time;
    if (event.kind == EventKind::Count) {
        playCountIn(ctx, out, t, event.accent, mix_.beat);
        return;
    }
    if (event.kind == EventKind::Poly) {
        playClick(ctx, out, mix_.polySound, t, event.accent, mix_.poly);
        return;
    }
    // The event's rhythm in the song as it is now, edits included.
    static const Rhythm unknown; // a plain click rhythm
    const auto& sections = song_.sections;
    const bool known = event.section >= 0 && event.section < static_cast<int>(sections.size());
    const Rhythm& rhythm = known ? sections[event.section].rhythm : unknown;
    const std::string& voice = rhythm.voice;
    const std::string& family = rhythm.family;

    if (event.bol && voice != drumVoice::click) {
        // A silenced subdivision still speaks its syllable, softly.
        if (*event.bol != "-")
            playDrumBol(ctx, out, voice, *event.bol, t, foldToSaOctave(mix_.sa), mix_.drums, std::max(1, event.accent));
        if (!(mix_.clicksWithDrums && event.kind == EventKind::Beat))
            return;
    }
    if (event.kind == EventKind::Bol)
        return;
    const double level = event.kind == EventKind::Sub ? mix_.sub : mix_.beat;
    if (family == rhythmFamily::carnatic || family == rhythmFamily::hindustani) {
        const std::string& instrument = family == rhythmFamily::carnatic ? mix_.carnaticBeat : mix_.hindustaniBeat;
        const int strength = event.kind == EventKind::Beat ? event.accent : (event.accent == 0 ? 0 : 1);
        playTalaBeat(ctx, out, instrument, t, strength, mix_.sa, level);
        return;
    }
    playClick(ctx, out, mix_.sound, t, event.accent, level);
}

double AudioEngine::outputDelay() const
{
    if (ctx_ == nullptr)
        return 0.0;
    const double device = ctx_->outputLatency() > 0.0 ? ctx_->outputLatency() : ctx_->baseLatency();
    const double rate = ctx_->sampleRate();
    return device + std::round(compressorLookAhead * rate) / rate + limiter_->latency() + outputLimiter_->latency();
}

NowSnapshot AudioEngine::now() const
{
    NowSnapshot snapshot;
    if (ctx_ == nullptr || !running_)
        return snapshot;
    // Runs with every look at the display over the last seconds of events: the latest of each
    // kind is found first and copied once.
    const PlayEvent* beat = nullptr;
    const PlayEvent* tick = nullptr;
    const PlayEvent* poly = nullptr;
    const PlayEvent* bol = nullptr;
    const double listener = ctx_->playbackTime() - outputDelay();
    for (const PlayEvent& event : recent_) {
        if (event.time > listener) {
            // The first event not yet heard: a display can look again just when it is.
            if (ctx_->outputKind() != AudioOutputKind::offline)
                snapshot.untilNext = event.time - listener;
            break;
        }
        switch (event.kind) {
        case EventKind::Beat:
        case EventKind::Count:
            beat = &event;
            tick = &event;
            break;
        case EventKind::Sub:
            tick = &event;
            break;
        case EventKind::Poly:
            poly = &event;
            break;
        case EventKind::Bol:
            break;
        }
        if (event.bol)
            bol = &event;
    }
    auto copy = [](const PlayEvent* event) { return event != nullptr ? std::optional(*event) : std::nullopt; };
    snapshot.beat = copy(beat);
    snapshot.tick = copy(tick);
    snapshot.poly = copy(poly);
    snapshot.bol = copy(bol);
    return snapshot;
}

void AudioEngine::preview(std::string_view soundId)
{
    AudioContext* ctx = ensure();
    if (ctx == nullptr)
        return;
    const double t = ctx->currentTime();
    playClick(*ctx, *out_, soundId, t + previewDelay, 3, mix_.beat);
    playClick(*ctx, *out_, soundId, t + 0.33, 2, mix_.beat);
    playClick(*ctx, *out_, soundId, t + 0.48, 1, mix_.beat);
}

void AudioEngine::previewBol(std::string_view drum, std::string_view bol)
{
    AudioContext* ctx = ensure();
    if (ctx == nullptr)
        return;
    playDrumBol(*ctx, *out_, drum, bol, ctx->currentTime() + previewDelay, foldToSaOctave(mix_.sa), mix_.drums, 2);
}

void AudioEngine::previewBeat(std::string_view instrumentId)
{
    AudioContext* ctx = ensure();
    if (ctx == nullptr)
        return;
    const double t = ctx->currentTime();
    playTalaBeat(*ctx, *out_, instrumentId, t + previewDelay, 3, mix_.sa, mix_.beat);
    playTalaBeat(*ctx, *out_, instrumentId, t + 0.48, 2, mix_.sa, mix_.beat);
    playTalaBeat(*ctx, *out_, instrumentId, t + 0.78, 1, mix_.sa, mix_.beat);
}

void AudioEngine::startDrone()
{
    AudioContext* ctx = ensure();
    if (ctx == nullptr)
        return;
    if (droneNode_ == nullptr)
        droneNode_ = std::make_unique<Drone>(*ctx, *droneMix_);
    droneNode_->start(mix_.drone, mix_.sa);
    makeRoomForDrone();
    if (droneRunning())
        keepTicking();
}

void AudioEngine::stopDrone()
{
    if (droneNode_ != nullptr)
        droneNode_->stop();
    stopTickingWhenQuiet();
}

bool AudioEngine::droneRunning() const
{
    return droneNode_ != nullptr && droneNode_->running() != droneKind::off;
}

void AudioEngine::setDroneVolume(double volume)
{
    if (droneNode_ != nullptr)
        droneNode_->setVolume(volume);
    makeRoomForDrone();
}

void AudioEngine::keepAwake(bool on)
{
    if (intervalMs_ == 0)
        return; // an offline render keeps no screen awake
    if (on)
        wake_.hold();
    else
        wake_.release();
}
