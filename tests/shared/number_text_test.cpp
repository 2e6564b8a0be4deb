#include "shared/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace kvel {
namespace {

struct NumberCase {
    long double value;
    const char* stored_text;    // number_text of the value stored as float
    const char* computed_text;  // computed_number_text of the value
};

TEST(NumberText, StoredAndComputedForms) {
    const NumberCase cases[] = {
        {0, " 0", " 0"},
        {600, " 600", " 600"},
        {-5, "-5", "-5"},
        {0.28L, " .28", " .28"},
        {-0.5L, "-.5", "-.5"},
        {12.34L, " 12.34", " 12.34"},
        {1.0L / 3, " .333333", " .333333333333333"},
        {100.0L / 60, " 1.66667", " 1.66666666666667"},
        {999999, " 999999", " 999999"},
        {999999.5L, " 1E+06", " 999999.5"},
        {1000000, " 1E+06", " 1000000"},
        {1234567, " 1.23457E+06", " 1234567"},
        {0.000001L, " .000001", " .000001"},
        {0.0000015L, " 1.5E-06", " .0000015"},
        {1e15L, " 1E+15", " 1D+015"},
        {-1e-20L, "-1E-20", "-1D-020"},
        {123456789012345.0L, " 1.23457E+14", " 123456789012345"},
        {1234567890123456.0L, " 1.23457E+15", " 1.23456789012346D+015"},
        // Exactly halfway in binary: rounds up where printf would round to even.
        {1234.125L, " 1234.13", " 1234.125"},
        {1234567890123.125L, " 1.23457E+12", " 1234567890123.13"},
        // A run of nines carries into a new first digit.
        {9.9999952316284180L, " 10", " 9.99999523162842"},
        {0.00099999997L, " .001", " .00099999997"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(number_text(static_cast<float>(c.value)), c.stored_text) << static_cast<double>(c.value);
        EXPECT_EQ(computed_number_text(c.value), c.computed_text) << static_cast<double>(c.value);
    }
}

TEST(NumberText, ComputedValueShowsTheSinglePrecisionOperand) {
    const float stored_12_34 = 12.34f;
    const float stored_0_28 = 0.28f;
    EXPECT_EQ(computed_number_text(static_cast<long double>(stored_12_34) - 12), " .340000152587891");
    EXPECT_EQ(computed_number_text(100 * static_cast<long double>(stored_0_28)), " 28.0000001192093");
}

TEST(NumberText, NegativeZeroAndExtremes) {
    EXPECT_EQ(number_text(-0.0f), " 0");
    EXPECT_EQ(computed_number_text(-0.0L), " 0");
    EXPECT_EQ(number_text(FLT_MAX), " 3.40282E+38");
    EXPECT_EQ(number_text(-FLT_MAX), "-3.40282E+38");
    EXPECT_EQ(number_text(1.4e-45f), " 1.4013E-45");
    EXPECT_EQ(computed_number_text(1e300L), " 1D+300");
    // Beyond the double range the text stays finite.
    EXPECT_EQ(computed_number_text(1e400L), " 1.79769313486232D+308");
    EXPECT_EQ(computed_number_text(-1e400L), "-1.79769313486232D+308");
}

TEST(ToStored, RoundsToFloatAndClampsBeyondItsRange) {
    EXPECT_EQ(to_stored(0.1L), 0.1f);
    EXPECT_EQ(to_stored(-2.5L), -2.5f);
    EXPECT_EQ(to_stored(1e39L), FLT_MAX);
    EXPECT_EQ(to_stored(-1e39L), -FLT_MAX);
    EXPECT_EQ(to_stored(static_cast<long double>(DBL_MAX)), FLT_MAX);
    EXPECT_EQ(to_stored(1e-50L), 0.0f);
}

}  // namespace
}  // namespace kvel
