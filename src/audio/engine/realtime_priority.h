#pragma once
// Real-time scheduling for the audio thread through RealtimeKit, as desktop audio programs get
// it where the system does not let a process raise its own threads. Any refusal is quiet: the
// thread then runs at normal priority.

#include <cstdint>

namespace realtimePriority {

// Asks RealtimeKit to schedule the thread with kernel id `thread` in real time, unless it
// already is (PortAudio may have raised it itself). Interface thread.
void request(std::int64_t thread);

} // namespace realtimePriority
