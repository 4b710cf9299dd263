/*
 * Resolves the Tala screen's settings to one rhythm. The family picks the Hindustani or Carnatic
 * side. On the Carnatic side, a cTala that names a chāpu wins over the sūḷādi table, and unknown
 * ids fall back to fixed rows.
 */
#include "tala/tala_settings.h"

#include "tala/find_row.h"

bool isHindustani(const TalaSettings& settings)
{
    return settings.family == "hindustani";
}

const ChapuTala* chosenChapu(const TalaSettings& settings)
{
    return findRow(chapuTalas(), settings.cTala);
}

const SuladiTala& chosenSuladi(const TalaSettings& settings)
{
    const SuladiTala* tala = findRow(suladiTalas(), settings.cTala);
    // Index 4 of the sūḷādi table is Triputa.
    return tala != nullptr ? *tala : suladiTalas()[4];
}

const Taal& chosenTaal(const TalaSettings& settings)
{
    const Taal* taal = findRow(taals(), settings.hTaal);
    return taal != nullptr ? *taal : taals()[0];
}

Rhythm rhythmFromTalaSettings(const TalaSettings& settings)
{
    if (isHindustani(settings)) {
        TaalBuild built = buildHindustaniTala(
            chosenTaal(settings),
            {.thekaVoice = settings.theka, .layakari = settings.layakari, .altGrouping = settings.altGrouping});
        // The tables' own ṭhekās always have their count of mātrās.
        if (built.rhythm)
            return *built.rhythm;
        // If the chosen tāl fails to build, Tīntāl with default options plays instead.
        return *buildHindustaniTala(taals()[0], {}).rhythm;
    }
    if (const ChapuTala* chapu = chosenChapu(settings))
        return buildChapuTala(*chapu, settings.solkattu);
    return buildSuladiTala(chosenSuladi(settings), settings.jati,
                           {.nadai = settings.nadai, .kalai = settings.kalai, .solkattu = settings.solkattu});
}
