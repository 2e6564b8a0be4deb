// What a single-line edit box keeps of one edit by the operator: the
// inserted part up to its first line break, the text around it unchanged.
#include <gtest/gtest.h>

#include <string>

#include "platform/one_line_insertion.h"

namespace kvel {
namespace {

// before is the box text before the operator's edit, after is the text once the edit is done, and
// kept and kept_cursor are what should remain.
struct Case {
    const char* what;
    std::string before, after;
    std::size_t cursor;  // where the edit left it
    std::string kept;
    std::size_t kept_cursor;
};

TEST(OneLineInsertion, CutsOnlyTheInsertedPartAtItsFirstLineBreak) {
    // Worked case "into the middle": before "ab" and after "aX\r\nYb" with cursor 5 give the
    // inserted part "X\r\nY" between "a" and "b"; cutting at its first break keeps "aXb" with the
    // cursor after X, at 2. For "ab\nab", the cursor decides where the insertion lies, at 3 or at
    // 5, so the same text gives "abab" or "ab".
    const Case cases[] = {
        {"a name with its line end", "", "Tom\r\n", 5, "Tom", 3},
        {"LF alone", "", "Tom\nAnn", 7, "Tom", 3},
        {"CR alone", "", "Tom\rAnn", 7, "Tom", 3},
        {"into the middle", "ab", "aX\r\nYb", 5, "aXb", 2},
        {"over a selection", "abXYcd", "abQ\nRcd", 5, "abQcd", 3},
        {"over a selection it begins like", "abXYcd", "abX\nRcd", 5, "abXcd", 3},
        {"a line break first", "ab", "a\r\nTomb", 6, "ab", 1},
        {"the same text again in front", "ab", "ab\nab", 3, "abab", 2},
        {"the same text again behind", "ab", "ab\nab", 5, "ab", 2},
        {"a double-byte character before the break", "", "\x83\x5C\x81\x40\r\n", 6, "\x83\x5C\x81\x40", 4},
        {"a tab stays", "", "A\tB\nC", 5, "A\tB", 3},
        {"no line break", "ab", "aTomb", 4, "aTomb", 4},
        {"a typed character", "ab", "abc", 3, "abc", 3},
        {"a deletion", "abc", "ac", 1, "ac", 1},
        {"the program's line break is not the operator's", "A\nB", "A\nBx", 4, "A\nBx", 4},
        {"typed before the program's line break", "A\nB", "Ax\nB", 2, "Ax\nB", 2},
        {"a cursor that is not at the end of an insertion", "ab", "aX\nb", 0, "aX\nb", 0},
        {"a cursor beyond the text", "ab", "a\nb", 9, "a\nb", 9},
    };
    // Each case passes string_view, so the char form of the template is the one under test.
    for (const Case& c : cases) {
        const OneLineEdit<char> kept =
            cut_insertion_at_line_break(std::string_view(c.before), std::string_view(c.after), c.cursor);
        EXPECT_EQ(kept.text, c.kept) << c.what;
        EXPECT_EQ(kept.cursor, c.kept_cursor) << c.what;
    }
}

TEST(OneLineInsertion, TakesUtf16AsTheDesktopEditHoldsIt) {
    const std::u16string before = u"Car ";
    const std::u16string after = u"Car \U0001F600\u540D\r\nX";
    const OneLineEdit<char16_t> kept =
        cut_insertion_at_line_break(std::u16string_view(before), std::u16string_view(after), after.size());
    EXPECT_TRUE(kept.text == u"Car \U0001F600\u540D");
    // The cursor counts UTF-16 units: 4 for "Car ", 2 for the surrogate pair and 1 for the next
    // character, giving 7.
    EXPECT_EQ(kept.cursor, 7u);
}

}  // namespace
}  // namespace kvel
