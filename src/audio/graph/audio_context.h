#pragma once
// AudioContext: the interface thread's view of the graph, read like the W3C Web Audio API:
// currentTime, sampleRate, state with resume()/suspend(), outputLatency and baseLatency,
// destination, and the create* factories. Nodes come back as shared handles; dropping a
// handle does not stop a node (see AudioNode). Every `when` is absolute context time in
// seconds.
//
// A real-time context plays through the system's audio output, or, when chosen, through a null
// output paced by a clock. An output that cannot be opened, or that goes away, leaves the
// context "interrupted" with the system's reason; checkOutput() notices a lost output and opens
// it again when it can. OfflineAudioContext renders on the calling thread.

#include "audio/graph/analyser_node.h"
#include "audio/graph/audio_buffer.h"
#include "audio/graph/audio_buffer_source_node.h"
#include "audio/graph/audio_graph.h"
#include "audio/graph/audio_output.h"
#include "audio/graph/biquad_filter_node.h"
#include "audio/graph/dynamics_compressor_node.h"
#include "audio/graph/gain_node.h"
#include "audio/graph/oscillator_node.h"
#include "audio/graph/peak_limiter_node.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

// interrupted: there is no output to play through (it could not be opened, or went away).
enum class AudioContextState { suspended, running, interrupted, closed };

// Which output a context renders into.
enum class AudioOutputKind { system, null, offline };

struct AudioContextOptions {
    // Asked of the device; the device may run at another rate (see sampleRate()).
    double sampleRate = 48000.0;
    // The "interactive" latency hint: seconds of output buffering asked of the device. Every
    // sound of a song is placed ahead on the audio clock and the screens allow for the latency,
    // so it delays only what answers a press (a preview, the first beat), and there a tenth of
    // a second is still immediate. Less buffering would wake the audio threads more often.
    double latency = 0.09;
    // False: skip the device and use the null output (tests, headless use).
    bool useSystemOutput = true;
    // Opens the outputs instead of the system's or the null driver (tests).
    std::shared_ptr<AudioDriver> driver;
};

class AudioContext {
public:
    // Opens the output and runs; "interrupted", with outputError(), when it cannot be opened.
    // Interface thread.
    explicit AudioContext(const AudioContextOptions& options = {});
    virtual ~AudioContext();
    AudioContext(const AudioContext&) = delete;
    AudioContext& operator=(const AudioContext&) = delete;

    // Seconds of audio rendered so far (a whole number of quanta). Any thread.
    double currentTime() const;
    // The audio clock as the device plays it, smooth between the device's requests: where the
    // clock stood at the latest request plus the time since, never past currentTime(). A
    // device asks for a whole block at once, so currentTime() itself moves in steps of a
    // block; the display follows this one. currentTime() where no device has asked yet. Any
    // thread.
    double playbackTime() const;
    double sampleRate() const { return graph_->sampleRate(); } // any thread
    AudioContextState state() const;                           // interface thread
    // Resumes a suspended context; an interrupted one tries to open its output again (at the
    // rate the clock runs at). True when it runs afterwards. Interface thread.
    bool resume();
    // Suspends rendering: the clock stands still and the output's thread sleeps. Interface
    // thread.
    void suspend();
    // Looks at the output, about once a second: an output that stopped by itself, or whose
    // clock stood still since the last look while it should run, is given up ("interrupted",
    // with the reason); an interrupted context tries to open its output again. Interface
    // thread.
    void checkOutput();
    // The audio time up to which the output last carried sound (above -100 dBFS). Any thread.
    double lastSoundTime() const;
    // 0 where the output reports none, or there is no output. Interface thread.
    double outputLatency() const;
    double baseLatency() const;
    // The kernel id of the output's thread once it has rendered, else 0. Interface thread.
    std::int64_t renderThread() const;
    AudioOutputKind outputKind() const { return outputKind_; } // any thread
    // Why there is no output while interrupted, in the system's words. Interface thread.
    const std::string& outputError() const { return outputError_; }

    AudioNode& destination() { return graph_->destination(); } // interface thread

    // Node factories, with the W3C defaults. Interface thread.
    std::shared_ptr<GainNode> createGain();
    std::shared_ptr<OscillatorNode> createOscillator();
    std::shared_ptr<BiquadFilterNode> createBiquadFilter();
    std::shared_ptr<AudioBufferSourceNode> createBufferSource();
    std::shared_ptr<DynamicsCompressorNode> createDynamicsCompressor();
    std::shared_ptr<AnalyserNode> createAnalyser();
    std::shared_ptr<PeakLimiterNode> createPeakLimiter();
    // A one-channel buffer of `length` zero samples. Interface thread.
    std::shared_ptr<AudioBuffer> createBuffer(std::size_t length, double sampleRate);

    // The random source for sound (a noise burst's offset): uniform in [0, 1). Seeded from
    // the system unless seedRandom() was called (offline contexts: a fixed seed), so that
    // renders can be repeated. Interface thread.
    double random();
    void seedRandom(std::uint64_t seed);

    // Frees what the render side has retired. The factories do this as well; call it on a
    // timer when nothing is created for a long time. Interface thread.
    void collect();
    // Nodes created and not yet freed (the destination not counted). Interface thread.
    std::size_t liveNodeCount() const { return graph_->nodeCount(); }

protected:
    struct OfflineTag { };
    AudioContext(OfflineTag, double sampleRate);

    AudioGraph& graph() { return *graph_; }

private:
    template <typename Node, typename... Args>
    std::shared_ptr<Node> create(Args&&... args);
    bool reopen();
    void lose(std::string reason);

    std::shared_ptr<AudioGraph> graph_;
    std::shared_ptr<AudioDriver> driver_;
    std::unique_ptr<AudioOutput> output_;
    std::optional<std::int64_t> watchedFrames_; // the clock at the last look while running
    AudioOutputKind outputKind_ = AudioOutputKind::offline;
    std::string outputError_;
    std::mt19937_64 random_;
    mutable std::atomic<double> playedUpTo_{0.0}; // the latest playbackTime() given
};
