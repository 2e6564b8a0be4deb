#include "shared/front_growing_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kvel {
namespace {

// Against a plain string grown the slow way: pieces of every size, some
// larger than all the room there is, an empty one, a clear in between and
// the list filled again from a few lines to thousands.
TEST(FrontGrowingText, HoldsExactlyWhatWasPutInFrontThroughEveryGrowth) {
    FrontGrowingText text;
    std::string expected;
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(text, "");
    auto put = [&](const std::string& piece) {
        text.prepend(piece);
        expected.insert(0, piece);
        ASSERT_EQ(text.view(), expected);
        ASSERT_EQ(text.size(), expected.size());
    };
    for (int round = 0; round < 2; ++round) {
        put("01: 14.02\r\n");
        put("");
        put(std::string(200, 'x'));  // beyond the first room at once
        put("Goal\r\n");
        put("\x8c\x76\x91\xaa\r\n");  // double-byte characters stay whole
        for (int lap = 1; lap <= 3000; ++lap) put(std::to_string(lap) + ": 00.50\r\n");
        EXPECT_EQ(text.str(), expected);
        text.clear();
        expected.clear();
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(text.view(), "");
    }
    text.assign("a new text");
    EXPECT_EQ(text, "a new text");
    FrontGrowingText same;
    same.prepend("text");
    same.prepend("a new ");
    EXPECT_EQ(same, text);
}

}  // namespace
}  // namespace kvel
