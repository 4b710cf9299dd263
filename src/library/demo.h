#pragma once
// The content a first start brings: one example song map and one setlist that runs it.

#include <vector>

#include "library/setlist.h"
#include "rhythm/song.h"

// "Example: rock song map": intro, verse, chorus, a 7/8 bridge and a ritardando ending.
// Every call makes new section ids.
std::vector<Song> demoSongs();

// "Example setlist", running the demo song.
std::vector<Setlist> demoSetlists();
