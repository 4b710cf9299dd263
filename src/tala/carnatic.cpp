/*
 * Turns the Carnatic tables into rhythms. A sūḷādi tāḷa's aṅgas are first sized by the jāti's
 * laghu count, then expanded into one beat per akṣara per kaḷai count, each beat subdivided by the
 * naḍai. A chāpu tāḷa is expanded group by group, one beat per count. Unknown jāti ids and naḍai
 * values fall back to the Caturaśra rows instead of failing. listSuladiTalas reuses the same
 * sizing to report each tāḷa and jāti pair's akṣara count.
 */
#include "tala/carnatic.h"

#include <algorithm>

#include "tala/find_row.h"
#include "tala/kriya.h"

namespace {

const Jati& jatiOrCaturasra(const std::string& jatiId)
{
    const Jati* jati = findRow(jatis(), jatiId);
    // Falls back by id to the Caturaśra row, which the jātis table holds.
    return jati ? *jati : *findRow(jatis(), "chatusra");
}

const Nadai& nadaiOrCaturasra(int n)
{
    const auto& table = nadais();
    auto row = std::find_if(table.begin(), table.end(), [n](const Nadai& r) { return r.n == n; });
    if (row == table.end())
        row = std::find_if(table.begin(), table.end(), [](const Nadai& r) { return r.n == 4; });
    return *row;
}

std::vector<AngaCount> angaCounts(const SuladiTala& tala, int laghuCount)
{
    std::vector<AngaCount> counts;
    for (Anga anga : tala.angas) {
        // Triputa (I O O) in Caturaśra jāti gives counts 4, 2, 2, summing to Ādi's 8 akṣaras.
        const int count = anga == Anga::Laghu ? laghuCount : anga == Anga::Drutam ? 2 : 1;
        counts.push_back({anga, count});
    }
    return counts;
}

int aksharaCount(const std::vector<AngaCount>& angas)
{
    int total = 0;
    for (const AngaCount& a : angas)
        total += a.count;
    return total;
}

// "I4" for a Caturaśra laghu, "O" for a drutam, "U" for an anudrutam.
std::string angaSign(const AngaCount& a)
{
    // The enum's underlying char is the aṅga's letter, so the sign needs no lookup table.
    std::string sign(1, static_cast<char>(a.anga));
    if (a.anga == Anga::Laghu)
        sign += std::to_string(a.count);
    return sign;
}

// Clap on an aṅga's first akṣara, a wave on a drutam's second, finger counts through a laghu.
std::string angaKriya(Anga anga, int position)
{
    if (position == 0)
        return kClap;
    if (anga == Anga::Drutam)
        return kWave;
    // Position 1 of a laghu takes the first finger count, and any position past the list's end
    // repeats its last entry.
    return fingerCounts[std::min<std::size_t>(position - 1, fingerCounts.size() - 1)];
}

std::string voiceFor(bool solkattu)
{
    return solkattu ? drumVoice::mridangam : drumVoice::click;
}

int countsPerAkshara(const SuladiOptions& options)
{
    return std::clamp(options.kalai, 1, 2);
}

} // namespace

int jatiCount(const std::string& jatiId)
{
    return jatiOrCaturasra(jatiId).count;
}

