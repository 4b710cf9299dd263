// The tabla, mridangam and tala-beat voices, checked against the strokes they are made of:
// each stroke is rendered again from the primitives with its table numbers, and the two
// renders must agree sample by sample (the noise reads the same offsets in both).

#include "audio/voices/mridangam_voice.h"
#include "audio/voices/primitives.h"
#include "audio/voices/tabla_voice.h"
#include "audio/voices/tala_beat_voice.h"

#include "audio/voices/voice_probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Play = std::function<void(AudioContext&, AudioNode&)>;

// Every bol call below passes this as Sa, so each voice and its hand-built strokes share one
// pitch; the tala-beat case passes twice this to see the voice fold it back down.
constexpr double sa = 261.63; // already in the drums' octave
// Short names for the filter types the noise strokes use.
constexpr auto bandpass = BiquadFilterType::bandpass;
constexpr auto lowpass = BiquadFilterType::lowpass;

// Each partial is a multiple of the stroke's pitch, a level and a ring time in seconds, the first
// and last as the partial-stack tests measure them; at Sa the open stroke's partials lie at
// 261.63, 523.26, 784.89, 1046.52 and 1308.15 Hz.
const std::vector<SinePartial> tablaOpen{{1, 1, 0.55}, {2, 0.6, 0.4}, {3, 0.4, 0.3}, {4, 0.25, 0.2}, {5, 0.15, 0.15}};
const std::vector<SinePartial> tablaResonant{{1, 1, 0.5}, {2, 0.18, 0.15}, {3, 0.08, 0.1}};
// The closed stroke rings only 0.04 to 0.06 s, against up to 0.55 s for the open stroke.
const std::vector<SinePartial> tablaClosed{{1, 0.6, 0.06}, {2, 0.4, 0.05}, {3, 0.3, 0.04}};
// The bass is played on Sa / 2.6, about 100.63 Hz, so its 1.5 and 2.2 ratios put the upper
// partials near 150.94 and 221.38 Hz, off the harmonic series.
const std::vector<SinePartial> tablaBass{{1, 1, 0.6}, {1.5, 0.3, 0.25}, {2.2, 0.15, 0.15}};
const std::vector<SinePartial> mridangamTa{{1, 0.5, 0.05}, {2, 0.5, 0.05}, {3, 0.4, 0.04}};

// 1.3 s outlasts the longest ring here, Nam's 0.9 s, and the 1.2 s by which every tala beat must
// fall silent, so the whole sound is compared.
std::vector<float> render(const Play& play)
{
    return renderVoice(1.3, play);
}

// One case: the voice under test, and the same sound rebuilt from primitives with the numbers the
// voice is expected to use.
struct Reference {
    std::string name;
    Play voice;
    Play strokes;
};

void expectSameSound(const Reference& r)
{
    SCOPED_TRACE(r.name);
    const auto voice = render(r.voice);
    const auto strokes = render(r.strokes);
    // The peak check keeps two silent renders from passing as equal.
    EXPECT_GT(peakAmplitude(voice, 0, voice.size()), 0.01);
    // Both renders get the seed renderVoice sets, so the noise reads the same offsets and only
    // rounding is left to differ.
    EXPECT_LT(maxDifference(voice, strokes), 1e-5);
}

// The bol is captured by value so the closure keeps its own copy after this returns; the bol
// voices take gain before accent, while playTalaBeat takes the level before Sa.
Play tabla(std::string bol, int accent, double gain)
{
    return [=](AudioContext& ctx, AudioNode& out) { playTablaBol(ctx, out, bol, 0.0, sa, gain, accent); };
}

Play mridangam(std::string bol, int accent, double gain)
{
    return [=](AudioContext& ctx, AudioNode& out) { playMridangamBol(ctx, out, bol, 0.0, sa, gain, accent); };
}

Play talaBeat(std::string instrument, int level, double saGiven, double gain)
{
    return [=](AudioContext& ctx, AudioNode& out) { playTalaBeat(ctx, out, instrument, 0.0, level, saGiven, gain); };
}

} // namespace

