/*
 * Checks the byte-based text helpers and whole-number conversions from number_text.h by calling
 * each one directly on literal inputs, with no shared state. Positions and lengths count bytes, so
 * a two-byte character can be split. Trimming removes both the ASCII blank and the two-byte wide
 * blank. Comparison orders by unsigned byte value. The rounding helpers clamp their results to the
 * int32 range.
 */
#include "shared/number_text.h"

#include <gtest/gtest.h>

namespace kvel {
namespace {

TEST(TextOperations, MidAndRightCountBytes) {
    // Positions are 1-based: in "00:01:05", byte 4 is '0' and byte 5 is '1', so start 4 with
    // length 2 gives "01". A length past the end is cut at the end, and a start past the end gives
    // "".
    EXPECT_EQ(mid_text("00:01:05", 4, 2), "01");
    EXPECT_EQ(mid_text("abc", 3, 5), "c");
    EXPECT_EQ(mid_text("abc", 4, 1), "");
    EXPECT_EQ(mid_text("abc", 2, 0), "");
    EXPECT_EQ(mid_text("", 1, 1), "");
    const Text two_bytes = "\x95\xaa" /* 分 */;
    EXPECT_EQ(right_text(two_bytes, 4), two_bytes);
    // Taking one byte from the right splits the two-byte character and keeps only its second byte.
    EXPECT_EQ(right_text(two_bytes, 1), "\xaa");
    EXPECT_EQ(right_text("12345", 2), "45");
    EXPECT_EQ(right_text("12345", 0), "");
    EXPECT_EQ(text_length(two_bytes), 2);
    EXPECT_EQ(text_length(""), 0);
}

TEST(TextOperations, TrimRemovesBothBlanksAtEitherEnd) {
    const Text wide_blank = "\x81\x40" /* 　 */;
    const Text ka = "\x83\x4a" /* カ */;
    EXPECT_EQ(trim_text("  Ann Lee  "), "Ann Lee");
    EXPECT_EQ(trim_text(wide_blank + " " + ka + wide_blank), ka);
    EXPECT_EQ(trim_text(wide_blank + wide_blank), "");
    EXPECT_EQ(trim_text(""), "");
    // 0x81 0x40 that is not a character of its own stays: here 0x81 is the
    // second byte of "\x88\x81" /* 井 */ and 0x40 is "@".
    EXPECT_EQ(trim_text(" \x88\x81\x40 "), "\x88\x81\x40");
}

TEST(TextOperations, CompareIsByUnsignedBytes) {
    EXPECT_LT(compare_text("0", "10"), 0);
    EXPECT_GT(compare_text("9", "10"), 0);
    EXPECT_LT(compare_text("ab", "abc"), 0);
    EXPECT_EQ(compare_text("", ""), 0);
    EXPECT_LT(compare_text("", " "), 0);
    // Compared unsigned, 0x95 is 149 and 'z' is 122; with signed chars, 0x95 would be negative and
    // the result would flip.
    EXPECT_GT(compare_text("\x95\xaa", "z"), 0);  // 0x95 is above 'z'
}

TEST(WholeNumbers, RoundingTruncationAndFloor) {
    struct Case { long double x; std::int32_t nearest, even; long double trunc, floor; };
    // Halves show the modes apart: nearest_whole rounds them away from zero (2.5 to 3, -2.5 to
    // -3), while nearest_whole_even picks the even neighbour (2.5 to 2, 3.5 to 4, -0.5 to 0).
    // Truncation goes toward zero, and floor goes down (-2.7 to -3).
    const Case cases[] = {
        {2.5L, 3, 2, 2, 2},     {-2.5L, -3, -2, -2, -3}, {3.5L, 4, 4, 3, 3},
        {0.49L, 0, 0, 0, 0},    {-2.7L, -3, -3, -2, -3}, {0, 0, 0, 0, 0},
        {1.5L, 2, 2, 1, 1},     {-0.5L, -1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearest_whole(c.x), c.nearest) << static_cast<double>(c.x);
        EXPECT_EQ(nearest_whole_even(c.x), c.even) << static_cast<double>(c.x);
        EXPECT_EQ(truncate_number(c.x), c.trunc) << static_cast<double>(c.x);
        EXPECT_EQ(floor_number(c.x), c.floor) << static_cast<double>(c.x);
    }
}

TEST(WholeNumbers, HugeValuesStayInTheInt32Range) {
    EXPECT_EQ(nearest_whole(1e30L), INT32_MAX);
    EXPECT_EQ(nearest_whole(-1e30L), INT32_MIN);
    EXPECT_EQ(nearest_whole_even(3e9L), INT32_MAX);
    EXPECT_EQ(nearest_whole_even(-3e9L), INT32_MIN);
    // 2147483647.4 rounds down to exactly INT32_MAX, and -2147483648.0 is exactly INT32_MIN, so
    // both limits are reachable without clamping.
    EXPECT_EQ(nearest_whole(2147483647.4L), INT32_MAX);
    EXPECT_EQ(nearest_whole(-2147483648.0L), INT32_MIN);
}

}  // namespace
}  // namespace kvel
