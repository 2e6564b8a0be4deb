// The hand-made settings files follow the file format byte for byte.
#include <gtest/gtest.h>

#include "support/settings_builder.h"
#include "support/text_lines.h"

namespace kvel::test {
namespace {

// Every line, and last what follows the last CR LF.
std::vector<std::string> lines_and_tail(const std::string& file) {
    // lines_of drops whatever follows the last CR LF, so it is added back as a final element.
    std::vector<std::string> lines = lines_of(file);
    lines.push_back(file.substr(file.rfind("\r\n") + 2));
    return lines;
}

TEST(SettingsBuilder, NumberItemsCarryTheSignPositionAndOneBlank) {
    // 0.5 shows the 0 before the point dropped, 1.0 / 3 the cut to six significant digits, and -3
    // the minus taking the blank's place.
    const std::pair<double, const char*> cases[] = {
        {600, " 600 "}, {0, " 0 "}, {-3, "-3 "}, {2.5, " 2.5 "}, {0.5, " .5 "},
        {604800, " 604800 "}, {1.0 / 3, " .333333 "},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(number_item(value), text) << value;
}

TEST(SettingsBuilder, WritesTwentySevenLinesAndTheEndByte) {
    const std::string file = SettingsBuilder()
                                 .entrant(0, "Tom", 12)
                                 .entrant(2, "Ann Lee", -3)
                                 .race_time(604800)
                                 .low_limit(2.5)
                                 .say_position(1)
                                 .say_name(1)
                                 .sound_beep(1)
                                 .com_port(1)
                                 .text();
    const auto lines = lines_and_tail(file);
    // 24 entrant lines, the times line, the flags line and the port and spare line make 27; the
    // tail after the last CR LF is the 28th element.
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[0], "Tom, 12 ");
    EXPECT_EQ(lines[1], ", 0 ");
    EXPECT_EQ(lines[2], "Ann Lee,-3 ");
    EXPECT_EQ(lines[23], ", 0 ");
    EXPECT_EQ(lines[24], " 604800 , 2.5 ");
    // Flags follow file order, so setting position, name and beep gives 1, 1, 0, 0, 0, 1, 0.
    EXPECT_EQ(lines[25], " 1 , 1 , 0 , 0 , 0 , 1 , 0 ");
    EXPECT_EQ(lines[26], " 1 ,");
    EXPECT_EQ(lines[27], "\x1A");

    const auto sample = lines_and_tail(sample_settings());
    EXPECT_EQ(sample[0], "Car01, 101 ");
    EXPECT_EQ(sample[23], "Car24, 124 ");
    // With no port set, the last line starts " 0 ," and the spare text follows the comma with no
    // blank.
    EXPECT_EQ(lines_and_tail(SettingsBuilder().spare("abc").text())[26], " 0 ,abc");
}

}  // namespace
}  // namespace kvel::test
