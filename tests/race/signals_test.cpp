// The signals sent to the timing receiver: "1" before a countdown, "9" at
// the start, the time-up and Stop, "5" after each of them, and the three
// signal states behind them, through whole races on the simulated platform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "link/serial_link.h"
#include "program/program.h"
#include "race/entries.h"
#include "race/signals.h"
#include "support/scenario.h"

namespace kvel::test {
namespace {

constexpr double kStartAt = 1.0;  // "s" typed in READY: the race starts then

// "9 100.00": each signal with the race clock (seconds since `origin`, in
// hundredths) at its first copy. Every signal must be the character and
// CR LF, written twice 20 ms apart.
std::vector<std::string> signal_log(const std::vector<sim::SimSerialPort::Write>& w, std::int64_t origin) {
    std::vector<std::string> log;
    for (std::size_t i = 0; i < w.size(); i += 2) {
        if (i + 1 >= w.size()) {
            ADD_FAILURE() << "a single copy of " << w[i].bytes;
            break;
        }
        EXPECT_EQ(w[i].bytes.size(), 3u) << w[i].bytes;
        EXPECT_EQ(w[i].bytes.substr(1), "\r\n");
        EXPECT_EQ(w[i + 1].bytes, w[i].bytes) << "second copy";
        const std::int64_t gap = w[i + 1].ms - w[i].ms;
        EXPECT_GE(gap, 20) << w[i].bytes;
        EXPECT_LE(gap, 25) << w[i].bytes;
        const std::int64_t since = w[i].ms - origin;
        std::string at = "before";
        if (since >= 0) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(since / 1000),
                          static_cast<long long>(since % 1000 / 10));
            at = buf;
        }
        log.push_back(w[i].bytes.substr(0, 1) + " " + at);
    }
    return log;
}

std::size_t first_record(const sim::SimPlatform& sim, std::string_view what, std::string_view target,
                         std::string_view value, std::size_t from = 0) {
    for (std::size_t i = from; i < sim.records.size(); ++i) {
        const sim::Record& r = sim.records[i];
        if (r.what == what && r.target == target && r.value == value) return i;
    }
    return sim.records.size();
}

// A race started with "s" at kStartAt, so that its race clock counts from
// that instant.
struct SignalRace {
    explicit SignalRace(const SettingsBuilder& settings) : s(EditionId::E131_24c) {
        s.write_settings(settings.text());
        origin = s.ms(kStartAt);
        s.sim.key_at(origin, "s");
    }
    // A key taken by the loop pass that begins at race clock `clock`: a pass
    // reads the clock first and takes its key at the next processing point,
    // 1 ms later.
    void key_at_clock(double clock, std::string keys) {
        s.sim.key_at(origin + std::llround(clock * 1000) + 1, std::move(keys));
    }
    int run_until_clock(double clock) {
        s.sim.close_main_at(origin + std::llround(clock * 1000));
        return s.run();
    }
    std::vector<std::string> log() const { return signal_log(s.sim.port.writes, origin); }
    // The start button's last caption (the window is gone once the program
    // ended, so it is read from the record).
    std::string caption() const {
        const auto texts = s.sim.find("text", "MAINFORM.BUTTON27");
        return texts.empty() ? std::string() : texts.back().value;
    }

    Scenario s;
    std::int64_t origin = 0;
};

SettingsBuilder with_port(double port, double race_time = 600) {
    SettingsBuilder b;
    b.race_time(race_time).com_port(port);
    return b;
}

TEST(SignalSend, TwoCopiesTwentyMillisecondsApartWithNothingProcessedBetween) {
    sim::SimPlatform sim;
    Program prog(sim, edition(EditionId::E131_24c));
    prog.opt.com_port = 3;
    open_serial_port(prog);
    // An action due inside the gap waits for the next processing point
    // after the pause.
    std::int64_t fired_at = -1;
    sim.at(sim.clock() + 5, [&fired_at](sim::SimPlatform& s) { fired_at = s.clock(); });

    send_signal(prog, SIGNAL_MARK);
    sim.process_messages(WakeUp::right_away());  // the next pass

    ASSERT_EQ(sim.port.writes.size(), 2u);
    EXPECT_EQ(sim.port.written(), "9\r\n9\r\n");
    EXPECT_GE(sim.port.writes[1].ms - sim.port.writes[0].ms, 20);
    EXPECT_GE(fired_at, sim.port.writes[0].ms + 20);
}

