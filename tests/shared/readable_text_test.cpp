/*
 * Checks readable_text, which keeps characters whole (single-byte, double-byte and half-width) and
 * shows every other byte as its hex form in angle brackets. Given a maximum, it cuts a long result
 * only between whole characters or hex forms and marks the cut with "...". Each case names itself
 * in the failure message.
 */
#include "shared/readable_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace kvel {
namespace {

TEST(ReadableText, KeepsCharactersAndShowsOtherBytesAsHex) {
    struct Case { const char* what; std::string bytes; std::string shown; };
    const Case cases[] = {
        {"printable ASCII", "Car 7, \"Q\" <x>", "Car 7, \"Q\" <x>"},
        {"line break and escape", "a\r\nb\x1B[2J", "a<0D><0A>b<1B>[2J"},
        {"NUL, tab and DEL", "\0\t\x7F"s, "<00><09><7F>"},
        {"double-byte characters and half-width katakana", "\x8e\x52\x83\x5c\xb6", "\x8e\x52\x83\x5c\xb6"},
        {"a lead byte without its second byte", "ab\x83", "ab<83>"},
        {"a lead byte before a byte that ends no character", "\x83\x0A" "A", "<83><0A>A"},
        {"bytes that begin no character", "\x80\xA0\xFD\xFF", "<80><A0><FD><FF>"},
        {"the empty text", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(readable_text(c.bytes), c.shown) << c.what;
}

TEST(ReadableText, ALongTextIsCutBetweenCharacters) {
    struct Case { const char* what; std::string bytes; std::size_t max; std::string shown; };
    // A cut never splits a unit: with a maximum of 6, "abcd" takes 4 and "<01>" would need 4 more,
    // so it is dropped whole; ten 4-byte "<FF>" forms exactly fill 40.
    const Case cases[] = {
        {"just fits", std::string(40, 'x'), 40, std::string(40, 'x')},
        {"one byte over", std::string(41, 'x'), 40, std::string(40, 'x') + "..."},
        {"a hex form is not split", "abcd\x01", 6, "abcd..."},
        {"a double-byte character is not split", "abc\x8e\x52", 4, "abc..."},
        {"binary junk", std::string(100, '\xFF'), 40, "<FF><FF><FF><FF><FF><FF><FF><FF><FF><FF>..."},
    };
    for (const Case& c : cases) EXPECT_EQ(readable_text(c.bytes, c.max), c.shown) << c.what;
}

}  // namespace
}  // namespace kvel
