#pragma once
// The subdivision patterns (table `subdivisions`) and how a pattern is applied.

#include <string>
#include <vector>

#include "rhythm/rhythm.h"

struct Subdivision {
    std::string id;
    std::string name;
    int subs = 1;
    std::vector<int> pattern; // one accent per subdivision; entry 0 becomes the beat's accent
    double swing = 0;         // 0 for every row but "Swing eighths"
};

// The sixteen rows, in picker order.
const std::vector<Subdivision>& subdivisions();

// The row with this id, or nullptr.
const Subdivision* findSubdivision(const std::string& id);

// Every one-unit beat takes the row's subs and pattern (entry 0 its own accent); longer beats
// stay as they are. The rhythm's swing becomes the row's.
Rhythm applySubdivision(const Rhythm& rhythm, const Subdivision& row);
