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
    QTest::qWait(0);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.geometry(), window.rect());
    EXPECT_DOUBLE_EQ(overlay.opacity(), 0.55);
    QTest::qWait(260);
    EXPECT_DOUBLE_EQ(overlay.opacity(), 0);

    // The same first beat again changes nothing; the next one flashes anew.
    overlay.flash(1.0, false);
    EXPECT_DOUBLE_EQ(overlay.opacity(), 0);
    overlay.flash(3.0, false);
    QTest::qWait(0);
    EXPECT_DOUBLE_EQ(overlay.opacity(), 0.55);

    overlay.clear();
    EXPECT_FALSE(overlay.isVisible());
}

// Stands for the window's content: counts how often it is drawn.
class DrawnContent : public QWidget {
public:
    using QWidget::QWidget;
    int draws = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++draws; }
};

TEST(FlashOverlay, FadesWithoutDrawingTheWindowUnderItAgain)
{
    QWidget window;
    window.resize(300, 200);
    auto* content = new DrawnContent(&window);
    content->resize(window.size());
    FlashOverlay overlay(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    overlay.flash(1.0, false);
    QTest::qWait(0);
    const int drawsAtTheStart = content->draws;
    QTest::qWait(100);
    EXPECT_LT(overlay.opacity(), 0.55);
    EXPECT_GT(overlay.opacity(), 0);
    EXPECT_EQ(content->draws, drawsAtTheStart);

    // A new moment of the same first beat takes a new picture of what lies under the layer.
    overlay.flash(1.0, false);
    QTest::qWait(10);
    EXPECT_EQ(content->draws, drawsAtTheStart + 1);
    QTest::qWait(30);
    EXPECT_EQ(content->draws, drawsAtTheStart + 1);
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
