#pragma once
// The AudioEngine, the one owner of sound. It opens the audio output on first use and keeps
// the master bus: every voice feeds the master gain, then a compressor (threshold -6 dB,
// ratio 4), then the bus's headroom (a fixed -5.5 dB, so that the densest talas meet the
// limiter at most about 3 dB over its threshold), then the voices' peak limiter. The drone
// joins after that limiter, past the master volume and the compressor, and while it sounds the
// voices' limiter leaves room for its loudest peak, so that no drum stroke ever ducks it; the
// sum goes through a last limiter to the output, which then acts only on a drone turned up
// near full scale, and keeps the output from clipping. The limiters keep the loudest
// moments (drum syllables landing on tala strokes) within full scale instead of letting the
// device clip them, and leave everything quieter untouched.
//
// Playback is a look-ahead scheduler: every tick (20 ms) `pump` pulls the planner's events up
// to 0.15 s ahead of the audio clock and hands each to its voice, which schedules it at its
// exact time. The engine remembers what it sounded, so `now` can tell what the listener hears.
//
// The output is watched about once a second: a lost output (the sound server restarted, a USB
// interface unplugged) stops what plays, is reported in words and is opened again in the
// background; an output through which nothing has sounded for a few seconds, with nothing
// playing, is suspended so that no thread wakes, and resumed by the next sound.
//
// Everything here runs on the interface thread. The tick timer's thread only posts ticks.

#include "audio/engine/mix_patch.h"
#include "audio/engine/tick_timer.h"
#include "audio/engine/wake_lock.h"
#include "audio/graph/audio_context.h"
#include "audio/voices/drone.h"
#include "rhythm/planner.h"
#include "rhythm/song.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// What the listener hears now; each member is the latest event of its kind, or nothing.
struct NowSnapshot {
    std::optional<PlayEvent> beat; // the latest "beat" or "count"
    std::optional<PlayEvent> tick; // the latest "beat", "count" or "sub"
    std::optional<PlayEvent> poly; // the latest "poly"
    std::optional<PlayEvent> bol;  // the latest event with a syllable (a rest "-" too)
    // Seconds until the listener hears the next event already scheduled; none when none is, or
    // when the clock does not run in real time.
    std::optional<double> untilNext;
};

struct EngineEvents {
    std::function<void()> onEnd; // playback ended by itself (the song ran out)
    // outputStatus() changed. A lost output has stopped playback first (without onEnd).
    std::function<void()> onOutputStatus;
};

class AudioEngine {
public:
    // Opens the audio context; nothing when it cannot be opened.
    using ContextFactory = std::function<std::unique_ptr<AudioContext>()>;

    // Seconds without sound and without playback after which the output is suspended.
    static constexpr double idleSeconds = 3.0;
    // Seconds from the current audio time to the first beat of a playback.
    static constexpr double startDelay = 0.1;

    // Opens nothing yet. An `intervalMs` of 0 starts no tick timer, no output watch and holds no
    // wake lock: the owner calls `pump` and `watchOutput` itself (offline renders, tests, audio
    // export, which may run on a thread of their own). Without a factory
    // the system's output is opened. Interface thread.
    explicit AudioEngine(EngineEvents events = {}, double lookahead = 0.15, int intervalMs = 20,
                         ContextFactory openContext = {});
    ~AudioEngine(); // interface thread
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The audio context, opened with the master bus on first use and resumed when it is not
    // running; nothing when there is no output to play through (outputStatus() says why).
    // Interface thread.
    AudioContext* ensure();
    // What the user is told about the output: empty while sound can play, else "No audio
    // output: <reason>" or "Audio output lost: <reason>. Trying again…". Interface thread.
    const std::string& outputStatus() const { return outputStatus_; }
    // One look at the output (the output watch calls it about once a second): a lost output
    // stops what plays and is opened again when it can; an idle one is suspended. Interface
    // thread.
    void watchOutput();
    // Lays the patch over the mix; a new volume reaches the master gain at once. Interface
    // thread.
    void setMix(const MixPatch& patch);
    const Mix& mix() const { return mix_; } // interface thread

