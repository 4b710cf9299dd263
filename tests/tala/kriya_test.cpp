/*
 * Checks kriyaMarkText, which gives the glyph, tooltip, accessible name and finger flag shown for
 * a kriyā name, or nothing for any other text.
 */
#include "tala/kriya.h"

#include <gtest/gtest.h>

namespace {

TEST(KriyaMark, ShowsClapWaveAndFingerCounts)
{
    const auto clap = kriyaMarkText("clap");
    ASSERT_TRUE(clap);
    EXPECT_EQ(clap->glyph, "👏");
    EXPECT_EQ(clap->tooltip, "clap (tālī / ghātam)");
    EXPECT_EQ(clap->accessibleName, "clap");
    EXPECT_FALSE(clap->fingerTag);

    const auto wave = kriyaMarkText("wave");
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->glyph, "👋");
    EXPECT_EQ(wave->tooltip, "wave (khālī / visarjitam)");
    EXPECT_EQ(wave->accessibleName, "wave");

    // A finger count shows its bare digit, and fingerTag sets it apart from clap and wave.
    for (const std::string digit : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
        const auto finger = kriyaMarkText("f" + digit);
        ASSERT_TRUE(finger);
        EXPECT_EQ(finger->glyph, digit);
        EXPECT_EQ(finger->tooltip, "finger count " + digit);
        EXPECT_TRUE(finger->fingerTag);
    }
}

TEST(KriyaMark, NoMarkForWhatIsNotAKriya)
{
    EXPECT_FALSE(kriyaMarkText(""));
    // Only f1 to f8 are fingers, and names are matched case-sensitively.
    EXPECT_FALSE(kriyaMarkText("f9"));
    EXPECT_FALSE(kriyaMarkText("f0"));
    EXPECT_FALSE(kriyaMarkText("Clap"));
}

} // namespace
