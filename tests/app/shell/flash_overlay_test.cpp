#include "app/shell/flash_overlay.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(FlashOverlay, FadesFromFullToNothingAndRestartsOnANewFirstBeat)
{
    QWidget window;
    window.resize(300, 200);
    FlashOverlay overlay(&window);
    window.show();

    overlay.flash(1.0, false);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.geometry(), window.rect());
    EXPECT_DOUBLE_EQ(overlay.opacity(), 0.55);
    QTest::qWait(260);
    EXPECT_DOUBLE_EQ(overlay.opacity(), 0);

    // The same first beat again changes nothing; the next one flashes anew.
    overlay.flash(1.0, false);
    EXPECT_DOUBLE_EQ(overlay.opacity(), 0);
    overlay.flash(3.0, false);
    EXPECT_DOUBLE_EQ(overlay.opacity(), 0.55);

    overlay.clear();
    EXPECT_FALSE(overlay.isVisible());
}

TEST(FlashOverlay, WithReducedMotionStaysUnfadedWhileTheFirstBeatLasts)
{
    QWidget window;
    FlashOverlay overlay(&window);
    window.show();
    overlay.flash(1.0, true);
    QTest::qWait(260);
    EXPECT_DOUBLE_EQ(overlay.opacity(), 1);
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    overlay.clear();
    EXPECT_FALSE(overlay.isVisible());
}
