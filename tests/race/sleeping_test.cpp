// The program asleep between the moments it has something to do: what each
// loop asks to be woken for, on a simulated platform that sleeps exactly
// until then, and that nothing happens later than when the loops polled
// every millisecond.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "race/race_clock.h"
#include "race/race_scenario.h"

namespace kvel::test {
namespace {

constexpr std::int64_t kNoon = of_day(12, 0, 0);
constexpr std::int64_t kHour = 3'600'000;

// The waits of the run that began in [from, to).
std::vector<sim::SimPlatform::Wait> waits_between(const sim::SimPlatform& sim, std::int64_t from, std::int64_t to) {
    std::vector<sim::SimPlatform::Wait> out;
    for (const sim::SimPlatform::Wait& w : sim.waits)
        if (w.ms >= from && w.ms < to) out.push_back(w);
    return out;
}

std::int64_t first_record(const sim::SimPlatform& sim, std::string_view what, std::string_view target,
                          std::string_view value) {
    for (const sim::Record& r : sim.records)
        if (r.what == what && r.target == target && r.value == value) return r.ms;
    return -1;
}

TEST(SleepingRace, TheClockIsShownAtEveryStepAndThePassesWakeForNothingElse) {
    RaceScenario s(EditionId::E131_24c, 1);
    s.sim.sleeps = true;
    s.write_settings(named_entrants().text());
    s.sim.key_at(kNoon + 1003, "s");
    s.race_start = kNoon + 1000;  // the start on the 10 ms grid
    ASSERT_TRUE(s.run_until(s.race_start + 6000));

    // From one to six seconds: a wait per step, each asking for the next
    // step, and the clock printed at each step.
    const auto waits = waits_between(s.sim, s.race_start + 1000, s.race_start + 6000);
    ASSERT_EQ(waits.size(), 500u);
    for (const auto& w : waits) {
        ASSERT_EQ((w.ms - s.race_start) % 10, 0) << w.ms - s.race_start;
        ASSERT_EQ(w.wake.at_ms, w.ms + 10);
        ASSERT_EQ(w.woke_ms, w.ms + 10);
        EXPECT_TRUE(w.wake.keys && w.wake.button_events && !w.wake.serial_input);
    }
    std::set<std::int64_t> printed;
    for (const sim::Record& r : s.sim.find("print", "10,2"))
        if (r.ms >= s.race_start + 1000 && r.ms < s.race_start + 6000) printed.insert(r.ms - s.race_start);
    EXPECT_EQ(printed.size(), 500u);
    EXPECT_EQ(*printed.begin(), 1000);
    EXPECT_EQ(*printed.rbegin(), 5990);
}

TEST(SleepingRace, ReadyAndRaceOverSleepUntilInputAndTakeItAtOnce) {
    struct Case {
        const char* what;
        bool port;
    };
    for (const Case& c : {Case{"keys only", false}, Case{"a receiver on COM1", true}}) {
        SCOPED_TRACE(c.what);
        RaceScenario s(EditionId::E131_24, 1);
        s.sim.sleeps = true;
        s.write_settings(named_entrants().com_port(c.port ? 1 : 0).text());
        // An hour of READY, a start, an End, an hour of RACE_OVER, a reset.
        if (c.port) {
            s.sim.serial_at(kNoon + kHour, "201");
        } else {
            s.sim.key_at(kNoon + kHour, "s");
        }
        s.sim.key_at(kNoon + kHour + 5000, "s");
        s.sim.key_at(kNoon + kHour + 5100, "s");
        s.sim.key_at(kNoon + 2 * kHour, "r");
        ASSERT_TRUE(s.run_until(kNoon + 3 * kHour));

        EXPECT_EQ(first_record(s.sim, "text", "MAINFORM.BUTTON27", "Stop(S+)"), kNoon + kHour)
            << "started the moment the input came";
        const std::int64_t race_over = first_record(s.sim, "text", "MAINFORM.BUTTON27", "Start(S+)");
        EXPECT_EQ(race_over, kNoon + kHour + 5100);
        EXPECT_EQ(first_record(s.sim, "text", "MAINFORM.BUTTON28", "CountStart(C.)"), kNoon)
            << "the ready screen of the start-up";
        const auto ready = waits_between(s.sim, kNoon, kNoon + kHour);
        const auto over = waits_between(s.sim, race_over, kNoon + 2 * kHour);
        const auto ready_again = waits_between(s.sim, kNoon + 2 * kHour, kNoon + 3 * kHour);
        for (const auto* waits : {&ready, &over, &ready_again}) {
            ASSERT_FALSE(waits->empty());
            EXPECT_LE(waits->size(), 3u) << "a hour asleep takes a wait or two";
            for (const auto& w : *waits) {
                EXPECT_FALSE(w.wake.at_ms) << "nothing of its own to wake for";
                EXPECT_TRUE(w.wake.keys && w.wake.button_events);
                EXPECT_EQ(w.wake.serial_input, c.port);
            }
        }
    }
}

TEST(SleepingRace, KeysAndClicksThatCameTogetherAreTakenPassAfterPassWithoutSleeping) {
    RaceScenario s(EditionId::E131_24c, 1);
    s.sim.sleeps = true;
    s.write_settings(named_entrants().low_limit(0).say_lap_time(1).text());
    s.sim.key_at(kNoon + 1000, "s");
    s.race_start = kNoon + 1000;
    s.sim.key_at(s.race_start + 12'345, "0123");
    s.sim.at(s.race_start + 15'005, [&](sim::SimPlatform& sim) {
        sim.click(FormId::MainForm, s.names.lap_button(4));
        sim.click(FormId::MainForm, s.names.lap_button(5));
    });
    ASSERT_TRUE(s.run_until(s.race_start + 16'000));
    std::vector<sim::SimPlatform::Clip> expected;
    for (int i = 0; i < 4; ++i) expected.push_back({s.race_start + 12'345, "12.34"});
    for (int i = 0; i < 2; ++i) expected.push_back({s.race_start + 15'005, "15.00"});
    ASSERT_EQ(s.sim.clipboard_history.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.sim.clipboard_history[i].ms, expected[i].ms) << i;
        EXPECT_EQ(s.sim.clipboard_history[i].text, expected[i].text) << i;
    }
}

// A frame's bytes wake the loop one by one; its lap carries the hundredth
// in which its last byte came, also where that falls between two steps.
TEST(SleepingRace, AFrameWakesTheLoopAndItsLapCarriesTheHundredthItCameIn) {
    RaceScenario s(EditionId::E131_24c, 1);
    s.sim.sleeps = true;
    s.write_settings(named_entrants().low_limit(0).say_lap_time(1).com_port(1).text());
    s.sim.serial_at(kNoon + 1000, "201");
    s.race_start = kNoon + 1000;
    s.sim.serial_at(s.race_start + 7'001, "1");
    s.sim.serial_at(s.race_start + 7'005, "0");
    s.sim.serial_at(s.race_start + 7'009, "1");
    s.sim.serial_at(s.race_start + 9'999, "102");
    ASSERT_TRUE(s.run_until(s.race_start + 11'000));
    ASSERT_EQ(s.sim.clipboard_history.size(), 2u);
    EXPECT_EQ(s.sim.clipboard_history[0].ms, s.race_start + 7'009);
    EXPECT_EQ(s.sim.clipboard_history[0].text, " 7.00");
    EXPECT_EQ(s.sim.clipboard_history[1].ms, s.race_start + 9'999);
    EXPECT_EQ(s.sim.clipboard_history[1].text, " 9.99");
}

// Nothing else comes to end the wait after a stray byte: the loop still
// wakes when its frame is due to be dropped, so that the next frame is read
// whole. In READY and RACE_OVER no clock wakes it; the Name/ID dialog shows
// frames too.
TEST(SleepingRace, AByteLeftAloneIsDroppedInItsOwnTimeWhateverLoopRuns) {
    struct Case {
        const char* what;
        std::string keys;  // to reach the loop
    };
    for (const Case& c : {Case{"READY", ""}, Case{"the Name/ID dialog", "n"}}) {
        SCOPED_TRACE(c.what);
        RaceScenario s(EditionId::E131_24c, 1);
        s.sim.sleeps = true;
        s.write_settings(named_entrants().com_port(1).text());
        if (!c.keys.empty()) s.sim.key_at(kNoon + 500, c.keys);
        const std::int64_t stray = kNoon + 60'000;
        s.sim.serial_at(stray, "7");
        s.sim.serial_at(stray + 150, c.keys.empty() ? "201" : "005");
        ASSERT_TRUE(s.run_until(stray + 1000));
        bool woke_to_drop = false;
        for (const auto& w : s.sim.waits) woke_to_drop |= w.wake.at_ms == stray + 100 && w.woke_ms == stray + 100;
        EXPECT_TRUE(woke_to_drop);
        if (c.keys.empty()) {
            EXPECT_EQ(first_record(s.sim, "text", "MAINFORM.BUTTON27", "Stop(S+)"), stray + 150);
        } else {
            EXPECT_EQ(s.sim.text(FormId::Form3, "EDIT25"), "005");
        }
    }
}

TEST(SleepingRace, ALostReceiverIsTriedAgainEachSecondWhileReadySleeps) {
    RaceScenario s(EditionId::E131_24c, 1);
    s.sim.sleeps = true;
    s.write_settings(named_entrants().com_port(1).text());
    const std::int64_t lost = kNoon + 10'000;
    s.sim.at(lost, [](sim::SimPlatform& sim) { sim.port.unplug(); });
    s.sim.at(lost + 2'500, [](sim::SimPlatform& sim) { sim.port.plug_in(); });
    ASSERT_TRUE(s.run_until(lost + 10'000));
    EXPECT_EQ(opens_since(s.sim, lost), (std::vector<std::string>{"1000:0", "2000:0", "3000:1"}));
    const auto messages = s.sim.find("message");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].ms, lost);
    EXPECT_EQ(messages[1].ms, lost + 4000) << "back once the port stayed open a second";
}

// A loop that does not read the main window's keys or the port (Help) is
// not woken by them again and again: keys typed before it opened and bytes
// that come meanwhile wait for the loop that reads them.
TEST(SleepingRace, ADialogSleepsWhileInputItDoesNotReadWaits) {
    RaceScenario s(EditionId::E131_24c, 1);
    s.sim.sleeps = true;
    s.write_settings(named_entrants().com_port(1).text());
    s.sim.key_at(kNoon + 1000, "hs");
    s.sim.serial_at(kNoon + 2000, "202");  // a receiver check: the key still counts
    s.sim.click_at(kNoon + kHour, FormId::Form5, "BUTTON35");
    ASSERT_TRUE(s.run_until(kNoon + kHour + 1000));
    const auto in_help = waits_between(s.sim, kNoon + 1001, kNoon + kHour);
    EXPECT_LE(in_help.size(), 3u);
    for (const auto& w : in_help) EXPECT_TRUE(!w.wake.keys && !w.wake.serial_input && w.wake.button_events);
    EXPECT_EQ(first_record(s.sim, "text", "MAINFORM.BUTTON27", "Stop(S+)"), kNoon + kHour)
        << "the key typed before Help starts the race once Help is closed";
}

TEST(SleepingRace, TheCountdownWakesAtEachNewSecondAndForItsBeeps) {
    RaceScenario s(EditionId::E131_24c, 1);
    s.sim.sleeps = true;
    s.write_settings(named_entrants().sound_beep(1).text());
    s.sim.key_at(kNoon + 500, "c");
    ASSERT_TRUE(s.run_until(kNoon + 12'000));
    // Ticks 1 to 4 (12:00:01 to 12:00:04): one wait each, to the next second.
    const auto quiet = waits_between(s.sim, kNoon + 500, kNoon + 5000);
    std::vector<std::int64_t> woke;
    for (const auto& w : quiet) woke.push_back(w.woke_ms - kNoon);
    EXPECT_EQ(woke, (std::vector<std::int64_t>{1000, 2000, 3000, 4000, 5000}));
    // Ticks 5 to 9: a burst of 300 ms from each second, then asleep again.
    for (int tick = 5; tick <= 9; ++tick) {
        std::vector<std::int64_t> beeps;
        for (std::int64_t t : s.sim.beep_times)
            if (t >= kNoon + tick * 1000 && t < kNoon + tick * 1000 + 1000) beeps.push_back(t - kNoon - tick * 1000);
        ASSERT_EQ(beeps.size(), 300u) << tick;
        EXPECT_EQ(beeps.front(), 0);
        EXPECT_EQ(beeps.back(), 299);
    }
}

// Every moment of a whole race, polled every millisecond and asleep: the
// same outputs, none later, and earlier only by the one millisecond that
// polling adds after a pause of the loop (a signal's 20 ms, a burst).
TEST(SleepingRace, NothingHappensLaterThanWhenTheLoopsPolledEveryMillisecond) {
    auto run = [](bool sleeps) {
        auto s = std::make_unique<RaceScenario>(EditionId::E131_24c, 1);
        s->sim.sleeps = sleeps;
        s->write_settings(named_entrants().race_time(20).low_limit(0).sound_beep(1).sound_mci(1).say_lap_time(1)
                              .com_port(1).text());
        sim::SimPlatform& sim = s->sim;
        sim.key_at(kNoon + 1'000, "c");  // countdown from 12:00:01, start about 12:00:12.1
        const std::int64_t t = kNoon + 13'000;
        sim.serial_at(t + 3'005, "101");
        sim.serial_at(t + 5'000, "7");  // a stray byte, dropped
        sim.serial_at(t + 5'150, "102");
        sim.serial_at(t + 6'000, "202");  // receiver check
        sim.serial_at(t + 7'000, "1");
        sim.serial_at(t + 7'001, "0");
        sim.serial_at(t + 7'002, "3");
        sim.key_at(t + 8'000, "0");
        sim.click_at(t + 9'000, FormId::MainForm, s->names.lap_button(1));
        sim.key_at(t + 12'000, "s");  // Stop
        sim.key_at(t + 25'000, "s");  // End
        sim.key_at(t + 26'000, "c");
        sim.key_at(t + 27'000, "r");
        sim.key_at(t + 28'000, "n");
        sim.serial_at(t + 28'500, "7");
        sim.serial_at(t + 28'650, "005");
        sim.click_at(t + 29'000, FormId::Form3, "BUTTON36");
        sim.key_at(t + 30'000, "s");
        EXPECT_TRUE(s->run_until(t + 32'000));
        return s;
    };
    const auto polled = run(false);
    const auto asleep = run(true);

    // Up to the end of the run (the deadline ends a sleeping run at its next
    // step, a polling one a millisecond after it).
    std::vector<sim::Record> a, b;
    for (const sim::Record& r : polled->sim.records)
        if (r.ms <= polled->sim.deadline_ms) a.push_back(r);
    for (const sim::Record& r : asleep->sim.records)
        if (r.ms <= asleep->sim.deadline_ms) b.push_back(r);
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        SCOPED_TRACE(a[i].what + " " + a[i].target + " " + a[i].value);
        ASSERT_EQ(std::tie(a[i].what, a[i].target, a[i].value, a[i].number),
                  std::tie(b[i].what, b[i].target, b[i].value, b[i].number));
        ASSERT_LE(b[i].ms, a[i].ms);
        ASSERT_GE(b[i].ms, a[i].ms - 1);
    }
    EXPECT_EQ(a.size(), b.size());
    // The beeps sound in the same milliseconds, and the receiver hears the
    // same signals.
    const std::set<std::int64_t> polled_beeps(polled->sim.beep_times.begin(), polled->sim.beep_times.end());
    const std::set<std::int64_t> asleep_beeps(asleep->sim.beep_times.begin(), asleep->sim.beep_times.end());
    EXPECT_EQ(polled_beeps, asleep_beeps);
    ASSERT_EQ(polled->sim.port.writes.size(), asleep->sim.port.writes.size());
    for (std::size_t i = 0; i < polled->sim.port.writes.size(); ++i) {
        EXPECT_EQ(polled->sim.port.writes[i].bytes, asleep->sim.port.writes[i].bytes);
        EXPECT_LE(asleep->sim.port.writes[i].ms, polled->sim.port.writes[i].ms);
        EXPECT_GE(asleep->sim.port.writes[i].ms, polled->sim.port.writes[i].ms - 1);
    }
    // What the run went through: every part of a race.
    for (const char* what : {"clipboard", "serial", "mci", "event", "show", "colour"})
        EXPECT_FALSE(polled->sim.find(what).empty()) << what;
    EXPECT_EQ(polled->sim.text(FormId::Form3, "EDIT25"), "005");
    EXPECT_LT(asleep->sim.waits.size(), 10'000u) << "asleep most of the time";
}

TEST(SleepingRace, TheClocksNextStepIsTheNextMultipleOfTenFromTheStart) {
    struct Case { std::int64_t now, start, next; };
    const Case cases[] = {
        {1000, 1000, 1010}, {1009, 1000, 1010}, {1010, 1000, 1020}, {999'999, 1000, 1'000'000},
        {995, 1000, 1000},  // before the start: its first step is the start itself
    };
    for (const Case& c : cases) EXPECT_EQ(next_clock_step_ms(c.now, c.start), c.next) << c.now;
}

}  // namespace
}  // namespace kvel::test
