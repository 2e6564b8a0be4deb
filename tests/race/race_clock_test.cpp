#include "race/race_clock.h"

#include <gtest/gtest.h>

namespace kvel {

TEST(RaceClock, StepsByHundredthsFromTheGridStart) {
    EXPECT_EQ(on_time_grid(43'200'007), 43'200'000);
    EXPECT_FLOAT_EQ(race_clock_at(1'009, 1'000), 0.0f);
    EXPECT_FLOAT_EQ(race_clock_at(1'010, 1'000), 0.01f);
    EXPECT_FLOAT_EQ(race_clock_at(60'999 + 1'000, 1'000), 60.99f);
}

TEST(RaceClock, TextsAtTheirEdges) {
    struct Case { float clock; const char* shown; };
    const Case cases[] = {
        {0.0f, "00:00:00'00"},
        {59.99f, "00:00:59'99"},
        {60.0f, "00:01:00'00"},
        {3600.0f, "01:00:00'00"},
        {3599.99f, "00:59:59'99"},
        {2048.13f, "00:34:08'12"},       // stored just below its hundredth
        {360000.0f, "00:00:00'00"},      // 100 hours show 00
        {359999.0f, "99:59:59'00"},
    };
    for (const Case& c : cases) {
        ClockTexts t = clock_texts(c.clock);
        EXPECT_EQ(t.hh + ":" + t.mm + ":" + t.ss + "'" + t.cc, c.shown) << c.clock;
    }
}

TEST(RaceClock, RunsOnAcrossMidnight) {
    // 23:59:59.000 to 00:00:01.000 of the next day is 2 s of race clock,
    // since the millisecond count does not restart.
    const std::int64_t start = on_time_grid(86'399'000);
    EXPECT_FLOAT_EQ(race_clock_at(86'401'000, start), 2.0f);
}

}  // namespace kvel
