// The Tala screen's default rhythm, rendered offline: the strokes land on the planned frames
// and the tanpura sounds under them without changing them.

#include "audio/engine/engine_fixture.h"
#include "audio/voices/voice_probe.h"
#include "tala/tala_settings.h"

#include <gtest/gtest.h>

namespace {

constexpr double bpm = 70;
constexpr double seconds = 3.6;

struct Render {
    std::vector<float> out;
    std::vector<long> heard; // the frame of each planned subdivision
};

Render renderAdi(bool tala, bool tanpura)
{
    EngineRun run;
    MixPatch patch;
    patch.drone = DroneSettings{droneKind::tanpura, "pa", 0.35, false};
    run.engine().setMix(patch);
    if (tala)
        run.engine().play(liveSong(rhythmFromTalaSettings({}), bpm));
    if (tanpura)
        run.engine().startDrone();
    Render render;
    if (tala) {
        // Caturaśra naḍai: four strokes to the akṣara.
        const double start = run.engine().recent().front().time;
        for (double t = start; t < start + seconds - 0.3; t += 60.0 / bpm / 4)
            render.heard.push_back(run.heardFrame(t));
    }
    run.run(seconds);
    render.out = std::move(run.out);
    return render;
}

double level(const std::vector<float>& out, long frame, double from, double to)
{
    return rms(out, static_cast<double>(frame) / testRate + from, static_cast<double>(frame) / testRate + to);
}

// Each stroke rises out of what sounded before it within a few milliseconds.
void expectStrokesOn(const std::vector<float>& out, const std::vector<long>& heard)
{
    for (std::size_t k = 0; k < heard.size(); ++k)
        EXPECT_GT(level(out, heard[k], 0, 0.015), 1.5 * level(out, heard[k], -0.015, 0)) << "stroke " << k;
}

} // namespace

TEST(TalaRender, AdiSoundsItsStrokesOnThePlannedFramesOverTheTanpura)
{
    const Render drums = renderAdi(true, false);
    ASSERT_GE(drums.heard.size(), 12u);
    EXPECT_EQ(firstSound(drums.out, 0), drums.heard.front()) << "the first stroke starts on its frame";
    expectStrokesOn(drums.out, drums.heard);

    // With the tanpura: what the drums add to it starts on the same frames.
    const Render tanpura = renderAdi(false, true);
    const Render both = renderAdi(true, true);
    ASSERT_EQ(both.out.size(), tanpura.out.size());
    std::vector<float> added(both.out.size());
    for (std::size_t i = 0; i < added.size(); ++i)
        added[i] = both.out[i] - tanpura.out[i];
    EXPECT_EQ(firstSound(added, 0), both.heard.front());
    expectStrokesOn(added, both.heard);
    const double pa = 196.22; // Pa under the default Sa
    EXPECT_GT(toneLevel(both.out, pa, 2.0, 1.0), 0.003);
    EXPECT_GT(toneLevel(both.out, pa, 2.0, 1.0), 4 * toneLevel(drums.out, pa, 2.0, 1.0));
}
