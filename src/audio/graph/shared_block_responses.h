#pragma once
// The block responses of the steady biquad settings in use, one copy for every filter of the
// same type, frequency and Q. A steady filter reads its whole response every quantum: hundreds
// of voices filtered alike then read one copy that stays in the cache, where a copy each
// would be hundreds of cold reads. Entries no filter holds keep their response for the next
// filter with those settings until another setting needs the room. Render thread only; fixed
// capacity, no allocation.

#include "audio/graph/biquad_filter_node.h"

class SharedBlockResponses {
public:
    static constexpr int capacity = 32;

    struct Settings {
        BiquadFilterType type = BiquadFilterType::lowpass;
        float frequency = 0.0f;
        float q = 0.0f;
        bool operator==(const Settings&) const = default;
    };

    // The response for `settings`, now held by one filter more. `fresh` says the caller must
    // fill it in. Null when every entry is held for other settings.
    BiquadBlockResponse* acquire(const Settings& settings, bool& fresh);
    // Lets go of a response `acquire` gave.
    void release(const BiquadBlockResponse* response);

private:
    BiquadBlockResponse responses_[capacity]{};
    Settings settings_[capacity]{};
    int holders_[capacity]{};
    bool filled_[capacity]{};
    int nextToReuse_ = 0; // where the search for an entry no filter holds starts
};