std::vector<Beat> buildAngaBeats(const std::vector<AngaCount>& angas, SuladiOptions options)
{
    const Nadai& nadai = nadaiOrCaturasra(options.nadai);
    const int kalai = countsPerAkshara(options);
    std::vector<Beat> beats;
    for (std::size_t g = 0; g < angas.size(); ++g) {
        const AngaCount& anga = angas[g];
        for (int o = 0; o < anga.count; ++o) {
            // Only the cycle's first beat is strong; every later aṅga opens on a normal beat, and
            // its remaining akṣaras are soft.
            const int level = beats.empty() ? kStrong : o == 0 ? kNormal : kSoft;
            std::vector<int> subAccents(nadai.n, kSoft);
            subAccents[0] = level;
            // Kaḷai 2 doubles every akṣara, so Caturaśra Triputa becomes 16 beats. The second copy
            // is soft and has no sign or kriyā, so only the true akṣaras are marked.
            for (int copy = 0; copy < kalai; ++copy) {
                Beat beat;
                beat.units = 1;
                beat.subs = nadai.n;
                beat.accent = copy == 0 ? level : kSoft;
                beat.subAccents = subAccents;
                beat.group = static_cast<int>(g);
                if (copy == 0) {
                    if (o == 0)
                        beat.sign = angaSign(anga);
                    beat.kriya = angaKriya(anga.anga, o);
                }
                // Each naḍai row has exactly n syllables, so the bols line up one per subdivision.
                if (options.solkattu)
                    beat.bols = nadai.solkattu;
                beats.push_back(std::move(beat));
            }
        }
    }
    return beats;
}

Rhythm buildSuladiTala(const SuladiTala& tala, const std::string& jatiId, SuladiOptions options)
{
    const Jati& jati = jatiOrCaturasra(jatiId);
    const std::vector<AngaCount> angas = angaCounts(tala, jati.count);
    Rhythm rhythm;
    rhythm.name =
        tala.id == "triputa" && jati.id == "chatusra" ? "Ādi tāḷam" : jati.name + " jāti " + tala.name + " tāḷam";
    rhythm.family = rhythmFamily::carnatic;
    // num counts beats, not akṣaras: Khaṇḍa Aṭa (5+5+2+2 = 14) in kaḷai 2 gives 28.
    rhythm.num = aksharaCount(angas) * countsPerAkshara(options);
    rhythm.den = 4;
    rhythm.beats = buildAngaBeats(angas, options);
    rhythm.swing = 0;
    rhythm.voice = voiceFor(options.solkattu);
    // Uses the resolved jāti's id, so an unknown jāti id yields the Caturaśra id.
    rhythm.taalId = "c:" + tala.id + ":" + jati.id;
    return rhythm;
}

std::vector<SuladiCombination> listSuladiTalas()
{
    std::vector<SuladiCombination> combinations;
    for (const SuladiTala& tala : suladiTalas())
        for (const Jati& jati : jatis())
            combinations.push_back({tala, jati.id, aksharaCount(angaCounts(tala, jati.count))});
    return combinations;
}

Rhythm buildChapuTala(const ChapuTala& chapu, bool solkattu)
{
    Rhythm rhythm;
    int total = 0;
    for (std::size_t g = 0; g < chapu.groups.size(); ++g) {
        const int length = chapu.groups[g];
        const std::vector<std::string>& groupSyllables = chapuSyllables(length);
        for (int a = 0; a < length; ++a, ++total) {
            Beat beat;
            beat.units = 1;
            beat.subs = 1;
            // Miśra chāpu (3+2+2) claps at beats 0, 3 and 5. Beat 0 is strong, each later group
            // start is normal, and every other beat is soft.
            beat.accent = total == 0 ? kStrong : a == 0 ? kNormal : kSoft;
            beat.group = static_cast<int>(g);
            if (a == 0) {
                beat.kriya = kClap;
                // The sign is the group's length, not an aṅga letter.
                beat.sign = std::to_string(length);
            }
            if (solkattu) {
                // A row with its own syllables speaks them by beat; the others speak each
                // group's syllables.
                if (static_cast<std::size_t>(total) < chapu.sol.size())
                    beat.bols = std::vector<std::string>{chapu.sol[total]};
                else if (static_cast<std::size_t>(a) < groupSyllables.size())
                    beat.bols = std::vector<std::string>{groupSyllables[a]};
            }
            rhythm.beats.push_back(std::move(beat));
        }
    }
    rhythm.name = chapu.name + " tāḷam";
    rhythm.family = rhythmFamily::carnatic;
    rhythm.num = total;
    rhythm.den = 8;
    rhythm.swing = 0;
    rhythm.voice = voiceFor(solkattu);
    rhythm.taalId = "c:" + chapu.id;
    return rhythm;
}
