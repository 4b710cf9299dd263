#pragma once
// Carnatic tāḷas built from their traditional tables: the 35 sūḷādi tāḷas (seven families in
// five jātis) in any naḍai and kaḷai, and the five chāpu tāḷas. Each beat carries its accent,
// the sign drawn above it, its kriyā, the aṅga or clapped group it belongs to and, with
// solkattu, the mridangam syllables spread over its subdivisions.

#include <string>
#include <vector>

#include "rhythm/rhythm.h"

// A jāti sets the length of a laghu.
struct Jati {
    std::string id;
    std::string name;
    int count;
};

// Laghu (the jāti's count of akṣaras), drutam (2) and anudrutam (1), by their letters.
enum class Anga : char { Laghu = 'I', Drutam = 'O', Anudrutam = 'U' };

struct SuladiTala {
    std::string id;
    std::string name;
    std::vector<Anga> angas;
    std::string defaultJati; // a jāti id
    std::string common;      // one-line note on the usual form
};

// A naḍai: subdivisions per akṣara and the syllables that speak them, one per subdivision.
struct Nadai {
    int n;
    std::string name;
    std::vector<std::string> solkattu;
};

struct ChapuTala {
    std::string id;
    std::string name;
    std::vector<int> groups;      // lengths of the clapped groups, in beats
    std::vector<std::string> sol; // one syllable per beat of the cycle; empty: by group
};

// One aṅga of a tāḷa with its length in akṣaras.
struct AngaCount {
    Anga anga;
    int count;
};

struct SuladiOptions {
    int nadai = 4;         // 3, 4, 5, 7 or 9 subdivisions per akṣara
    int kalai = 1;         // 1 or 2 counts per akṣara
    bool solkattu = false; // mridangam syllables on every beat
};

// One of the 35 sūḷādi combinations.
struct SuladiCombination {
    SuladiTala tala;
    std::string jati; // a jāti id
    int aksharas;
};

// The constant tables, in the order the pickers list them.
const std::vector<Jati>& jatis();
const std::vector<SuladiTala>& suladiTalas(); // row 5, Triputa, is the Tala screen's fallback
const std::vector<Nadai>& nadais();
const std::vector<ChapuTala>& chapuTalas();

// "Laghu", "Drutam" or "Anudrutam".
std::string angaName(Anga anga);

// Syllables of a clapped chāpu group of 1 to 5 beats; empty for other lengths.
const std::vector<std::string>& chapuSyllables(int groupLength);

// Akṣaras of a laghu in the jāti `jatiId`. An id that is not in the table reads as Caturaśra.
int jatiCount(const std::string& jatiId);

// The beats of a sūḷādi tāḷa whose aṅgas are `angas`, in order. A naḍai that is not in the
// table reads as Caturaśra naḍai; kaḷai is held within 1 to 2.
std::vector<Beat> buildAngaBeats(const std::vector<AngaCount>& angas, SuladiOptions options);

// A sūḷādi tāḷa in a jāti (an unknown jāti id reads as Caturaśra), with id
// "c:<tāḷa>:<jāti>"; Caturaśra Triputa is named "Ādi tāḷam".
Rhythm buildSuladiTala(const SuladiTala& tala, const std::string& jatiId, SuladiOptions options);

// All 35 combinations, tāḷa by tāḷa, each in every jāti in table order.
std::vector<SuladiCombination> listSuladiTalas();

// A chāpu tāḷa, one clapped beat at the start of every group, with id "c:<chāpu>".
Rhythm buildChapuTala(const ChapuTala& chapu, bool solkattu);
