#include "shared/number_text.h"

#include <gtest/gtest.h>

namespace kvel {
namespace {

TEST(FormatUsing, LapClockCell) {
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {0, "     0.00"},
        {0.5f, "     0.50"},
        {0.005f, "     0.00"},   // stored as 0.0049999999
        {0.995f, "     1.00"},   // stored as 0.9950000048
        {0.125f, "     0.13"},   // exactly halfway: up, not to even
        {61.07f, "    61.07"},
        {-1.5f, "    -1.50"},
        {-0.25f, "    -0.25"},
        {999999.9f, "999999.88"},  // stored as 999999.875
        {-99999.99f, "-99999.99"},
        {1000000, "% 1E+06"},
        {999999.995f, "% 1E+06"},  // stored as 1000000
        {-100000, "%-100000"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_using("######.##", c.value), c.text) << c.value;
}

TEST(FormatUsing, LiteralsAroundTheNumericField) {
    EXPECT_EQ(format_using("[###.#]", 2.25f), "[  2.3]");
    EXPECT_EQ(format_using("##", 7.5f), " 8");
}

TEST(FormatUsing, TextFieldsTakeItemsUnchanged) {
    EXPECT_EQ(format_using("@:@:@'@", {"00", "01", "05", "37"}), "00:01:05'37");
    EXPECT_EQ(format_using("@:@:@'@", {"1", "", "123", "4"}), "1::123'4");
    // Fewer items: the literals up to the next field.
    EXPECT_EQ(format_using("@:@:@'@", {"00"}), "00:");
}

}  // namespace
}  // namespace kvel
