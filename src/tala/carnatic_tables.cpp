/*
 * Holds the constant Carnatic tables as function-local statics, built on first call and returned
 * by reference, so pointers into them, such as those findRow returns, stay valid. The one-letter
 * aliases let each tāḷa's aṅgas read like their written notation.
 */
#include "tala/carnatic.h"

namespace {
constexpr Anga I = Anga::Laghu;
constexpr Anga O = Anga::Drutam;
constexpr Anga U = Anga::Anudrutam;
} // namespace

const std::vector<Jati>& jatis()
{
    // Order matters here: listSuladiTalas emits jātis in this order, and the Caturaśra row serves
    // as the fallback for unknown ids.
    static const std::vector<Jati> table = {
        {"tisra", "Tiśra", 3}, {"chatusra", "Caturaśra", 4}, {"khanda", "Khaṇḍa", 5},
        {"misra", "Miśra", 7}, {"sankeerna", "Saṅkīrṇa", 9},
    };
    return table;
}

const std::vector<SuladiTala>& suladiTalas()
{
    // Row order matters, because the tāḷa settings fall back to index 4, Triputa.
    static const std::vector<SuladiTala> table = {
        {"dhruva", "Dhruva", {I, O, I, I}, "chatusra", "Caturaśra Dhruva, 14 akṣaras"},
        {"matya", "Maṭhya", {I, O, I}, "chatusra", "Caturaśra Maṭhya, 10 akṣaras"},
        {"rupaka", "Rūpaka", {O, I}, "chatusra", "Caturaśra Rūpaka, 6 akṣaras"},
        {"jhampa", "Jhampa", {I, U, O}, "misra", "Miśra Jhampa, 10 akṣaras"},
        {"triputa", "Triputa", {I, O, O}, "tisra", "Tiśra Triputa, 7 akṣaras; Caturaśra Triputa = Ādi"},
        {"ata", "Aṭa", {I, I, O, O}, "khanda", "Khaṇḍa Aṭa, 14 akṣaras"},
        {"eka", "Eka", {I}, "chatusra", "Caturaśra Eka, 4 akṣaras"},
    };
    return table;
}

const std::vector<Nadai>& nadais()
{
    // Each row's syllable list has exactly n entries, because buildAngaBeats sets a beat's subs to
    // n and its bols to this whole list.
    static const std::vector<Nadai> table = {
        {3, "Tiśra naḍai", {"Ta", "ki", "ta"}},
        {4, "Caturaśra naḍai", {"Ta", "ka", "di", "mi"}},
        {5, "Khaṇḍa naḍai", {"Ta", "ka", "Ta", "ki", "ta"}},
        {7, "Miśra naḍai", {"Ta", "ki", "ta", "Ta", "ka", "di", "mi"}},
        {9, "Saṅkīrṇa naḍai", {"Ta", "ka", "di", "mi", "Ta", "ka", "Ta", "ki", "ta"}},
    };
    return table;
}

const std::vector<ChapuTala>& chapuTalas()
{
    // Only the 2+1+2 row has its own sol list, and its five entries match its five beats. The
    // other rows take chapuSyllables group by group.
    static const std::vector<ChapuTala> table = {
        {"tisra-chapu", "Tiśra chāpu", {1, 2}, {}},
        {"khanda-chapu", "Khaṇḍa chāpu", {2, 3}, {}},
        {"khanda-chapu-212", "Khaṇḍa chāpu (2+1+2)", {2, 1, 2}, {"Ta", "ka", "Ta", "ki", "ta"}},
        {"misra-chapu", "Miśra chāpu", {3, 2, 2}, {}},
        {"sankeerna-chapu", "Saṅkīrṇa chāpu", {4, 5}, {}},
    };
    return table;
}

const std::vector<std::string>& chapuSyllables(int groupLength)
{
    // The table is indexed by group length. Entry 0 is empty and also answers every length outside
    // 1 to 5, so such a group is silent under solkattu.
    static const std::vector<std::vector<std::string>> byLength = {
        {}, {"Ta"}, {"Ta", "ka"}, {"Ta", "ki", "ta"}, {"Ta", "ka", "di", "mi"}, {"Ta", "ka", "Ta", "ki", "ta"},
    };
    if (groupLength < 1 || groupLength >= static_cast<int>(byLength.size()))
        return byLength[0];
    return byLength[groupLength];
}

std::string angaName(Anga anga)
{
    switch (anga) {
    case Anga::Laghu:
        return "Laghu";
    case Anga::Drutam:
        return "Drutam";
    case Anga::Anudrutam:
        return "Anudrutam";
    }
    // Reached only for a value outside the three enumerators.
    return {};
}
