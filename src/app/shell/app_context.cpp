/*
 * Returns a copy of the settings in which each field that the patch holds overwrites the same
 * field; every field the patch leaves empty keeps its old value.
 */
#include "app/shell/app_context.h"

Settings patched(Settings settings, const SettingsPatch& patch)
{
    if (patch.mix)
        settings.mix = *patch.mix;
    if (patch.rhythm)
        settings.rhythm = *patch.rhythm;
    if (patch.bpm)
        settings.bpm = *patch.bpm;
    if (patch.automation)
        settings.automation = *patch.automation;
    if (patch.countInBars)
        settings.countInBars = *patch.countInBars;
    if (patch.a4)
        settings.a4 = *patch.a4;
    if (patch.saHz)
        settings.saHz = *patch.saHz;
    if (patch.tab)
        settings.tab = *patch.tab;
    return settings;
}