TEST(TablaVoice, StrokesAndGainsOfTheBols)
{
    const std::vector<Reference> references{
        // Dha at accent 3, gain 0.9: the open stroke at 0.45 with its noise at 0.135, and
        // the bass at 0.9 on Sa / 2.6.
        {"Dha", tabla("Dha", 3, 0.9),
         [](AudioContext& ctx, AudioNode& out) {
             // Accent 3 leaves the gain as given: 0.45 is 0.9 × 0.5 and the noise's 0.135 is 0.9 ×
             // 0.15.
             playPartials(ctx, out, 0.0, sa, tablaOpen, 0.45);
             playNoise(ctx, out, 0.0, 0.135, 0.02, bandpass, 4000, 2);
             playPartials(ctx, out, 0.0, sa / 2.6, tablaBass, 0.9, 0.18);
         }},
        {"Din adds the bass at 0.7", tabla("Din", 2, 1.0),
         [](AudioContext& ctx, AudioNode& out) {
             // Accent 2 scales the stroke by 0.85, so the resonant stroke sounds at 0.425 and the
             // bass at 0.7 of that, 0.595.
             playPartials(ctx, out, 0.0, sa, tablaResonant, 0.5 * 0.85);
             playPartials(ctx, out, 0.0, sa / 2.6, tablaBass, 0.7 * 0.85, 0.18);
         }},
        {"Dhin adds the full bass", tabla("DHIN", 2, 1.0),
         [](AudioContext& ctx, AudioNode& out) {
             // The bol is spelled in capitals and still plays Dhin rather than the closed stroke,
             // so the match ignores case; only the bass level, 0.85 against 0.595, tells it from
             // Din.
             playPartials(ctx, out, 0.0, sa, tablaResonant, 0.5 * 0.85);
             playPartials(ctx, out, 0.0, sa / 2.6, tablaBass, 0.85, 0.18);
         }},
        {"an unlisted bol is closed", tabla("Tak", 1, 1.0),
         [](AudioContext& ctx, AudioNode& out) {
             // Accent 1 scales by 0.7: the closed stroke at 0.35 and its 3 kHz noise at 0.084.
             playPartials(ctx, out, 0.0, sa, tablaClosed, 0.5 * 0.7);
             playNoise(ctx, out, 0.0, 0.12 * 0.7, 0.03, bandpass, 3000, 1.5);
         }},
        {"Ka is the flat slap", tabla("ka", 3, 1.0),
         [](AudioContext& ctx, AudioNode& out) {
             // Lowercase ka matches Ka: a tone falling from Sa / 2.2, about 118.92 Hz, to Sa / 3,
             // about 87.21 Hz, peaking at 0.6 for 0.06 s, over low-passed noise at 0.35.
             playTone(ctx, out, 0.0, sa / 2.2, sa / 3, 0.6, 0.06);
             playNoise(ctx, out, 0.0, 0.35, 0.05, lowpass, 900);
         }},
        {"Ge is the bass alone", tabla("Ge", 2, 1.0),
         [](AudioContext& ctx, AudioNode& out) { playPartials(ctx, out, 0.0, sa / 2.6, tablaBass, 0.9 * 0.85, 0.18); }},
    };
    // Each case is traced by its name, so a failure shows which bol differs.
    for (const Reference& r : references)
        expectSameSound(r);
}