// A line that takes nothing at the moment: the send still holds its caller
// for the pause alone, and once the line runs the later passes hand over
// both copies, the second 20 ms after the first.
TEST(SignalSend, OnAStoppedLineTheCopiesFollowInLaterPassesTwentyMillisecondsApart) {
    sim::SimPlatform sim;
    Program prog(sim, edition(EditionId::E131_24c));
    prog.opt.com_port = 3;
    open_serial_port(prog);
    sim.port.output_room = 0;
    const std::int64_t start = sim.clock();
    sim.at(start + 200, [](sim::SimPlatform& s) { s.port.output_room.reset(); });

    send_signal(prog, SIGNAL_MARK);
    EXPECT_EQ(sim.clock(), start + SIGNAL_GAP_MS);
    EXPECT_TRUE(sim.port.writes.empty());
    while (sim.clock() < start + 300) {
        sim.process_messages(WakeUp::right_away());
        (void)read_id_frame(prog);  // the link's step of a pass
    }

    ASSERT_EQ(sim.port.writes.size(), 2u);
    EXPECT_EQ(sim.port.written(), "9\r\n9\r\n");
    EXPECT_EQ(sim.port.writes[0].ms, start + 200);
    EXPECT_EQ(sim.port.writes[1].ms, start + 220);
}

// start_race leaves the start mark released before it hands over to the
// race loop; without a port it stays idle and nothing goes out.
TEST(SignalStartState, ReleasedBeforeTheRaceLoopWithAPortIdleWithout) {
    struct Case {
        float com_port;
        SignalState after;
        const char* written;
    };
    for (const Case& c : {Case{3, SIGNAL_RELEASED, "9\r\n9\r\n5\r\n5\r\n"}, Case{0, SIGNAL_IDLE, ""}}) {
        SCOPED_TRACE(c.com_port);
        sim::SimPlatform sim;
        Program prog(sim, edition(EditionId::E131_24c));
        prog.opt.com_port = c.com_port;
        open_serial_port(prog);
        EXPECT_EQ(start_race(prog), Entry::RaceLoop);
        EXPECT_EQ(prog.signal.start_signal_state, c.after);
        EXPECT_EQ(sim.port.written(), c.written);
        EXPECT_EQ(prog.signal.time_up_state, SIGNAL_IDLE);
        EXPECT_EQ(prog.signal.stop_state, SIGNAL_IDLE);
    }
}

TEST(SignalStart, CountdownSendsOneBeforeItBeginsAnImmediateStartDoesNot) {
    struct Case {
        const char* key;
        std::vector<std::string> chars;
    };
    for (const Case& c : {Case{"c", {"1", "9", "5"}}, Case{"s", {"9", "5"}}}) {
        SCOPED_TRACE(c.key);
        Scenario s(EditionId::E131_24c);
        s.write_settings(with_port(3).text());
        s.sim.key_at(s.ms(1.0), c.key);
        s.sim.close_main_at(s.ms(15.0));  // after the longest countdown and its start
        s.run();

        std::vector<std::string> chars;
        for (const std::string& entry : signal_log(s.sim.port.writes, s.ms(1.0)))
            chars.push_back(entry.substr(0, 1));
        EXPECT_EQ(chars, c.chars);
        if (std::string(c.key) != "c" || s.sim.port.writes.size() < 3) continue;
        // Both copies of "1" go out before the countdown disables BUTTON28,
        // and the start follows after the ten ticks and the hold.
        const std::size_t first_one = first_record(s.sim, "serial", "", "1\r\n");
        const std::size_t second_one = first_record(s.sim, "serial", "", "1\r\n", first_one + 1);
        const std::size_t countdown = first_record(s.sim, "enabled", "MAINFORM.BUTTON28", "0", first_one);
        EXPECT_LT(second_one, countdown);
        EXPECT_LT(countdown, s.sim.records.size());
        EXPECT_GE(s.sim.port.writes[2].ms - s.sim.port.writes[0].ms, 9200);
    }
}

