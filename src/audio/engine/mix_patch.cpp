/*
 * Lays a MixPatch over a Mix with one layOver call for each of the thirteen members the patch
 * carries, and builds the patch that gives all thirteen from a Mix. A member added to MixPatch
 * needs a line in both functions, or patches leave it out.
 */
#include "audio/engine/mix_patch.h"

#include "rhythm/lay_over.h"

// The Mix arrives by value, so the caller's Mix stays as it was and the patched copy is returned.
Mix patched(Mix mix, const MixPatch& patch)
{
    layOver(mix.sound, patch.sound);
    layOver(mix.polySound, patch.polySound);
    layOver(mix.volume, patch.volume);
    layOver(mix.beat, patch.beat);
    layOver(mix.sub, patch.sub);
    layOver(mix.poly, patch.poly);
    layOver(mix.drums, patch.drums);
    layOver(mix.clicksWithDrums, patch.clicksWithDrums);
    layOver(mix.sa, patch.sa);
    layOver(mix.flash, patch.flash);
    layOver(mix.carnaticBeat, patch.carnaticBeat);
    layOver(mix.hindustaniBeat, patch.hindustaniBeat);
    layOver(mix.drone, patch.drone);
    return mix;
}

MixPatch wholeMixPatch(const Mix& mix)
{
    // Every member of the patch is set here, so laying this patch over any Mix gives it these
    // thirteen values.
    return MixPatch{.sound = mix.sound,
                    .polySound = mix.polySound,
                    .volume = mix.volume,
                    .beat = mix.beat,
                    .sub = mix.sub,
                    .poly = mix.poly,
                    .drums = mix.drums,
                    .clicksWithDrums = mix.clicksWithDrums,
                    .sa = mix.sa,
                    .flash = mix.flash,
                    .carnaticBeat = mix.carnaticBeat,
                    .hindustaniBeat = mix.hindustaniBeat,
                    .drone = mix.drone};
}