TEST(MridangamVoice, StrokesAndGainsOfTheBols)
{
    // The mridangam's ta stroke at scale s: accent 2 gives 0.85 as on the tabla, but accent 1
    // gives 0.65 where the tabla's closed stroke takes 0.7.
    const auto taStroke = [](double s) {
        return [s](AudioContext& ctx, AudioNode& out) {
            playPartials(ctx, out, 0.0, sa, mridangamTa, 0.6 * s);
            playNoise(ctx, out, 0.0, 0.2 * s, 0.03, bandpass, 2500, 1.2);
        };
    };
    const std::vector<Reference> references{
        {"Tak is the ta stroke", mridangam("Tak", 2, 1.0), taStroke(0.85)},
        {"an unlisted bol is ta", mridangam("Gong", 1, 1.0), taStroke(0.65)},
        {"Dhit is damped", mridangam("Dhit", 3, 0.8),
         [](AudioContext& ctx, AudioNode& out) {
             // Accent 3 leaves gain 0.8 whole: a damped tone falling from Sa / 2.5, about 104.65
             // Hz, to Sa / 3.5, about 74.75 Hz, with low-passed noise at 0.24.
             playTone(ctx, out, 0.0, sa / 2.5, sa / 3.5, 0.55 * 0.8, 0.05);
             playNoise(ctx, out, 0.0, 0.3 * 0.8, 0.04, lowpass, 700);
         }},
        {"Dheem rings din over thom", mridangam("Dheem", 3, 1.0),
         [](AudioContext& ctx, AudioNode& out) {
             // Din rings on Sa over thom on Sa / 3, about 87.21 Hz; thom takes a bend of -0.1
             // where the tabla bass takes 0.18.
             const std::vector<SinePartial> din{{1, 1, 0.7}, {2, 0.2, 0.25}};
             const std::vector<SinePartial> thom{{1, 1, 0.45}, {1.6, 0.25, 0.2}};
             playPartials(ctx, out, 0.0, sa, din, 0.5);
             playPartials(ctx, out, 0.0, sa / 3, thom, 1.0, -0.1);
             playNoise(ctx, out, 0.0, 0.2, 0.06, lowpass, 400);
         }},
        {"Nam", mridangam("Nam", 2, 1.0),
         [](AudioContext& ctx, AudioNode& out) {
             // Nam's second partial is louder than its first and its fundamental rings 0.9 s, all
             // scaled by 0.45 × 0.85 at accent 2.
             const std::vector<SinePartial> nam{
                 {1, 0.7, 0.9}, {2, 0.8, 0.7}, {3, 0.5, 0.5}, {4, 0.3, 0.35}, {5, 0.15, 0.25}};
             playPartials(ctx, out, 0.0, sa, nam, 0.45 * 0.85);
         }},
    };
    for (const Reference& r : references)
        expectSameSound(r);
}

// A blank bol, the rest mark and a lone ā must add no node, though an unlisted bol such as Tak
// still plays the closed stroke; these calls leave out the accent, so both functions have a
// default for it.
TEST(BolVoices, AnEmptyBolCreatesNoNode)
{
    for (const char* bol : {"", "-", "ā"}) {
        OfflineAudioContext ctx(voiceRate);
        playTablaBol(ctx, ctx.destination(), bol, 0.0, sa, 1.0);
        playMridangamBol(ctx, ctx.destination(), bol, 0.0, sa, 1.0);
        // The bol is streamed so a failure names which one made a node.
        EXPECT_EQ(ctx.liveNodeCount(), 0u) << bol;
    }
}

TEST(TalaBeatVoice, TableListsTheEightInstrumentsByFamily)
{
    std::string rows;
    for (const TalaInstrument& instrument : talaInstruments)
        rows += std::string(instrument.id) + ":" + std::string(instrument.family) + " ";
    // The four carnatic instruments come ahead of the four hindustani ones; ids are plain, while
    // the shown name keeps its diacritics.
    EXPECT_EQ(rows, "talam:carnatic mridangam:carnatic ghatam:carnatic kanjira:carnatic "
                    "tabla:hindustani pakhawaj:hindustani manjira:hindustani dholak:hindustani ");
    EXPECT_EQ(talaInstruments[0].name, "Tāḷam (jalra)");
}

// Level 3 plays Dha or Dheem, level 2 Dhin or Nam, level 1 Ti or Ta, with the accent equal to the
// level and the beat's own gain.
TEST(TalaBeatVoice, DrumRowsPlayTheirBolsOnTheFoldedSa)
{
    // Sa 523.26 is folded to 261.63 by the voice itself.
    const std::vector<Reference> references{
        {"tabla 3", talaBeat("tabla", 3, 2 * sa, 0.8), tabla("Dha", 3, 0.8)},
        {"tabla 2", talaBeat("tabla", 2, 2 * sa, 0.8), tabla("Dhin", 2, 0.8)},
        {"tabla 1", talaBeat("tabla", 1, 2 * sa, 0.8), tabla("Ti", 1, 0.8)},
        {"mridangam 3", talaBeat("mridangam", 3, 2 * sa, 0.8), mridangam("Dheem", 3, 0.8)},
        {"mridangam 2", talaBeat("mridangam", 2, 2 * sa, 0.8), mridangam("Nam", 2, 0.8)},
        {"mridangam 1", talaBeat("mridangam", 1, 2 * sa, 0.8), mridangam("Ta", 1, 0.8)},
        {"kanjira 1: jingles at 0.6", talaBeat("kanjira", 1, sa, 0.5),
         [](AudioContext& ctx, AudioNode& out) {
             // Kanjira level 1 is three high-passed noise bursts 12 ms apart, each at 0.22 × 0.6 ×
             // 0.5 = 0.066.
             for (const double after : {0.0, 0.012, 0.024})
                 playNoise(ctx, out, after, 0.22 * 0.6 * 0.5, 0.07, BiquadFilterType::highpass, 7500);
         }},
    };
    for (const Reference& r : references)
        expectSameSound(r);
}

