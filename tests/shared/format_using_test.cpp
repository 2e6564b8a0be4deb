#include "shared/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "shared/number_text_digits.h"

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

// The lap clock cell as the exact decimal expansion of the stored value
// gives it: rounded half upward at the second decimal, the whole part
// right-aligned in six positions with its "-", the overflow form beyond.
std::string cell_from_exact_expansion(float value) {
    const detail::DecimalDigits exact = detail::exact_decimal(std::fabs(static_cast<double>(value)));
    const detail::DecimalDigits r = detail::round_half_up(exact, exact.exponent + 3);
    auto digit_at = [&r](int place) {
        const int index = r.exponent - place;
        return index >= 0 && index < static_cast<int>(r.digits.size()) ? r.digits[static_cast<std::size_t>(index)]
                                                                        : '0';
    };
    std::string whole;
    for (int place = std::max(r.digits.empty() ? 0 : r.exponent, 0); place >= 0; --place) whole += digit_at(place);
    if (value < 0) whole.insert(0, "-");
    if (whole.size() > 6) return "%" + number_text(value);
    return std::string(6 - whole.size(), ' ') + whole + "." + digit_at(-1) + digit_at(-2);
}

// A results file holds a hundred thousand lap clocks: their cells take a
// short cut, which must give the very bytes of the exact expansion.
TEST(FormatUsing, LapClockCellsAreTheExactExpansionRoundedHalfUpward) {
    std::vector<float> values;
    for (int k = 0; k <= 1'000'000; ++k) values.push_back(static_cast<float>(k / 100.0));  // every clock to 10000 s
    for (long long k = 1'000'000; k <= 100'000'000; k += 997) values.push_back(static_cast<float>(k / 100.0));
    // Around the halves between hundredths, where the rounding decides.
    for (int k = 0; k <= 10'000'000; k += 37) {
        const float half = static_cast<float>((k + 0.5) / 100.0);
        values.insert(values.end(), {half, std::nextafter(half, 0.0f), std::nextafter(half, FLT_MAX)});
    }
    values.insert(values.end(), {0.0f, -0.0f, FLT_TRUE_MIN, FLT_MIN, 0.005f, 0.015f, 0.125f, 2.675f, 999999.9f,
                                 999999.94f, 999999.995f, 1e6f, 8589934592.0f, 8589934592.0f * 2, 1e20f, FLT_MAX,
                                 99999.99f, 99999.995f, 100000.0f});
    const std::size_t positives = values.size();
    for (std::size_t i = 0; i < positives; i += 3) values.push_back(-values[i]);

    std::size_t differing = 0;
    for (float v : values) {
        const std::string fast = format_using("######.##", v), exact = cell_from_exact_expansion(v);
        if (fast != exact && ++differing <= 10) ADD_FAILURE() << v << ": " << fast << " against " << exact;
    }
    EXPECT_EQ(differing, 0u) << "of " << values.size() << " values";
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
