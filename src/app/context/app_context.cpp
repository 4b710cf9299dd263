/*
 * Applies a settings patch to a settings record, member by member.
 */
#include "app/context/app_context.h"

#include "rhythm/lay_over.h"

// Takes the record by value, so the caller's copy stays unchanged.
Settings patched(Settings settings, const SettingsPatch& patch)
{
    layOver(settings.mix, patch.mix);
    layOver(settings.rhythm, patch.rhythm);
    layOver(settings.bpm, patch.bpm);
    layOver(settings.automation, patch.automation);
    layOver(settings.countInBars, patch.countInBars);
    layOver(settings.a4, patch.a4);
    layOver(settings.saHz, patch.saHz);
    layOver(settings.tab, patch.tab);
    return settings;
}