TEST(TalaBeatVoice, CymbalsRingOnStrongBeatsAndAreMutedOnCounts)
{
    struct Case {
        const char* instrument;
        double hz;
    };
    // Each cymbal rings at its own fixed frequency, 1250 Hz for the talam and 1700 Hz for the
    // manjira.
    for (const Case& c : {Case{"talam", 1250}, Case{"manjira", 1700}}) {
        SCOPED_TRACE(c.instrument);
        const auto clap = render(talaBeat(c.instrument, 3, sa, 1.0));
        const auto beat = render(talaBeat(c.instrument, 2, sa, 1.0));
        const auto count = render(talaBeat(c.instrument, 1, sa, 1.0));
        // Ringing: the fundamental still sounds half a second on, 0.8 as loud on level 2.
        EXPECT_GT(toneLevel(clap, c.hz, 0.4, 0.2), 0.005);
        // Level 2's early fundamental must be 0.8 of level 3's, within 2% of the louder one.
        EXPECT_NEAR(toneLevel(clap, c.hz, 0.01, 0.05) * 0.8, toneLevel(beat, c.hz, 0.01, 0.05),
                    0.02 * toneLevel(clap, c.hz, 0.01, 0.05));
        // An inharmonic partial at 2.76 times the fundamental, 3450 Hz for the talam, must still
        // sound from 0.2 to 0.3 s.
        EXPECT_GT(toneLevel(clap, 2.76 * c.hz, 0.2, 0.1), 0.001);
        // Muted: a short burst, gone within 0.12 s, no fundamental.
        EXPECT_LT(lastAbove(count, 1e-3), 0.12);
        EXPECT_LT(toneLevel(count, c.hz, 0.0, 0.05), 1e-3);
        // The muted count must still be heard, peaking above 0.1.
        EXPECT_GT(peakAmplitude(count, 0, count.size()), 0.1);
        // The cymbals' pitch does not follow Sa.
        EXPECT_LT(maxDifference(clap, render(talaBeat(c.instrument, 3, 300, 1.0))), 1e-6);
    }
}

TEST(TalaBeatVoice, EveryInstrumentSoundsAtEachLevel)
{
    // Every instrument at every level must be audible and fall below 1e-6 before 1.2 s, inside the
    // 1.3 s render.
    for (const TalaInstrument& instrument : talaInstruments) {
        for (int level = 1; level <= 3; ++level) {
            SCOPED_TRACE(std::string(instrument.id) + " " + std::to_string(level));
            const auto samples = render(talaBeat(std::string(instrument.id), level, sa, 1.0));
            EXPECT_GT(peakAmplitude(samples, 0, samples.size()), 0.1);
            EXPECT_LT(lastAbove(samples, 1e-6), 1.2);
        }
    }
}

TEST(TalaBeatVoice, LevelZeroNoGainOrUnknownInstrumentCreatesNoNode)
{
    struct Case {
        const char* instrument;
        int level;
        double gain;
    };
    // Level 0, a zero, negative or NaN gain, and an unknown instrument must each add no node at
    // all, rather than a silent one.
    for (const Case& c : {Case{"talam", 0, 1.0}, Case{"tabla", 3, 0.0}, Case{"ghatam", 2, -1.0}, Case{"dholak", 1, NAN},
                          Case{"gong", 3, 1.0}}) {
        SCOPED_TRACE(c.instrument);
        OfflineAudioContext ctx(voiceRate);
        playTalaBeat(ctx, ctx.destination(), c.instrument, 0.0, c.level, sa, c.gain);
        EXPECT_EQ(ctx.liveNodeCount(), 0u);
    }
}
