/*
 * Saves shared state on one background writer thread. save pushes a numbered Pending onto a
 * lock-free stack and bumps wake_. The writer takes the whole stack at once, writes only the
 * newest state, deletes the rest and publishes the newest number in written_ for flush. The
 * destructor sets stopping_, wakes the writer and joins it; the writer returns only when it finds
 * the stack empty.
 */
#include "library/state_saver.h"

#include <utility>

// writer_ starts the thread at once, so the members write() reads must already be initialised.
StateSaver::StateSaver(std::string storePath, FailureNotice onFailure)
    : storePath_(std::move(storePath)), onFailure_(std::move(onFailure)), writer_([this] { write(); })
{ }

StateSaver::~StateSaver()
{
    stopping_.store(true, std::memory_order_release);
    wake_.fetch_add(1, std::memory_order_release);
    wake_.notify_one();
    writer_.join();
}

void StateSaver::save(SharedState state)
{
    // On each failed exchange, pending->older is refreshed to the current top and the push is
    // retried.
    auto* pending = new Pending{std::move(state), ++handedOver_, pending_.load(std::memory_order_relaxed)};
    while (!pending_.compare_exchange_weak(pending->older, pending, std::memory_order_release,
                                           std::memory_order_relaxed)) {
    }
    wake_.fetch_add(1, std::memory_order_release);
    wake_.notify_one();
}

void StateSaver::flush()
{
    // The writer publishes only the newest number of a batch, which covers every earlier save.
    for (std::uint64_t done = written_.load(std::memory_order_acquire); done < handedOver_;
         done = written_.load(std::memory_order_acquire))
        written_.wait(done, std::memory_order_acquire);
}

void StateSaver::write()
{
    KeyValueStore store(storePath_);
    bool failing = false;
    for (;;) {
        // Read before taking, so that a hand-over after the take changes it and ends the wait.
        const std::uint32_t seen = wake_.load(std::memory_order_acquire);
        if (Pending* newest = pending_.exchange(nullptr, std::memory_order_acquire)) {
            // With a read-only store nothing is written, yet the batch is still consumed and
            // marked written, so flush cannot block.
            if (store.readOnlyReason().empty()) {
                const SharedState& state = newest->state;
                const auto failure = store.put(
                    kStateKey, stateText(state.settings, *state.songs, *state.setlists, state.unknownMembers));
                // Only the first failure in a run is reported; a success resets failing.
                if (failure && !failing && onFailure_)
                    onFailure_(*failure);
                failing = failure.has_value();
            }
            const std::uint64_t number = newest->number;
            while (newest)
                delete std::exchange(newest, newest->older);
            written_.store(number, std::memory_order_release);
            written_.notify_all();
            continue;
        }
        if (stopping_.load(std::memory_order_acquire))
            return;
        wake_.wait(seen, std::memory_order_acquire);
    }
}
