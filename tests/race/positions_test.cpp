// Positions on demand: by laps, then by who completed the last of them
// first; ties share a position and the next one is skipped.
#include <gtest/gtest.h>

#include <map>

#include "race/race_scenario.h"

namespace kvel::test {
namespace {

TEST(Positions, WorkedExampleAndTieInEveryEdition) {
    // Entrants A to E are 0 to 4. A and B run five laps, C four, D and E none;
    // B's fifth ends at 60.90, A's at 61.20, or at 60.90 too for the tie.
    struct Case { double a_fifth; std::vector<std::string> shown; };  // A, B, C, D, E
    const Case cases[] = {
        {61.20, {" 2", " 1", " 3", " 4", " 4"}},
        {60.90, {" 1", " 1", " 3", " 4", " 4"}},
    };
    for (const Case& c : cases) {
        for (EditionId id : kAllEditions) {
            // Two passes per hundredth, so that A and B can pass in one.
            RaceScenario s(id, 5);
            SCOPED_TRACE(std::string(s.edition.program_name) + " A's fifth at " + std::to_string(c.a_fifth));
            const RaceControls& n = s.names;
            const int columns = id == EditionId::E121_8 ? 10 : s.edition.entrant_count;
            s.write_settings(named_entrants().text());
            s.sim.key_at(of_day(12, 0, 1), "s");
            s.race_start = of_day(12, 0, 1);
            auto look = [&](double clock, std::map<int, std::string>& into) {
                s.at(clock, [&, columns](sim::SimPlatform& sim) {
                    for (int e = 0; e < columns; ++e) into[e] = sim.text(FormId::MainForm, n.position(e));
                });
            };
            std::map<int, std::string> before_laps, after, later;
            s.key(1.00, "c");
            look(2.00, before_laps);
            for (double t : {12.0, 24.0, 36.0, 48.0}) {
                s.key(t, "0");
                s.key(t + 0.1, "1");
            }
            for (double t : {15.0, 30.0, 45.0, 58.0}) s.key(t, "2");
            s.key(60.90, "1");
            if (c.a_fifth == 60.90) {
                s.sim.key_at(s.at_clock_ms(60.90) + 5, "0");  // the next pass, same hundredth
            } else {
                s.key(c.a_fifth, "0");
            }
            s.key(62.00, ".");
            look(63.00, after);
            s.key(64.00, "3");  // a lap afterwards changes no position shown
            look(65.00, later);
            ASSERT_TRUE(s.run_until(s.at_clock_ms(66.00)));

            for (int e = 0; e < columns; ++e) EXPECT_EQ(before_laps[e], " 1") << e;
            for (int e = 0; e < columns; ++e) {
                // Entrants beyond the edition's count (the 8-entrant form's
                // two hidden columns) always show position 1.
                const std::string expected = e < 5 ? c.shown[static_cast<std::size_t>(e)]
                                             : e < s.edition.entrant_count ? " 4" : " 1";
                EXPECT_EQ(after[e], expected) << e;
            }
            EXPECT_EQ(later, after);
            EXPECT_EQ(s.text(n.lap_list(3)), "01: 64.00\r\n");
        }
    }
}

}  // namespace
}  // namespace kvel::test
