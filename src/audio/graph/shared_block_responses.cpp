/*
 * Keeps a fixed table of responses keyed by settings, with a holder count each. Acquire reuses a
 * matching entry or claims an unheld one, and release lowers its count.
 */
#include "audio/graph/shared_block_responses.h"

BiquadBlockResponse* SharedBlockResponses::acquire(const Settings& settings, bool& fresh)
{
    for (int i = 0; i < capacity; ++i) {
        // A match with no holders is taken up again without being refilled.
        if (filled_[i] && settings_[i] == settings) {
            ++holders_[i];
            fresh = false;
            return &responses_[i];
        }
    }
    // Room no filter holds, taken in turn so that recent settings stay longest.
    for (int n = 0; n < capacity; ++n) {
        const int i = (nextToReuse_ + n) % capacity;
        if (holders_[i] == 0) {
            nextToReuse_ = (i + 1) % capacity;
            settings_[i] = settings;
            filled_[i] = true;
            holders_[i] = 1;
            fresh = true;
            return &responses_[i];
        }
    }
    return nullptr;
}

void SharedBlockResponses::release(const BiquadBlockResponse* response)
{
    // The pointer's offset from the array is the entry's index.
    --holders_[response - responses_];
}