// The mark at the start instant, the release just over a second later (after
// the start beeps when they are on), both before the first race-loop pass
// prints the clock.
TEST(SignalStart, MarkAtTheStartReleaseJustOverOneSecondLater) {
    for (const bool beeps : {false, true}) {
        SCOPED_TRACE(beeps);
        SettingsBuilder settings = with_port(3);
        settings.sound_beep(beeps ? 1 : 0);
        SignalRace r(settings);
        r.run_until_clock(2.0);

        EXPECT_EQ(r.log(), (std::vector<std::string>{"9 0.00", "5 1.00"}));
        const auto& w = r.s.sim.port.writes;
        ASSERT_EQ(w.size(), 4u);
        EXPECT_LT(w[0].ms - r.origin, 10);
        EXPECT_GT(w[2].ms - r.origin, 1000);
        EXPECT_LE(w[2].ms - r.origin, 1030);
        if (beeps) {
            EXPECT_LE(r.s.sim.beep_times.back(), w[2].ms);
        }
        // The race loop's first clock comes after the second copy of "5".
        const std::size_t release = first_record(r.s.sim, "serial", "", "5\r\n");
        const std::size_t second_copy = first_record(r.s.sim, "serial", "", "5\r\n", release + 1);
        std::size_t first_clock = r.s.sim.records.size();
        for (std::size_t i = 0; i < r.s.sim.records.size() && first_clock == r.s.sim.records.size(); ++i)
            if (r.s.sim.records[i].what == "print" && r.s.sim.records[i].target == "10,2") first_clock = i;
        EXPECT_LT(second_copy, first_clock);
        EXPECT_LT(first_clock, r.s.sim.records.size());
    }
}

TEST(SignalTimeUp, MarkOnTheTimeUpPassReleaseOnTheFirstPassMoreThanThreeSecondsPast) {
    struct Case {
        double port;
        std::vector<std::string> log;
    };
    for (const Case& c : {Case{3, {"9 0.00", "5 1.00", "9 5.00", "5 8.01"}}, Case{0, {}}}) {
        SCOPED_TRACE(c.port);
        SignalRace r(with_port(c.port, 5));
        r.run_until_clock(12.0);
        EXPECT_EQ(r.log(), c.log);
        EXPECT_EQ(r.caption(), "End (S+)");  // the time-up was taken either way
    }
}

