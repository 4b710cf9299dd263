/*
 * formatDuration turns seconds into minutes:seconds rounded to the nearest second, with no hour
 * field (3725.2 gives 62:05). It shows 0:00 for negatives and "open-ended" for infinity or NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rhythm/duration_text.h"

namespace {

TEST(DurationText, MinutesAndRoundedSecondsOrOpenEnded)
{
    // 119.5 rounds up and carries into the minutes, giving 2:00, while 59.49 rounds down to 0:59.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {55.99, "0:56"},
        {119.5, "2:00"},
        {600, "10:00"},
        {0, "0:00"},
        {59.49, "0:59"},
        {3725.2, "62:05"},
        {-3, "0:00"}, // a length never reads below nothing
        {std::numeric_limits<double>::infinity(), "open-ended"},
        {std::numeric_limits<double>::quiet_NaN(), "open-ended"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDuration(c.seconds), c.text) << c.seconds;
}

} // namespace
