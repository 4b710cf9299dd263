#pragma once
// Reference pitches for tuning by ear: a steady tone with two soft overtones, or a simple
// tanpura that plucks a note below Sa, Sa twice and Sa an octave down in a slow cycle. One
// sound at a time; a new one stops the one before. It plays straight into the output it is
// given, past the master volume and compressor. It has no timer of its own: its owner calls
// pluckDue at least every 100 ms while a drone plays, so an offline render needs no event loop.
// Interface thread only.

#include "audio/graph/audio_context.h"

#include <functional>
#include <vector>

class ReferenceTonePlayer {
public:
    ReferenceTonePlayer(AudioContext& ctx, AudioNode& out);
    // Stops what plays.
    ~ReferenceTonePlayer();
    ReferenceTonePlayer(const ReferenceTonePlayer&) = delete;
    ReferenceTonePlayer& operator=(const ReferenceTonePlayer&) = delete;

    // A tone at `hz` with its octave and twelfth at 0.35 and 0.15 of it, rising to `level`
    // over 50 ms; it lasts until stopped.
    void tone(double hz, double level = 0.25);
    // A tanpura on `sa` whose first string sounds `offset` semitones from Sa (equal-tempered),
    // one cycle of four plucks every `period` seconds, the first 50 ms from now.
    void drone(double sa, double offset, double level = 0.25, double period = 4.0);
    // A tone fades out within about 0.2 s; a drone plucks no more, and the plucks already
    // scheduled (at most 0.5 s ahead) ring out.
    void stop();

    // Whether a drone is plucking: its owner then calls pluckDue.
    bool droning() const { return droning_; }
    // Schedules every pluck that falls due within 0.5 s of the audio clock.
    void pluckDue();

private:
    void pluck(double f, double t);

    AudioContext& ctx_;
    AudioNode& out_;
    // What each sound started does when it is stopped.
    std::vector<std::function<void()>> stops_;
    bool droning_ = false;
    double level_ = 0;
    double period_ = 0;
    std::vector<double> notes_;
    double due_ = 0;
    int plucked_ = 0;
};
