// A glide draws with the readings that step it, and between readings steps seldom but lands on
// time.

#include "app/tuner/reading_glide.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Drawn {
    std::vector<double> values;
    std::vector<qint64> times; // ms since `clock` started
    QElapsedTimer clock;
};

TEST(ReadingGlide, AReadingDrawsTheValueDueNowAndGlidesOnFromThere)
{
    Drawn drawn;
    ReadingGlide glide(90, [&drawn](double value) { drawn.values.push_back(value); });

    glide.moveTo(60);
    EXPECT_TRUE(drawn.values.empty()); // nothing has moved yet
    QThread::msleep(45);               // no events: only the next reading can draw
    glide.moveTo(60);
    ASSERT_EQ(drawn.values.size(), 1u);
    const double halfWay = drawn.values.back();
    EXPECT_GE(halfWay, 30);
    EXPECT_LE(halfWay, 60);

    // A new value glides on from the one drawn, not from where the last glide began or ended.
    QThread::msleep(10);
    glide.moveTo(0);
    ASSERT_EQ(drawn.values.size(), 2u);
    const double turned = drawn.values.back();
    EXPECT_GE(turned, halfWay);
    QThread::msleep(45);
    glide.moveTo(0);
    ASSERT_EQ(drawn.values.size(), 3u);
    EXPECT_LT(drawn.values.back(), turned);
    EXPECT_GE(drawn.values.back(), 0);

    // The same value again draws nothing new once the glide has landed.
    QTest::qWait(150);
    EXPECT_EQ(drawn.values.back(), 0);
    const std::size_t landed = drawn.values.size();
    glide.moveTo(0);
    EXPECT_EQ(drawn.values.size(), landed);
}

TEST(ReadingGlide, BetweenReadingsItStepsSeldomAndLandsOnTime)
{
    Drawn drawn;
    ReadingGlide glide(90, [&drawn](double value) {
        drawn.values.push_back(value);
        drawn.times.push_back(drawn.clock.elapsed());
    });
    drawn.clock.start();
    glide.moveTo(-40);

    // Readings come every 40 ms and step the glide; it does not draw in between them.
    QTest::qWait(35);
    EXPECT_TRUE(drawn.values.empty());

    ASSERT_TRUE(QTest::qWaitFor([&drawn] { return !drawn.values.empty() && drawn.values.back() == -40; }, 1000));
    EXPECT_GE(drawn.times.back(), 90);
    for (std::size_t i = 0; i + 1 < drawn.values.size(); ++i) {
        EXPECT_LT(drawn.values[i], 0);
        EXPECT_GT(drawn.values[i], -40);
    }
    QTest::qWait(100);
    EXPECT_EQ(drawn.values.back(), -40);
}

} // namespace
