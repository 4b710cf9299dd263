#pragma once
// A setlist: song maps to run one after another.

#include <string>
#include <vector>

struct Setlist {
    std::string id;                   // a newId, or "demo-set"
    std::string name;                 // may be empty
    std::vector<std::string> songIds; // running order; repeats allowed; missing songs skipped
    bool autoAdvance = false;         // start the next song when one ends
    std::string unknownMembers{};     // members of a newer version, as a JSON object text; kept as read
};