    // Replaces whatever plays (silently) with `song` from `startSection`, the first beat 0.1 s
    // from now. False, with nothing started, when the audio context cannot be opened.
    // Interface thread.
    bool play(const Song& song, int startSection = 0);
    // The edited song being played, heard from the next beat planned. Interface thread.
    void update(const Song& song);
    // Moves playback to the first beat of section `index`. Interface thread.
    void jumpTo(int index);
    // What the listener hears now, corrected for the output's latency. Interface thread.
    NowSnapshot now() const;
    // Ends playback; `notify` calls onEnd if something was playing. Sounds already scheduled
    // ring on. Interface thread.
    void stop(bool notify = true);
    bool running() const { return running_; } // interface thread
    // Seconds ahead of the audio clock that each pump plans. Any thread.
    double lookahead() const { return lookahead_; }

    // One tick: the scheduler's pump and the tanpura's plucks. The tick timer calls it while
    // something plays or the drone sounds; offline renders call it themselves. Interface
    // thread.
    void tick();
    // The scheduler's part of a tick: the planner's events up to the look-ahead. Interface
    // thread.
    void pump();
    // Events handed to the voices, muted ones included, in time order. Interface thread.
    const std::deque<PlayEvent>& recent() const { return recent_; }
    // Seconds from the audio clock to the listener: the device's latency and the master
    // bus's look-ahead. Interface thread.
    double outputDelay() const;
    // The master gain, where every voice of the engine connects (none before `ensure`).
    // Interface thread.
    GainNode* masterGain() const { return out_.get(); }
    // Where the voices meet their limiter, and where they meet the drone before the last
    // limiter (none before `ensure`): benchmarks measure the levels there. Interface thread.
    AudioNode* limiterInput() const { return headroom_.get(); }
    const PeakLimiterNode* voicesLimiter() const { return limiter_.get(); }
    AudioNode* droneMix() const { return droneMix_.get(); }

    // Three clicks of `soundId` at accents 3, 2 and 1. Interface thread.
    void preview(std::string_view soundId);
    // One syllable on the tabla (`drum` "tabla") or the mridangam (any other drum).
    // Interface thread.
    void previewBol(std::string_view drum, std::string_view bol);
    // Three strokes of a tala-beat instrument at levels 3, 2 and 1. Interface thread.
    void previewBeat(std::string_view instrumentId);

    // (Re)starts the drone with the mix's drone settings and Sa. Interface thread.
    void startDrone();
    // Fades the drone out slowly. Interface thread.
    void stopDrone();
    // Whether the drone sounds. Interface thread.
    bool droneRunning() const;
    // Glides the drone to `volume` (ignored while it is off). Interface thread.
    void setDroneVolume(double volume);
    // The drone once made. Interface thread.
    Drone* drone() const { return droneNode_.get(); }

private:
    void sound(const PlayEvent& event);
    void keepAwake(bool on);
    void keepTicking();
    void stopTickingWhenQuiet();
    void outputLost();
    void raiseRenderThread();
    void makeRoomForDrone();
    void setOutputStatus(std::string status);
    bool idle() const;

    EngineEvents events_;
    const double lookahead_;
    const int intervalMs_;
    ContextFactory openContext_;

    std::unique_ptr<AudioContext> ctx_;
    std::shared_ptr<GainNode> out_;
    std::shared_ptr<DynamicsCompressorNode> compressor_;
    std::shared_ptr<GainNode> headroom_;
    std::shared_ptr<PeakLimiterNode> limiter_;
    std::shared_ptr<GainNode> droneMix_; // the limited voices and the drone, summed
    std::shared_ptr<PeakLimiterNode> outputLimiter_;
    std::unique_ptr<TickTimer> timer_;
    std::unique_ptr<QTimer> outputWatch_; // runs while the output is open or lost
    double lastUse_ = 0.0;                // audio time of the last ensure
    std::int64_t raisedThread_ = 0;       // the output's thread last asked to run in real time
    std::string outputStatus_;
    std::optional<Planner> planner_;
    std::deque<PlayEvent> recent_;
    WakeLock wake_;
    std::unique_ptr<Drone> droneNode_;
    Mix mix_;
    bool running_ = false;
    Song song_;
};
