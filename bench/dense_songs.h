#pragma once
// The two densest cycles the program plays, shared by the engine's and the export's benchmarks:
//   Ādi tāḷam in Saṅkīrṇa naḍai (nine syllables per akṣara), kaḷai 1, solkattu on the
//   mridangam, 240 akṣaras per minute;
//   Tīntāl at 120 mātrās per minute in Chaugun (four bols per mātrā).

#include "rhythm/song.h"
#include "tala/carnatic.h"
#include "tala/find_row.h"
#include "tala/hindustani.h"

inline Song denseCarnatic()
{
    const SuladiTala* triputa = findRow(suladiTalas(), "triputa");
    const Rhythm adi = buildSuladiTala(*triputa, "chatusra", SuladiOptions{9, 1, true});
    return liveSong(adi, 240);
}

inline Song tablaChaugun()
{
    HindustaniOptions options;
    options.layakari = "chaugun";
    return liveSong(*buildHindustaniTala(taals().front(), options).rhythm, 120);
}
