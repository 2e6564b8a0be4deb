// A whole race from the keyboard in every edition: countdown, laps, the
// time-up, finishes, End, positions, resume and reset.
#include <gtest/gtest.h>

#include <map>

#include "race/race_scenario.h"
#include "support/text_lines.h"

namespace kvel::test {
namespace {

struct Snapshot {
    std::map<std::string, std::string> texts;
    std::map<std::string, bool> enabled;
    std::string clock_row;
    int clock_colour = -1;
};

// Everything the operator sees of the first `entrants` columns, the start,
// count, save and reset buttons, and the clock.
Snapshot take(const sim::SimPlatform& sim, const RaceControls& n, int entrants) {
    Snapshot s;
    for (int e = 0; e < entrants; ++e)
        for (const std::string& c : {n.lap_list(e), n.split(e), n.best(e), n.position(e)})
            s.texts[c] = sim.text(FormId::MainForm, c);
    for (const std::string& c : {n.start(), n.count(), n.save(), n.reset()}) {
        s.texts[c] = sim.text(FormId::MainForm, c);
        s.enabled[c] = sim.enabled(FormId::MainForm, c);
    }
    s.clock_row = sim.grid_row(2);
    s.clock_colour = sim.grid_colour(10, 2);
    return s;
}

TEST(RaceFlow, CountdownLapsTimeUpFinishesEndResumeAndResetInEveryEdition) {
    for (EditionId id : kAllEditions) {
        RaceScenario s(id);
        SCOPED_TRACE(std::string(s.edition.program_name));
        const RaceControls& n = s.names;
        const int entrants = s.edition.entrant_count;
        s.write_settings(named_entrants().race_time(50).low_limit(5).text());

        // Countdown begun at 12:00:00.900: tick 10 at 12:00:10, then the hold.
        s.sim.key_at(of_day(12, 0, 0, 900), "c");
        s.race_start = of_day(12, 0, 10) + kFirstHoldMs;

        std::map<double, Snapshot> seen;
        auto look = [&](double clock) {
            s.at(clock, [&, clock](sim::SimPlatform& sim) { seen[clock] = take(sim, n, entrants); });
        };

        // RUNNING: entrant 0 by key, entrant 1 by key (one lap under the
        // minimum), entrant 3 by its lap button.
        s.key(14.02, "0");
        s.key(20.00, "1");
        s.key(22.00, "1");  // 2.00 s < low_limit 5: ignored
        s.key(26.52, "0");
        s.click(30.00, n.lap_button(3));
        s.key(38.86, "0");
        s.key(40.00, "1");
        look(45.00);
        look(50.01);  // the pass after the time-up at 50.00
        // CLOSING: each entrant's next passing is its finish.
        s.key(51.76, "0");
        s.key(52.00, "1");
        s.key(53.00, "0");  // finished: ignored
        look(55.00);
        s.key(60.00, "s");  // End
        look(61.00);
        s.key(65.00, "0");  // RACE_OVER: ignored
        look(70.00);
        s.key(90.00, "s");  // resume
        look(90.02);
        s.key(95.00, "0");
        s.key(100.00, "s");  // Stop
        look(100.01);
        s.key(100.50, "1");  // finishes again
        s.key(101.00, "s");  // End
        s.key(110.00, "r");  // reset
        look(111.00);

        // The next race after the reset, started at once.
        const std::int64_t second_start = s.at_clock_ms(115.00);
        s.sim.key_at(second_start, "s");
        const std::int64_t r2 = second_start;  // on the grid: the step is 10 ms
        s.sim.key_at(r2 + 10'010, "2");
        s.sim.key_at(r2 + 11'010, "1");
        s.sim.key_at(r2 + 12'010, "c");
        std::map<int, std::string> positions_after_reset;
        s.sim.at(r2 + 12'030, [&](sim::SimPlatform& sim) {
            for (int e = 0; e < entrants; ++e)
                positions_after_reset[e] = sim.text(FormId::MainForm, n.position(e));
        });
        s.sim.key_at(r2 + 13'010, "s");
        s.sim.key_at(r2 + 14'010, "s");
        s.sim.key_at(r2 + 15'010, "a");
        s.sim.save_dialog_answers.push_back((s.dir() / "race.csv").string());
        s.sim.close_main_at(r2 + 16'000);

        ASSERT_EQ(s.run(), 0);

        // Laps in RUNNING.
        Snapshot& running = seen.at(45.00);
        EXPECT_EQ(running.texts[n.lap_list(0)], "03: 12.34\r\n02: 12.50\r\n01: 14.02\r\n");
        EXPECT_EQ(running.texts[n.split(0)], " 38.86");
        EXPECT_EQ(running.texts[n.best(0)], " 12.34");
        EXPECT_EQ(running.texts[n.lap_list(1)], "02: 20.00\r\n01: 20.00\r\n");
        EXPECT_EQ(running.texts[n.split(1)], " 40.00");
        EXPECT_EQ(running.texts[n.lap_list(3)], "01: 30.00\r\n");
        EXPECT_EQ(running.texts[n.best(3)], " 30.00");
        EXPECT_EQ(running.texts[n.lap_list(2)], "");
        EXPECT_EQ(running.texts[n.position(0)], "");  // positions only on demand
        EXPECT_EQ(running.texts[n.start()], "Stop(S+)");
        EXPECT_EQ(running.texts[n.count()], "Position/Voice(C.)");
        EXPECT_FALSE(running.enabled[n.save()]);
        EXPECT_FALSE(running.enabled[n.reset()]);
        EXPECT_EQ(running.clock_row, clock_line("00:00:45'00"));
        EXPECT_EQ(running.clock_colour, 0);

        // The time-up: CLOSING, and the clock in blue.
        Snapshot& time_up = seen.at(50.01);
        EXPECT_EQ(time_up.texts[n.start()], "End (S+)");
        EXPECT_EQ(time_up.clock_row, clock_line("00:00:50'01"));
        EXPECT_EQ(time_up.clock_colour, 1);

        // Finishes: "Goal" above the finishing lap; later passings ignored.
        Snapshot& closing = seen.at(55.00);
        EXPECT_EQ(closing.texts[n.lap_list(0)], "Goal\r\n04: 12.90\r\n03: 12.34\r\n02: 12.50\r\n01: 14.02\r\n");
        EXPECT_EQ(closing.texts[n.split(0)], " 51.76");
        EXPECT_EQ(closing.texts[n.best(0)], " 12.34");
        EXPECT_EQ(closing.texts[n.lap_list(1)], "Goal\r\n03: 12.00\r\n02: 20.00\r\n01: 20.00\r\n");
        EXPECT_EQ(closing.texts[n.best(1)], " 12.00");

        // End: positions, the race-over command bar, the clock left in blue.
        Snapshot& over = seen.at(61.00);
        EXPECT_EQ(over.texts[n.position(0)], " 1");
        EXPECT_EQ(over.texts[n.position(1)], " 2");
        EXPECT_EQ(over.texts[n.position(3)], " 3");
        for (int e : {2, 4, entrants - 1}) EXPECT_EQ(over.texts[n.position(e)], " 4") << e;
        EXPECT_EQ(over.texts[n.start()], "Start(S+)");
        EXPECT_TRUE(over.enabled[n.save()]);
        EXPECT_TRUE(over.enabled[n.reset()]);
        EXPECT_EQ(over.clock_row, clock_line("00:01:00'00"));
        EXPECT_EQ(over.clock_colour, 1);
        EXPECT_EQ(seen.at(70.00).texts, over.texts);  // the "0" in RACE_OVER took nothing

        // Resume: the same start, so the clock goes on from 90 s, in black.
        Snapshot& resumed = seen.at(90.02);
        EXPECT_EQ(resumed.texts[n.start()], "Stop(S+)");
        EXPECT_FALSE(resumed.enabled[n.save()]);
        EXPECT_EQ(resumed.clock_row, clock_line("00:01:30'02"));
        EXPECT_EQ(resumed.clock_colour, 0);
        EXPECT_EQ(resumed.texts[n.position(0)], " 1");  // positions kept

        // A finished entrant laps again after the resume, timed from its finish,
        // its line above the "Goal" line; no second time-up, so Stop is needed.
        Snapshot& stopped = seen.at(100.01);
        EXPECT_EQ(stopped.texts[n.lap_list(0)],
                  "05: 43.24\r\nGoal\r\n04: 12.90\r\n03: 12.34\r\n02: 12.50\r\n01: 14.02\r\n");
        EXPECT_EQ(stopped.texts[n.start()], "End (S+)");
        EXPECT_EQ(stopped.clock_colour, 0);

        // Reset: every box empty, the ready screen again.
        Snapshot& ready = seen.at(111.00);
        for (int e = 0; e < entrants; ++e)
            for (const std::string& c : {n.lap_list(e), n.split(e), n.best(e), n.position(e)})
                EXPECT_EQ(ready.texts[c], "") << c;
        EXPECT_EQ(ready.texts[n.start()], "Start(S+)");
        EXPECT_EQ(ready.texts[n.count()], "CountStart(C.)");
        EXPECT_FALSE(ready.enabled[n.save()]);
        EXPECT_FALSE(ready.enabled[n.reset()]);
        EXPECT_EQ(ready.clock_row, clock_line("00:00:00'00"));
        EXPECT_EQ(ready.clock_colour, 0);

        // The next race starts from nothing: entrant 1, finished before the
        // reset, takes lap 1 again; laps of the old race count for nobody.
        EXPECT_EQ(positions_after_reset[2], " 1");
        EXPECT_EQ(positions_after_reset[1], " 2");
        EXPECT_EQ(positions_after_reset[0], " 3");
        EXPECT_EQ(positions_after_reset[entrants - 1], " 3");
        // max_lap went back to 0: the saved block has one lap row only.
        const std::vector<std::string> lines = lines_of(s.file("race.csv"));
        ASSERT_GE(lines.size(), 8u);
        EXPECT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[7].substr(0, 4), " 1 ,");
    }
}

}  // namespace
}  // namespace kvel::test
