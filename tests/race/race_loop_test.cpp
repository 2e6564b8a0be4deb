// The race loop: the race-time limit window, the clock on the window and its
// colour, which codes take a passing in each edition, and the clear buttons.
#include <gtest/gtest.h>

#include <map>

#include "race/race_scenario.h"

namespace kvel::test {
namespace {

TEST(RaceTimeLimit, TheTimeUpIsTakenOnlyInTheFirstFifthOfASecond) {
    // The pass before the limit sees 59.99 s; the next pass is held up so
    // that it first sees the clock at `first_seen`.
    struct Case { double first_seen; bool taken; int beeps; };
    const Case cases[] = {
        {60.00, true, 100},   // exactly race_time
        {60.15, true, 85},
        {60.19, true, 81},
        {60.20, false, 80},   // 0.2 s past: too late
        {60.30, false, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_seen);
        RaceScenario s(EditionId::E131_24);
        s.write_settings(named_entrants().race_time(60).sound_beep(1).text());
        s.sim.key_at(of_day(12, 0, 1), "s");
        s.race_start = of_day(12, 0, 1);
        const std::int64_t hold_ms = std::llround((c.first_seen - 59.99) * 1000);
        s.at(59.98, [hold_ms](sim::SimPlatform& sim) { sim.step_ms = hold_ms; });
        s.sim.at(s.race_start + 59'991, [](sim::SimPlatform& sim) { sim.step_ms = 10; });
        std::string caption_after;
        int colour_after = -1;
        s.at(62.00, [&](sim::SimPlatform& sim) {
            caption_after = sim.text(FormId::MainForm, s.names.start());
            colour_after = sim.grid_colour(10, 2);
        });
        ASSERT_TRUE(s.run_until(s.at_clock_ms(64.00)));

        EXPECT_EQ(caption_after, c.taken ? "End (S+)" : "Stop(S+)");
        EXPECT_EQ(colour_after, c.taken ? 1 : 0);
        EXPECT_EQ(s.sim.find("colour").size(), c.taken ? 1u : 0u);
        // One beep on every pass in the first second after race_time, taken
        // or not; none before, none from 61.00 on.
        std::vector<std::int64_t> late;
        for (std::int64_t t : s.sim.beep_times)
            if (t > s.race_start + 1000) late.push_back(t);
        ASSERT_EQ(late.size(), static_cast<std::size_t>(c.beeps));
        EXPECT_EQ(late.front(), s.race_start + std::llround(c.first_seen * 1000));
        EXPECT_EQ(late.back(), s.race_start + 60'990);
    }
}

TEST(RaceTimeLimit, WithOnlyWavesTheStopWavePlaysOnceAndNothingBeeps) {
    RaceScenario s(EditionId::E121_12);
    s.write_settings(named_entrants().race_time(60).sound_mci(1).text());
    s.sim.key_at(of_day(12, 0, 1), "s");
    s.race_start = of_day(12, 0, 1);
    ASSERT_TRUE(s.run_until(s.at_clock_ms(65.00)));
    EXPECT_TRUE(s.sim.beep_times.empty());
    const auto waves = s.sim.find("mci");
    std::vector<std::int64_t> stop_waves;
    for (const sim::Record& r : waves)
        if (r.value == "play kvels04.wav") stop_waves.push_back(r.ms);
    EXPECT_EQ(stop_waves, std::vector<std::int64_t>{s.race_start + 60'000});
    EXPECT_EQ(s.text(s.names.start()), "End (S+)");
}

TEST(RaceClockDisplay, PrintedAtRowTwoColumnTenBlueFromTheTimeUpUntilPositions) {
    RaceScenario s(EditionId::E131_24c);
    s.write_settings(named_entrants().race_time(30).text());
    s.sim.key_at(of_day(12, 0, 1), "s");
    s.race_start = of_day(12, 0, 1);
    s.key(35.00, "c");
    // From 60.01 s on the passes come a minute apart, to reach the hour.
    s.at(60.00, [](sim::SimPlatform& sim) { sim.step_ms = 60'000; });
    ASSERT_TRUE(s.run_until(s.race_start + 3'600'010));

    std::map<std::int64_t, sim::Record> prints;  // by race clock in ms
    for (const sim::Record& r : s.sim.find("print", "10,2")) prints[r.ms - s.race_start] = r;
    auto shown = [&](std::int64_t clock_ms) {
        const auto it = prints.find(clock_ms);
        return it == prints.end() ? std::string("(not printed)")
                                  : it->second.value + " colour " + std::to_string(it->second.number);
    };
    EXPECT_EQ(shown(10), "00:00:00'01 colour 0");
    EXPECT_EQ(shown(29'990), "00:00:29'99 colour 0");
    EXPECT_EQ(shown(30'000), "00:00:30'00 colour 1");
    EXPECT_EQ(shown(35'000), "00:00:35'00 colour 1");  // printed before the pass reads "c"
    EXPECT_EQ(shown(35'010), "00:00:35'01 colour 0");
    EXPECT_EQ(shown(3'600'010), "01:00:00'01 colour 0");
    EXPECT_EQ(s.sim.grid_row(2), clock_line("01:00:00'01"));
    EXPECT_EQ(s.text(s.names.start()), "End (S+)");
}

// Which typed keys and lap buttons take a passing, edition by edition; the
// other command letters do nothing in a running race.
TEST(RaceLoopCodes, EntrantKeysAndLapButtonsPerEdition) {
    const std::string keys = "0123456789/*";
    for (EditionId id : kAllEditions) {
        RaceScenario s(id);
        SCOPED_TRACE(std::string(s.edition.program_name));
        const RaceControls& n = s.names;
        const int entrants = s.edition.entrant_count;
        const int columns = id == EditionId::E121_8 ? 10 : entrants;
        s.write_settings(named_entrants().sound_mci(1).text());
        s.sim.key_at(of_day(12, 0, 1), "s");
        s.race_start = of_day(12, 0, 1);
        for (std::size_t k = 0; k < keys.size(); ++k) s.key(10.0 + static_cast<double>(k), keys.substr(k, 1));
        for (int e = 0; e < columns; ++e) s.click(40.0 + e, n.lap_button(e));
        const std::string others = "-rRaAeEnNtTiIhHx";
        for (std::size_t k = 0; k < others.size(); ++k) s.key(70.0 + static_cast<double>(k), others.substr(k, 1));
        ASSERT_TRUE(s.run_until(s.at_clock_ms(90.00)));

        // The entrant each key names, or -1 where the edition drops it.
        auto entrant_of_key = [&](std::size_t k) {
            const int e = static_cast<int>(k);
            if (e >= 10 && !s.edition.slash_star_entrants()) return -1;
            return e < entrants ? e : -1;
        };
        std::size_t passings = static_cast<std::size_t>(entrants);  // one per lap button
        for (std::size_t k = 0; k < keys.size(); ++k) passings += entrant_of_key(k) >= 0;
        // A dropped code sounds nothing: only passings give the lap cue.
        EXPECT_EQ(count_mci(s.sim, "play  kvels01.wav"), passings);
        for (int e = 0; e < columns; ++e) {
            SCOPED_TRACE(e);
            std::string expected;
            const bool by_button = e < entrants;
            int key_index = -1;
            for (std::size_t k = 0; k < keys.size(); ++k)
                if (entrant_of_key(k) == e) key_index = static_cast<int>(k);
            const std::string button_clock = std::to_string(40 + e);
            if (key_index >= 0 && by_button)
                expected = "02: " + std::to_string(30 + e - key_index) + ".00\r\n01: " +
                           std::to_string(10 + key_index) + ".00\r\n";
            else if (by_button)
                expected = "01: " + button_clock + ".00\r\n";
            EXPECT_EQ(s.text(n.lap_list(e)), expected);
        }
        EXPECT_EQ(s.text(n.start()), "Stop(S+)");
        EXPECT_TRUE(s.sim.find("ask").empty());
        EXPECT_TRUE(s.sim.find("save_dialog").empty());
        EXPECT_TRUE(s.sim.find("modal").empty());
        for (const sim::Record& r : s.sim.find("show"))
            EXPECT_FALSE(r.target != "MAINFORM" && r.value == "1") << r.target;
        for (const sim::Record& r : s.sim.find("text"))
            EXPECT_FALSE(r.ms > s.race_start && r.target.find(".EDIT") != std::string::npos && r.value.empty())
                << "a box was emptied: " << r.target;
    }
}

TEST(ClearButtons, EmptyTheBoxesAndStartTheEntrantAgainFromTheRaceStart) {
    RaceScenario s(EditionId::E131_24c);
    const RaceControls& n = s.names;
    s.write_settings(named_entrants().race_time(60).sound_mci(1).text());
    s.sim.key_at(of_day(12, 0, 1), "s");
    s.race_start = of_day(12, 0, 1);
    std::map<double, std::map<std::string, std::string>> seen;
    auto look = [&](double clock) {
        s.at(clock, [&, clock](sim::SimPlatform& sim) {
            for (int e : {0, 1})
                for (const std::string& c : {n.lap_list(e), n.split(e), n.best(e), n.position(e)})
                    seen[clock][c] = sim.text(FormId::MainForm, c);
        });
    };
    s.key(10.00, "0");
    s.key(12.00, "1");
    s.key(20.00, "0");
    s.key(25.00, "c");
    look(26.00);
    s.click(30.00, n.clear_button(0));
    look(31.00);
    s.key(35.00, "c");  // the cleared entrant counts as having no laps
    look(36.00);
    s.key(42.00, "0");  // lap 1 again, timed from the race start
    look(43.00);
    // CLOSING from the time-up at 60 s: finish, clear, finish again.
    s.key(61.00, "0");
    s.click(62.00, n.clear_button(0));
    s.key(70.00, "0");
    s.key(75.00, "0");  // finished: ignored
    look(76.00);
    s.click(77.00, n.clear_button(23));  // an entrant without laps
    s.key(80.00, "s");                   // End
    s.click(81.00, n.clear_button(1));   // RACE_OVER: ignored
    look(82.00);
    ASSERT_TRUE(s.run_until(s.at_clock_ms(83.00)));

    EXPECT_EQ(seen[26.00][n.lap_list(0)], "02: 10.00\r\n01: 10.00\r\n");
    EXPECT_EQ(seen[26.00][n.position(0)], " 1");
    for (const std::string& c : {n.lap_list(0), n.split(0), n.best(0), n.position(0)})
        EXPECT_EQ(seen[31.00][c], "") << c;
    EXPECT_EQ(seen[31.00][n.lap_list(1)], "01: 12.00\r\n");
    EXPECT_EQ(seen[36.00][n.position(1)], " 1");
    EXPECT_EQ(seen[36.00][n.position(0)], " 2");
    EXPECT_EQ(seen[43.00][n.lap_list(0)], "01: 42.00\r\n");
    EXPECT_EQ(seen[43.00][n.split(0)], " 42.00");
    EXPECT_EQ(seen[43.00][n.best(0)], " 42.00");
    EXPECT_EQ(seen[76.00][n.lap_list(0)], "Goal\r\n01: 70.00\r\n");
    EXPECT_EQ(seen[76.00][n.best(0)], " 70.00");
    EXPECT_EQ(seen[82.00][n.lap_list(1)], "01: 12.00\r\n");
    EXPECT_EQ(s.text(n.lap_list(23)), "");
    // Seven passings sounded the lap cue; the three clears did not.
    EXPECT_EQ(count_mci(s.sim, "play  kvels01.wav"), 7u);
}

}  // namespace
}  // namespace kvel::test
