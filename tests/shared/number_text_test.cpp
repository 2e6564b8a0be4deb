#include "shared/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "shared/number_text_digits.h"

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

// Whole numbers (lap counts, row numbers, hundredths of a lap) take a short
// cut to their digits, which must give what the exact expansion rounded to
// 6 or 15 significant digits gives, up to and beyond those digits.
TEST(NumberText, WholeNumberShortCutGivesTheDigitsOfTheExactExpansion) {
    std::vector<double> values;
    for (int k = 0; k <= 1'100'000; ++k) values.push_back(k);
    for (double p = 1; p <= 1e19; p *= 10)
        for (double near : {p - 2, p - 1, p, p + 1, p + 2, p * 1.5, p * 9.99999}) values.push_back(near);
    values.insert(values.end(), {9007199254740991.0, 9007199254740992.0, 9007199254740993.0, 999999.5, 12.25,
                                 0.5, 1e300, DBL_MAX});
    for (double v : values) {
        for (int keep : {6, 15}) {
            const detail::DecimalDigits fast = detail::significant_half_up(v, keep);
            const detail::DecimalDigits exact = detail::round_half_up(detail::exact_decimal(v), keep);
            ASSERT_EQ(fast.digits, exact.digits) << v << " to " << keep;
            ASSERT_EQ(fast.exponent, exact.exponent) << v << " to " << keep;
        }
    }
    EXPECT_EQ(number_text(5000), " 5000");
    EXPECT_EQ(number_text(1234567), " 1.23457E+06");
    EXPECT_EQ(computed_number_text(999999999999999.0L), " 999999999999999");
    EXPECT_EQ(computed_number_text(1e15L - 0.5L), " 1D+015");  // 16 digits round up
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
