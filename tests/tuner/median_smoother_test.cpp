#include "tuner/median_smoother.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MedianSmoother, MedianOfTheLatestFiveStartedAfreshOnAJump)
{
    struct Case {
        std::vector<double> pushed;
        double median;
        std::vector<double> held;
    };
    const Case cases[] = {
        {{440}, 440, {440}},
        {{440, 442}, 442, {440, 442}}, // the upper of the two middle values
        {{440, 445, 441, 443}, 443, {440, 445, 441, 443}},
        {{440, 441, 500}, 500, {500}},                                    // 217 cents above 441 empties the buffer
        {{440, 441, 442, 443, 444, 439}, 442, {441, 442, 443, 444, 439}}, // a sixth pushes out the first
        {{500, 480, 460, 440}, 480, {500, 480, 460, 440}},                // steps under 80 cents from the last pushed
    };
    for (const Case& c : cases) {
        MedianSmoother smoother(5);
        double median = 0;
        for (double v : c.pushed)
            median = smoother.push(v);
        EXPECT_EQ(median, c.median) << "after " << testing::PrintToString(c.pushed);
        EXPECT_EQ(smoother.values(), c.held) << "after " << testing::PrintToString(c.pushed);
    }
}

TEST(MedianSmoother, ResetForgetsEverything)
{
    MedianSmoother smoother(5);
    smoother.push(440);
    smoother.push(441);
    smoother.reset();
    EXPECT_EQ(smoother.push(300), 300);
}

} // namespace
