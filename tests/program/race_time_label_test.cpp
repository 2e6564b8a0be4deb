// The race-time label of the ready screen, from the race time in the
// settings file, and the race time that goes back into the file.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"

namespace kvel::test {
namespace {

// Line 25 of the settings file: race time and minimum lap time.
std::string race_time_line(const std::string& settings) {
    std::size_t at = 0;
    for (int line = 1; line < 25; ++line) at = settings.find("\r\n", at) + 2;
    return settings.substr(at, settings.find("\r\n", at) - at);
}

struct Case {
    double race_time;
    const char* label_131;  // TEXT25
    const char* label_121;  // TEXT36: no blank after the text
    double kept;            // race_time after the label was set
};

// Minutes with up to 15 significant digits; outside 1 to 604800 seconds
// the race time becomes 604800 (no limit), which the next write of the
// settings file keeps.
const Case kCases[] = {
    {600, " 10 ", " 10", 600},
    {90, " 1.5 ", " 1.5", 90},
    {100, " 1.66666666666667 ", " 1.66666666666667", 100},
    {604800, " -- ", " --", 604800},
    {604799, " 10079.9833333333 ", " 10079.9833333333", 604799},
    // 1/60 needs 16 places after the point in plain form: exponent form.
    {1, " 1.66666666666667D-002 ", " 1.66666666666667D-002", 1},
    {0, " -- ", " --", 604800},
    {0.5, " -- ", " --", 604800},
    {-5, " -- ", " --", 604800},
    {700000, " -- ", " --", 604800},
};

TEST(RaceTimeLabel, ShowsMinutesOrNoLimitAndKeepsTheRaceTimeInRange) {
    for (EditionId id : {EditionId::E131_24c, EditionId::E121_10}) {
        const bool v131 = edition(id).is_131();
        for (const Case& c : kCases) {
            Scenario s(id);
            SCOPED_TRACE(std::string(s.edition.program_name) + " race time " + number_item(c.race_time));
            s.write_settings(SettingsBuilder().race_time(c.race_time).text());
            s.sim.key_at(s.ms(0.2), "e");
            s.sim.message_box_answers = {true};
            EXPECT_EQ(s.run(), 0);

            const auto labels = s.sim.find("text", v131 ? "MAINFORM.TEXT25" : "MAINFORM.TEXT36");
            ASSERT_EQ(labels.size(), 1u);
            EXPECT_EQ(labels[0].value, v131 ? c.label_131 : c.label_121);
            EXPECT_EQ(race_time_line(s.settings()), number_item(c.kept) + "," + number_item(5));
        }
    }
}

}  // namespace
}  // namespace kvel::test
