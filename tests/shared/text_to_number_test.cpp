#include "shared/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace kvel {
namespace {

struct ParseCase {
    const char* text;
    long double expected;
};

TEST(TextToNumber, GrammarAndWhatIsIgnored) {
    const ParseCase cases[] = {
        {"", 0}, {"--", 0}, {"s", 0}, {"-", 0}, {".", 0}, {"   ", 0}, {"-.", 0}, {"+x", 0},
        {"05", 5}, {" 5", 5}, {"12abc", 12}, {"1 2", 1}, {"1.5.2", 1.5L}, {".5", 0.5L},
        {"+.5", 0.5L}, {"-.5", -0.5L}, {"-3", -3}, {"+7", 7}, {"-0", 0},
        {"1E3", 1000}, {"1e3", 1000}, {"2.5D1", 25}, {"2.5d1", 25}, {"1E", 1}, {"1E+", 1},
        {"4E-x", 4}, {"&H1F", 31}, {"&h1f", 31}, {"&HFFFF", 65535}, {"&O17", 15}, {"&o8", 0},
        {"&H", 0}, {"&X1", 0}, {"&H1G", 1}, {"16777217", 16777217}, {"-2147483648", -2147483648.0L},
        {"12,5", 12},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(text_to_number(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextToNumber, RoundedToSingleOrDoubleByDigitsAndExponentLetter) {
    const ParseCase cases[] = {
        // Seven significant digits or fewer, or an E exponent: single precision.
        {"0.28", static_cast<long double>(0.28f)},
        {"0.1", static_cast<long double>(0.1f)},
        {"1.234567", static_cast<long double>(1.234567f)},
        {"0.0000001", static_cast<long double>(1e-7f)},
        {"1.5E-3", static_cast<long double>(1.5e-3f)},
        {"1.23456789E2", static_cast<long double>(123.456789f)},
        // More digits (trailing zeros count) or a D exponent: double precision.
        {"0.10000000", static_cast<long double>(0.1)},
        {"1.2345678", static_cast<long double>(1.2345678)},
        {"1.5D-3", static_cast<long double>(1.5e-3)},
        {"0.1d0", static_cast<long double>(0.1)},
        // Whole numbers beyond the 32-bit range are rounded too.
        {"2147483648", 2147483648.0L},
        {"1.1E10", static_cast<long double>(1.1e10f)},
        {"12345678901", 12345678901.0L},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(text_to_number(c.text), c.expected) << c.text;
}

TEST(TextToNumber, BeyondTheRangesStaysFinite) {
    EXPECT_EQ(text_to_number("1D400"), static_cast<long double>(DBL_MAX));
    EXPECT_EQ(text_to_number("-1D400"), -static_cast<long double>(DBL_MAX));
    EXPECT_EQ(text_to_number("1E99999999999999999999"), static_cast<long double>(DBL_MAX));
    // Beyond the float range an E number keeps its double value, for the
    // caller to refuse or clamp when it stores it.
    EXPECT_EQ(text_to_number("1E40"), static_cast<long double>(1e40));
    EXPECT_EQ(to_stored(text_to_number("1E39")), FLT_MAX);
    EXPECT_EQ(text_to_number("1E-50"), 0);
    EXPECT_EQ(text_to_number("1D-400"), 0);
    EXPECT_EQ(text_to_number("1E-40"), static_cast<long double>(1e-40f));  // a subnormal float
}

}  // namespace
}  // namespace kvel
