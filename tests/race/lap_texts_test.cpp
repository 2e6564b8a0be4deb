/*
 * Checks the three lap texts against fixed values: the list line built from lap_number_text and
 * lap_time_text, the split text from hundredths_text, and the clipboard text. Each case's lap is
 * its clock minus the previous clock, and the cases run up to lap 100 and to laps over 100 s.
 */
#include <gtest/gtest.h>

#include "race/lap_capture.h"

namespace kvel {

TEST(LapTexts, WorkedExamples) {
    struct Case { int laps; float clock; float previous; const char* line; const char* split; const char* clip; };
    const Case cases[] = {
        {1, 14.02f, 0.0f, "01: 14.02", " 14.02", "14.02"},
        {3, 37.44f, 25.10f, "03: 12.34", " 37.44", "12.34"},
        {5, 10.23f, 7.00f, "05: 03.23", " 10.23", " 3.23"},
        {12, 600.50f, 600.00f, "12: 00.50", " 600.50", " 0.50"},
        {7, 133.45f, 10.00f, "07: 123.45", " 133.45", "123.45"},
        {100, 965.07f, 900.00f, "100: 65.07", " 965.07", "65.07"},
    };
    for (const Case& c : cases) {
        // The difference is taken in long double from the two float clocks, so the texts see both
        // floats' rounding; 37.44 minus 25.10 must still read 12.34.
        const long double lap = static_cast<long double>(c.clock) - static_cast<long double>(c.previous);
        EXPECT_EQ(lap_number_text(static_cast<float>(c.laps)) + ": " + lap_time_text(lap), c.line);
        EXPECT_EQ(hundredths_text(c.clock), c.split);
        EXPECT_EQ(lap_clipboard_text(lap), c.clip);
    }
}

TEST(LapTexts, BestBoxBelowOneSecond) {
    EXPECT_EQ(hundredths_text(12.34f), " 12.34");
    EXPECT_EQ(hundredths_text(0.50f), " .50");
    EXPECT_EQ(hundredths_text(0.05f), " .05");
    EXPECT_EQ(hundredths_text(0.0f), " .00");
    EXPECT_EQ(hundredths_text(0.29f), " .29");
    EXPECT_EQ(lap_time_text(0), "00.00");
    EXPECT_EQ(lap_clipboard_text(0), " 0.00");
}

}  // namespace kvel