TEST(SignalStop, MarkAtOnceReleaseAfterThreeSecondsOrOnEnteringRaceOver) {
    struct Case {
        const char* name;
        double port;
        double end_at;  // 0: no End
        std::vector<std::string> log;
        const char* caption;
    };
    const Case cases[] = {
        {"released in the race loop", 3, 0, {"9 0.00", "5 1.00", "9 100.00", "5 103.01"}, "End (S+)"},
        {"End after the release adds nothing", 3, 105, {"9 0.00", "5 1.00", "9 100.00", "5 103.01"},
         "Start(S+)"},
        {"End before the release releases", 3, 101, {"9 0.00", "5 1.00", "9 100.00", "5 101.00"},
         "Start(S+)"},
        {"no port", 0, 0, {}, "End (S+)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignalRace r(with_port(c.port));
        r.key_at_clock(100.0, "s");
        if (c.end_at > 0) r.key_at_clock(c.end_at, "s");
        r.run_until_clock(106.0);
        EXPECT_EQ(r.log(), c.log);
        EXPECT_EQ(r.caption(), c.caption);
        if (c.end_at == 101) {
            // The release follows the buttons of RACE_OVER.
            const std::size_t start_caption =
                first_record(r.s.sim, "text", "MAINFORM.BUTTON27", "Start(S+)");
            EXPECT_LT(start_caption, first_record(r.s.sim, "serial", "", "5\r\n", start_caption));
            EXPECT_LT(first_record(r.s.sim, "serial", "", "5\r\n", start_caption), r.s.sim.records.size());
        }
        if (c.port == 0) {
            EXPECT_EQ(r.s.sim.port.opens, 0);
        }
    }
}

// Time-up at 5 s and End at 6 s: the time-up release stays pending through
// RACE_OVER and a resume sends it on its own rule (a reset drops it: see
// SignalReset).
TEST(SignalTimeUp, PendingReleaseAfterEndGoesOutAfterAResume) {
    struct Case {
        double resume_at;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {10.0, {"9 0.00", "5 1.00", "9 5.00", "5 10.00"}},  // past 8 s: on the first pass
        {7.0, {"9 0.00", "5 1.00", "9 5.00", "5 8.01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resume_at);
        SignalRace r(with_port(3, 5));
        r.key_at_clock(6.0, "s");  // End
        r.key_at_clock(c.resume_at, "s");
        r.run_until_clock(20.0);
        EXPECT_EQ(r.log(), c.log);
    }
}

// A reset drops the pending time-up release and leaves all three states
// idle: the next race has its start signals and its own time-up with mark
// and release.
TEST(SignalReset, NextRaceRunsTheWholeCycleAgain) {
    SignalRace r(with_port(3, 5));
    r.key_at_clock(6.0, "s");  // End, time-up release pending
    r.key_at_clock(7.0, "r");
    const std::int64_t second = r.origin + 10'000;
    r.s.sim.key_at(second, "s");  // READY starts at the key's instant
    r.s.sim.close_main_at(second + 10'000);
    r.s.run();

    const std::vector<std::string> first_race{"9 0.00", "5 1.00", "9 5.00"};
    const std::vector<std::string> log = r.log();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3), first_race);
    const std::vector<sim::SimSerialPort::Write> later(r.s.sim.port.writes.begin() + 6, r.s.sim.port.writes.end());
    EXPECT_EQ(signal_log(later, second), (std::vector<std::string>{"9 0.00", "5 1.00", "9 5.00", "5 8.01"}));
}

// A resumed race can be stopped again: the second release is measured from
// the second Stop's clock.
TEST(SignalStop, StopResumeStopGivesTwoMarkAndReleasePairs) {
    SignalRace r(with_port(3));
    r.key_at_clock(10.0, "s");  // Stop
    r.key_at_clock(15.0, "s");  // End (the release went out at 13.01)
    r.key_at_clock(16.0, "s");  // resume
    r.key_at_clock(20.0, "s");  // Stop again
    r.run_until_clock(25.0);
    EXPECT_EQ(r.log(), (std::vector<std::string>{"9 0.00", "5 1.00", "9 10.00", "5 13.01", "9 20.00", "5 23.01"}));
    EXPECT_EQ(r.caption(), "End (S+)");
}

// A time-up taken without a port stays marked; once Setup configures a port
// in RACE_OVER, the resumed race sends the release alone, with no mark
// before it.
TEST(SignalTimeUp, MarkedWithoutAPortIsReleasedAfterSetupConfiguresOne) {
    SignalRace r(with_port(0, 60));
    r.key_at_clock(61.0, "s");  // End
    r.key_at_clock(62.0, "t");
    r.s.sim.at(r.origin + 62'500, [](sim::SimPlatform& sim) {
        sim.set_control_text(FormId::Form4, "EDIT3", "3");
        sim.click(FormId::Form4, "BUTTON39");
    });
    r.key_at_clock(70.0, "s");  // resume, 10 s past the race time
    r.run_until_clock(72.0);

    EXPECT_EQ(r.s.sim.port.opens, 1);
    EXPECT_TRUE(r.s.sim.find("error").empty());
    EXPECT_EQ(r.log(), (std::vector<std::string>{"5 70.00"}));
}

}  // namespace
}  // namespace kvel::test
