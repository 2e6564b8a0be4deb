// Lap capture in a running program: the lap list, split and best boxes, the
// lap time on the clipboard, the minimum lap, finishes, and the lap table's
// capacity.
#include <gtest/gtest.h>

#include <cfloat>
#include <iomanip>
#include <map>

#include "race/entries.h"
#include "race/lap_capture.h"
#include "race/race_scenario.h"
#include "support/sim_program.h"
#include "support/text_lines.h"

namespace kvel::test {
namespace {

TEST(LapCapture, LapTextsBoxesAndClipboardFromPassings) {
    // Two passes per hundredth, so that two passings can share one.
    RaceScenario s(EditionId::E131_12, 5);
    const RaceControls& n = s.names;
    s.write_settings(named_entrants().low_limit(0).say_lap_time(1).text());
    s.sim.key_at(of_day(12, 0, 1), "s");
    s.race_start = of_day(12, 0, 1);
    s.key(14.02, "0");                                            // 14.02 from the start
    s.key(26.52, "0");                                            // 12.50
    s.sim.key_at(s.at_clock_ms(26.52) + 5, "0");                  // same hundredth: 0.00
    std::map<std::string, std::string> after_zero_lap;
    s.at(27.00, [&](sim::SimPlatform& sim) {
        for (const std::string& c : {n.split(0), n.best(0)}) after_zero_lap[c] = sim.text(FormId::MainForm, c);
    });
    s.key(29.75, "0");                                            // 3.23
    s.key(30.25, "0");                                            // 0.50
    s.key(153.70, "0");                                           // 123.45
    s.key(160.00, std::string(100, '1'));                         // 100 laps, one per pass
    ASSERT_TRUE(s.run_until(s.at_clock_ms(161.00)));

    EXPECT_EQ(s.text(n.lap_list(0)),
              "06: 123.45\r\n05: 00.50\r\n04: 03.23\r\n03: 00.00\r\n02: 12.50\r\n01: 14.02\r\n");
    EXPECT_EQ(s.text(n.split(0)), " 153.70");
    EXPECT_EQ(s.text(n.best(0)), " .00");
    EXPECT_EQ(after_zero_lap[n.split(0)], " 26.52");
    EXPECT_EQ(after_zero_lap[n.best(0)], " .00");
    std::vector<std::string> clips;
    for (const sim::SimPlatform::Clip& c : s.sim.clipboard_history)
        if (c.ms < s.at_clock_ms(160.00)) clips.push_back(c.text);
    EXPECT_EQ(clips, (std::vector<std::string>{"14.02", "12.50", " 0.00", " 3.23", " 0.50", "123.45"}));

    // Lap numbers: two digits up to 99, then as many as needed.
    const std::vector<std::string> lines = lines_of(s.text(n.lap_list(1)));
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines[99], "01: 160.00");
    EXPECT_EQ(lines[91].substr(0, 4), "09: ");
    EXPECT_EQ(lines[90].substr(0, 4), "10: ");
    EXPECT_EQ(lines[1].substr(0, 4), "99: ");
    EXPECT_EQ(lines[0].substr(0, 5), "100: ");
    EXPECT_EQ(s.sim.clipboard.substr(0, 3), " 0.");  // the last lap's time, under a second
}

TEST(LapCapture, TheMinimumLapAndFinishesAcceptOnlyWhatCounts) {
    RaceScenario s(EditionId::E121_10);
    const RaceControls& n = s.names;
    s.write_settings(named_entrants().race_time(30).low_limit(5).say_lap_time(1).sound_mci(1).text());
    s.sim.key_at(of_day(12, 0, 1), "s");
    s.race_start = of_day(12, 0, 1);
    s.key(5.00, "0");   // exactly the minimum from the start: taken
    s.key(9.99, "0");   // 4.99: ignored
    std::string split_after_rejected;
    s.at(10.00, [&](sim::SimPlatform& sim) { split_after_rejected = sim.text(FormId::MainForm, n.split(0)); });
    s.key(10.00, "0");  // 5.00: taken
    s.key(27.00, "1");
    // CLOSING from the time-up at 30 s.
    s.key(30.50, "1");  // 3.50: ignored, and not a finish
    s.key(32.00, "1");  // the finish
    s.key(40.00, "1");  // finished: ignored
    s.key(41.00, "0");  // entrant 0 still takes its finishing passing
    ASSERT_TRUE(s.run_until(s.at_clock_ms(45.00)));

    EXPECT_EQ(split_after_rejected, " 5.00");
    EXPECT_EQ(s.text(n.lap_list(0)), "Goal\r\n03: 31.00\r\n02: 05.00\r\n01: 05.00\r\n");
    EXPECT_EQ(s.text(n.best(0)), " 5.00");
    EXPECT_EQ(s.text(n.lap_list(1)), "Goal\r\n02: 05.00\r\n01: 27.00\r\n");
    EXPECT_EQ(s.text(n.split(1)), " 32.00");
    std::vector<std::string> clips;
    for (const sim::SimPlatform::Clip& c : s.sim.clipboard_history) clips.push_back(c.text);
    EXPECT_EQ(clips, (std::vector<std::string>{" 5.00", " 5.00", "27.00", " 5.00", "31.00"}));
    // Every passing sounds the lap cue, taken or not.
    EXPECT_EQ(count_mci(s.sim, "play  kvels01.wav"), 8u);
}

// The program's own lap list and the box hold the same text through
// thousands of laps (the list's room grows many times), a finish and a
// reset.
TEST(LapCapture, TheProgramsLapListIsTheTextOfItsBox) {
    SimProgram p(EditionId::E131_24c);
    Program& prog = p.prog;
    p.bind_windows();
    prog.opt.race_time = kUnlimitedRaceTime;
    auto box = [&](int e) { return p.sim.text(FormId::MainForm, RaceControls(prog.ed).lap_list(e)); };
    auto pass = [&](int e, float clock) {
        prog.command_code = std::to_string(e);
        prog.clock.race_clock = clock;
        capture_lap(prog);
        p.sim.records.clear();
    };
    (void)reset_race(prog);
    set_running_buttons(prog);
    for (int lap = 1; lap <= 3000; ++lap) pass(3, static_cast<float>(lap));
    pass(4, 1.5f);
    p.sim.set_text(prog.ctl.start, kCaptionEnd);
    pass(3, 3000.25f);
    const std::vector<std::string> lines = lines_of(box(3));
    ASSERT_EQ(lines.size(), 3002u);
    EXPECT_EQ(lines[0], "Goal");
    EXPECT_EQ(lines[1], "3001: 00.25");
    EXPECT_EQ(lines[3001], "01: 01.00");
    EXPECT_EQ(prog.ent.lap_list_text[3], box(3));
    EXPECT_EQ(prog.ent.lap_list_text[4], "01: 01.50\r\n");
    EXPECT_EQ(prog.ent.lap_list_text[4], box(4));

    (void)reset_race(prog);
    set_running_buttons(prog);
    for (int e = 0; e < prog.ed.entrant_count; ++e) p.sim.set_text(prog.ctl.lap_list[e], "");
    pass(3, 2.0f);
    EXPECT_EQ(prog.ent.lap_list_text[3], "01: 02.00\r\n");
    EXPECT_EQ(prog.ent.lap_list_text[3], box(3));
}

// The minimum lap is compared in hundredths, the lap as it is shown: a lap
// shown as the minimum is taken however the float clocks' difference falls,
// one hundredth less is not, and a minimum between two hundredths takes
// only laps of the hundredth above it.
TEST(LapCapture, ALapShownAsTheMinimumIsTaken) {
    const struct {
        double low_limit, first, second;  // the minimum and two passings' race clocks
        const char* lap_line;             // of the second passing, or "" when it is refused
    } cases[] = {
        {2, 2.70, 4.70, "02: 02.00"},  // the clocks differ by 1.99999976
        {2, 2.30, 4.30, "02: 02.00"},  // by 2.00000024
        {2, 2.70, 4.69, ""},
        {2, 2.30, 4.29, ""},
        {0.5, 1.57, 2.07, "02: 00.50"},     // 0.49999988
        {0.5, 1.57, 2.06, ""},
        {1.05, 1.07, 2.12, "02: 01.05"},    // 1.04999983
        {1.05, 1.07, 2.11, ""},
        {2.05, 600.30, 602.35, "02: 02.05"},  // late clocks are coarser: 2.0499878
        {2.05, 600.30, 602.34, ""},
        {2.004, 2.70, 4.70, ""},  // a minimum between hundredths: the one above
        {2.004, 2.70, 4.71, "02: 02.01"},
        {2.006, 2.70, 4.70, ""},
        {2.006, 2.70, 4.71, "02: 02.01"},
        {0.333333, 1.07, 1.40, ""},
        {0.333333, 1.07, 1.41, "02: 00.34"},
        {4.995, 5.30, 10.29, ""},
        {4.995, 5.30, 10.30, "02: 05.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(6) << "minimum " << c.low_limit << ", passings "
                                        << c.first << " and " << c.second);
        RaceScenario s(EditionId::E131_24c);
        s.write_settings(named_entrants().race_time(3600).low_limit(c.low_limit).text());
        s.sim.key_at(of_day(12, 0, 1), "s");
        s.race_start = of_day(12, 0, 1);
        s.key(c.first, "0");
        s.key(c.second, "0");
        ASSERT_TRUE(s.run_until(s.at_clock_ms(c.second + 1)));

        const std::vector<std::string> lines = lines_of(s.text(s.names.lap_list(0)));
        EXPECT_EQ(lines.size(), *c.lap_line ? 2u : 1u);
        if (*c.lap_line && lines.size() == 2) {
            EXPECT_EQ(lines[0], c.lap_line);
        }
    }
}

// Minimums a race seldom has: none, below none, below a hundredth, beyond
// any lap, and one so late that the float holding it cannot keep its
// hundredths apart (100000.02 is held as 100000.0234375).
TEST(LapCapture, TheMinimumLapAtItsExtremes) {
    const struct {
        float low_limit, previous, clock;  // the minimum, the previous lap's clock and the passing's
        bool taken;
    } cases[] = {
        {0, 3.25f, 3.25f, true},
        {-5, 3.25f, 3.25f, true},
        {0.004f, 3.25f, 3.25f, false},
        {0.004f, 3.25f, 3.26f, true},
        {1e30f, 0, 3600, false},
        {FLT_MAX, 0, 3600, false},
        {100000.02f, 0, 100000.02f, true},
        {100000.02f, 0, 100000.01f, false},
        {100000.02f, 5.00f, 100005.02f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(9) << "minimum " << c.low_limit << ", passings "
                                        << c.previous << " and " << c.clock);
        SimProgram p(EditionId::E131_24c);
        Program& prog = p.prog;
        p.bind_windows();
        prog.opt.race_time = kUnlimitedRaceTime;
        (void)reset_race(prog);
        set_running_buttons(prog);
        prog.command_code = "0";
        if (c.previous > 0) {
            prog.clock.race_clock = c.previous;
            capture_lap(prog);
            ASSERT_EQ(prog.ent.laps[0], 1);
        }
        prog.opt.low_limit = c.low_limit;
        prog.command_code = "0";
        prog.clock.race_clock = c.clock;
        capture_lap(prog);
        EXPECT_EQ(prog.ent.laps[0], (c.previous > 0 ? 1 : 0) + (c.taken ? 1 : 0));
    }
}

// One passing beyond the lap table is ignored like a rejected one: the lap
// cue sounds, nothing changes, and the race goes on.
TEST(LapCapture, APassingBeyondTheLapTableIsIgnored) {
    for (EditionId id : {EditionId::E131_24, EditionId::E121_8}) {
        RaceScenario s(id, 1);
        SCOPED_TRACE(std::string(s.edition.program_name));
        const RaceControls& n = s.names;
        const int capacity = s.edition.lap_capacity;
        s.write_settings(named_entrants().low_limit(0).sound_mci(1).text());
        s.sim.key_at(of_day(12, 0, 1), "s");
        s.race_start = of_day(12, 0, 1);
        // The key buffer holds 255: type in chunks that the passes use up
        // before the next one comes. The records of the long lap list are
        // dropped as they pile up.
        const int chunk = 250;
        std::int64_t t = s.race_start + 1000;
        for (int typed = 0; typed < capacity; typed += chunk, t += 300) {
            const int keys = std::min(chunk, capacity - typed);
            s.sim.key_at(t, std::string(static_cast<std::size_t>(keys), '0'));
            s.sim.at(t, [](sim::SimPlatform& sim) { sim.records.clear(); });
        }
        std::map<std::string, std::string> full, beyond;
        auto look = [&](std::map<std::string, std::string>& into) {
            return [&, &into = into](sim::SimPlatform& sim) {
                for (const std::string& c : {n.lap_list(0), n.split(0), n.best(0)})
                    into[c] = sim.text(FormId::MainForm, c);
            };
        };
        s.sim.at(t + 1000, look(full));
        s.sim.at(t + 1500, [](sim::SimPlatform& sim) {
            sim.records.clear();
            sim.mci.clear();
        });
        s.sim.key_at(t + 2000, "0");  // lap capacity + 1
        s.sim.at(t + 3000, look(beyond));
        s.sim.key_at(t + 4000, "1");
        s.sim.key_at(t + 4100, "c");
        ASSERT_TRUE(s.run_until(t + 5000));

        const std::vector<std::string> lines = lines_of(full[n.lap_list(0)]);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(capacity));
        EXPECT_EQ(lines[0].substr(0, std::to_string(capacity).size() + 2), std::to_string(capacity) + ": ");
        EXPECT_EQ(beyond, full);
        EXPECT_EQ(count_mci(s.sim, "play  kvels01.wav"), 2u);  // the passing beyond, and entrant 1's
        EXPECT_EQ(s.text(n.lap_list(1)).substr(0, 4), "01: ");
        EXPECT_EQ(s.text(n.position(0)), " 1");
        EXPECT_EQ(s.text(n.position(1)), " 2");
        EXPECT_EQ(s.text(n.start()), "Stop(S+)");
    }
}

}  // namespace
}  // namespace kvel::test
