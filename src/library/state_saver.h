#pragma once
// Writing the stored state off the interface thread. The interface hands over a copy of the
// records and goes on; a writer thread of its own serialises it and writes it in one
// transaction, so the store always holds a whole state. States handed over while a write runs
// are skipped but the newest. Destroying the saver writes the newest state before it returns,
// so quitting loses nothing.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "library/stored_state.h"

// The state as the interface hands it over. The lists are shared, not copied: a list handed
// over is never changed afterwards, only replaced by a new one, so a slider step that changes
// the settings costs a copy of the settings alone.
struct SharedState {
    Settings settings;
    std::shared_ptr<const std::vector<Song>> songs;
    std::shared_ptr<const std::vector<Setlist>> setlists;
    std::string unknownMembers{};
};

class StateSaver {
public:
    // Told, on the writer thread, why a write failed: once, until a write succeeds again. A
    // store that was opened for reading only is not written and tells nothing (loadState told).
    using FailureNotice = std::function<void(const std::string& reason)>;

    // Opens its own handle on the store at `storePath` on the writer thread.
    explicit StateSaver(std::string storePath, FailureNotice onFailure = {});
    ~StateSaver();
    StateSaver(const StateSaver&) = delete;
    StateSaver& operator=(const StateSaver&) = delete;

    // Interface thread: hands over the newest state. Costs one move and one allocation.
    void save(SharedState state);
    // Interface thread: waits until every state handed over so far is written (or failed).
    void flush();

private:
    // States handed over and not yet taken, newest first.
    struct Pending {
        SharedState state;
        std::uint64_t number = 0;
        Pending* older = nullptr;
    };

    void write();

    std::string storePath_;
    FailureNotice onFailure_;
    std::atomic<Pending*> pending_{nullptr};
    std::atomic<std::uint32_t> wake_{0};    // bumped for each hand-over and for stopping
    std::atomic<std::uint64_t> written_{0}; // number of the newest state written
    std::atomic<bool> stopping_{false};
    std::uint64_t handedOver_ = 0; // interface thread only
    std::thread writer_;
};
