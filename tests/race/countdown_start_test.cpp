// COUNTDOWN and the race start: ticks at the changes of the seconds, the
// random hold, the start instant on the 10 ms grid, input kept for the race.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/random.h"
#include "race/race_clock.h"
#include "race/race_scenario.h"

namespace kvel::test {
namespace {

TEST(CountdownHold, DrawAndRoundingToPauseUnits) {
    struct Case { float start_delay; int units; };
    const Case cases[] = {
        {20.0f, 20}, {20.4f, 20}, {20.5f, 21}, {108.5f, 109}, {149.49f, 149}, {149.6f, 150}, {150.0f, 150},
    };
    for (const Case& c : cases) EXPECT_EQ(hold_units(c.start_delay), c.units) << c.start_delay;

    // The draw spans 20 to 150 hundredths; the ends are reached only by the
    // extremes of the open interval.
    EXPECT_EQ(hold_units(start_delay_from(1e-9)), 20);
    EXPECT_EQ(hold_units(start_delay_from(1 - 1e-9)), 150);
    EXPECT_FLOAT_EQ(start_delay_from(0.5), 85.0f);

    // The generator is never seeded: these are the holds of the first and
    // second countdown of every run.
    UnseededRandom r;
    EXPECT_EQ(hold_units(start_delay_from(r.next())) * 10, kFirstHoldMs);
    EXPECT_EQ(hold_units(start_delay_from(r.next())) * 10, kSecondHoldMs);
}

// Beep times in [from, to).
std::vector<std::int64_t> beeps_between(const sim::SimPlatform& sim, std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> out;
    for (std::int64_t t : sim.beep_times)
        if (t >= from && t < to) out.push_back(t);
    return out;
}

TEST(Countdown, TicksAtTheChangesOfTheSecondsThenTheHoldThenTheStart) {
    for (EditionId id : {EditionId::E131_24c, EditionId::E121_8}) {
        RaceScenario s(id, 1);
        SCOPED_TRACE(std::string(s.edition.program_name));
        const RaceControls& n = s.names;
        s.write_settings(named_entrants().low_limit(0).sound_beep(1).text());
        s.sim.key_at(of_day(12, 0, 0, 900), "c");
        // Typed and clicked during the countdown: read by the race loop, one per pass.
        // (The click takes the keyboard focus from the window until its
        // procedure runs, so both keys are typed before it.)
        s.sim.key_at(of_day(12, 0, 3), "3s");
        s.sim.click_at(of_day(12, 0, 3, 500), FormId::MainForm, n.lap_button(2));
        bool count_enabled = true;
        std::string count_caption, start_caption;
        bool start_enabled = false;
        s.sim.at(of_day(12, 0, 7), [&](sim::SimPlatform& sim) {
            count_enabled = sim.enabled(FormId::MainForm, n.count());
            count_caption = sim.text(FormId::MainForm, n.count());
            start_caption = sim.text(FormId::MainForm, n.start());
            start_enabled = sim.enabled(FormId::MainForm, n.start());
        });
        // Scripted inside the hold: nothing is processed until it is over.
        std::int64_t hold_action_ms = 0;
        s.sim.at(of_day(12, 0, 10, 500), [&](sim::SimPlatform& sim) { hold_action_ms = sim.clock(); });
        ASSERT_TRUE(s.run_until(of_day(12, 0, 20)));

        EXPECT_FALSE(count_enabled);
        EXPECT_EQ(count_caption, "Position/Voice(C.)");
        EXPECT_EQ(start_caption, "Start(S+)");
        EXPECT_TRUE(start_enabled);

        // One burst of 300 ms at each of ticks 5 to 9, nothing before or between.
        const std::int64_t start = of_day(12, 0, 10) + kFirstHoldMs;
        EXPECT_TRUE(beeps_between(s.sim, 0, of_day(12, 0, 5)).empty());
        for (int tick = 5; tick <= 9; ++tick) {
            SCOPED_TRACE(tick);
            const std::vector<std::int64_t> burst =
                beeps_between(s.sim, of_day(12, 0, tick), of_day(12, 0, tick + 1));
            ASSERT_FALSE(burst.empty());
            EXPECT_EQ(burst.front(), of_day(12, 0, tick));
            EXPECT_EQ(burst.back(), of_day(12, 0, tick, 299));
        }
        EXPECT_TRUE(beeps_between(s.sim, of_day(12, 0, 10), start).empty());
        EXPECT_EQ(hold_action_ms, start + 1);

        // Start beeps from the start instant while less than 1000 ms have passed.
        // (The race loop's first pass, at 1000 ms, sounds the lap cue.)
        const std::vector<std::int64_t> start_beeps = beeps_between(s.sim, start, start + 1000);
        ASSERT_EQ(start_beeps.size(), 1000u);
        EXPECT_EQ(start_beeps.front(), start);
        EXPECT_EQ(start_beeps.back(), start + 999);

        // The race loop's first pass shows 1.00 s and reads the "3" typed
        // during the countdown and the queued click, which is written last
        // and decides the pass; the second pass reads the "s" and stops.
        const auto prints = s.sim.find("print", "10,2");
        ASSERT_FALSE(prints.empty());
        EXPECT_EQ(prints.front().value, "00:00:01'00");
        EXPECT_EQ(prints.front().ms, start + 1000);
        EXPECT_EQ(s.text(n.lap_list(3)), "");
        EXPECT_EQ(s.text(n.lap_list(2)), "01: 01.00\r\n");
        EXPECT_EQ(s.text(n.start()), "End (S+)");
        EXPECT_TRUE(s.enabled(n.count()));
    }
}

TEST(RaceStart, TheStartInstantIsCutDownToTheTenMillisecondGrid) {
    RaceScenario s(EditionId::E131_12, 1);
    s.write_settings(named_entrants().low_limit(0).text());
    // Decided at 12:00:02.347: the race clock counts from 12:00:02.340.
    s.sim.key_at(of_day(12, 0, 2, 347), "s");
    s.sim.key_at(of_day(12, 0, 16, 367), "0");  // read at 16.366: 14.026 s after the start
    s.sim.key_at(of_day(12, 0, 16, 368), "1");  // read at 16.367: 14.027 s
    s.sim.key_at(of_day(12, 0, 16, 381), "2");  // read at 16.380: 14.04 s exactly
    ASSERT_TRUE(s.run_until(of_day(12, 0, 20)));
    EXPECT_EQ(s.text(s.names.split(0)), " 14.02");
    EXPECT_EQ(s.text(s.names.split(1)), " 14.02");
    EXPECT_EQ(s.text(s.names.split(2)), " 14.04");
    EXPECT_EQ(s.text(s.names.lap_list(2)), "01: 14.04\r\n");
    // Without beeps or a port the race loop runs at once; the first change of
    // the shown clock comes 10 ms after the start instant.
    const auto prints = s.sim.find("print", "10,2");
    ASSERT_FALSE(prints.empty());
    EXPECT_EQ(prints.front().value, "00:00:00'01");
    EXPECT_EQ(prints.front().ms, of_day(12, 0, 2, 350));
}

// The start wave marks the start instant when only waves sound.
std::vector<std::int64_t> start_wave_times(const sim::SimPlatform& sim) {
    std::vector<std::int64_t> out;
    for (const sim::Record& r : sim.find("mci"))
        if (r.value == "play kvels03.wav") out.push_back(r.ms);
    return out;
}

TEST(Countdown, EveryRunDrawsTheSameHolds) {
    std::vector<std::int64_t> first_run;
    for (int run = 0; run < 2; ++run) {
        RaceScenario s(EditionId::E121_10);
        s.write_settings(named_entrants().sound_mci(1).text());
        s.sim.key_at(of_day(12, 0, 0, 900), "c");
        s.sim.key_at(of_day(12, 0, 15), "s");  // Stop
        s.sim.key_at(of_day(12, 0, 16), "s");  // End
        s.sim.key_at(of_day(12, 0, 17), "r");
        s.sim.key_at(of_day(12, 0, 20, 500), "c");
        ASSERT_TRUE(s.run_until(of_day(12, 0, 40)));
        const std::vector<std::int64_t> starts = start_wave_times(s.sim);
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(starts[0], of_day(12, 0, 10) + kFirstHoldMs);
        EXPECT_EQ(starts[1], of_day(12, 0, 30) + kSecondHoldMs);
        if (run == 0) {
            first_run = starts;
        } else {
            EXPECT_EQ(starts, first_run);
        }
    }
}

TEST(Countdown, ACountdownAcrossMidnightEndsOnTimeAndItsRaceCountsOn) {
    RaceScenario s(EditionId::E131_24, 10);
    s.sim.set_start(of_day(23, 59, 50), 24, 12, 31);
    s.write_settings(named_entrants().race_time(604800).sound_beep(1).text());
    s.sim.key_at(of_day(23, 59, 55, 500), "c");
    // Ticks at 23:59:56 ... 00:00:05; the countdown ends 1.09 s after tick 10.
    s.race_start = of_day(24, 0, 5) + kFirstHoldMs;
    s.key(20.00, "0");
    s.key(30.00, "s");
    s.key(31.00, "s");
    std::string shown;
    s.at(25.00, [&](sim::SimPlatform& sim) { shown = sim.grid_row(2); });
    s.key(32.00, "a");
    s.sim.save_dialog_answers.push_back((s.dir() / "race.csv").string());
    ASSERT_TRUE(s.run_until(s.at_clock_ms(33.00)));

    // The burst of tick 5 falls at 00:00:00 of the new day, 300 ms long.
    const auto& beeps = s.sim.beep_times;
    ASSERT_FALSE(beeps.empty());
    EXPECT_EQ(beeps.front(), of_day(24, 0, 0));
    EXPECT_EQ(*std::find_if(beeps.begin(), beeps.end(), [](std::int64_t t) { return t >= of_day(24, 0, 0, 300); }),
              of_day(24, 0, 1));
    EXPECT_EQ(shown, clock_line("00:00:25'00"));
    EXPECT_EQ(s.text(s.names.lap_list(0)), "01: 20.00\r\n");
    // The start time of day is taken after the hold, on the new day.
    const std::string csv = s.file("race.csv");
    EXPECT_EQ(csv.substr(0, 30), "Date,25/01/01\r\nTime,00:00:06\r\n");
}

TEST(RaceLoop, ARaceThroughMidnightKeepsCounting) {
    RaceScenario s(EditionId::E121_12, 10);
    s.sim.set_start(of_day(23, 59, 40));
    s.write_settings(named_entrants().race_time(60).text());
    s.sim.key_at(of_day(23, 59, 50), "s");
    s.race_start = of_day(23, 59, 50);
    s.key(9.00, "5");   // 23:59:59
    s.key(15.00, "5");  // 00:00:05 of the next day: a lap of 6 s
    s.key(25.50, "5");
    std::string shown;
    s.at(15.00, [&](sim::SimPlatform& sim) { shown = sim.grid_row(2); });
    ASSERT_TRUE(s.run_until(s.at_clock_ms(61.00)));
    EXPECT_EQ(shown, clock_line("00:00:15'00"));
    EXPECT_EQ(s.text(s.names.lap_list(5)), "03: 10.50\r\n02: 06.00\r\n01: 09.00\r\n");
    // The time-up still comes at 60 s of race clock, 00:00:50 of the new day.
    EXPECT_EQ(s.text(s.names.start()), "End (S+)");
    EXPECT_EQ(s.sim.grid_row(2), clock_line("00:01:01'01"));
}

}  // namespace
}  // namespace kvel::test
