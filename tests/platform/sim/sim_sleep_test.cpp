// The simulated platform asleep: a processing point that finds nothing to
// do moves the clock on to the first thing its wake-up names, as the
// desktop platform sleeps until it.
#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace kvel::sim::testing {
namespace {

// A sleeping platform with the small main window shown and a procedure for
// BUTTON1.
struct Sleeper {
    Sleeper() {
        // With sleeps on, a processing point with nothing to do moves the clock to what its
        // wake-up names instead of returning at once.
        sim.sleeps = true;
        sim.set_event_procedures(&procedures);
        sim.create_form(FormId::MainForm, small_main_layout());
        sim.show_form(FormId::MainForm, true);
        // t0 is taken after setup, so every case's times are offsets from this moment.
        t0 = sim.now_ms();
    }
    SimPlatform sim;
    // Declared after sim because it is built from it. Members initialize in declaration order, so
    // swapping the two would hand it an unbuilt sim.
    FakeProcedures procedures{sim, {"BUTTON1"}};
    std::int64_t t0 = 0;
};

TEST(SimSleep, AWaitEndsAtTheFirstThingItNamesOrAMessage) {
    struct Case {
        const char* what;
        WakeUp wake;
        std::function<void(Sleeper&)> before;
        std::int64_t woke_after;
    };
    const Case cases[] = {
        {"its moment", {.at_ms = 250}, nullptr, 250},
        {"a moment already gone", WakeUp::right_away(), nullptr, 0},
        {"a window message before the moment", {.at_ms = 250},
         [](Sleeper& s) { s.sim.key_at(s.t0 + 40, "x"); }, 40},
        {"a window message, no moment at all", {}, [](Sleeper& s) { s.sim.click_at(s.t0 + 90, FormId::MainForm, "BUTTON1"); },
         90},
        {"a key it reads, already in the buffer", {.at_ms = 250, .keys = true},
         [](Sleeper& s) { s.sim.type("x"); }, 0},
        {"a key it does not read", {.at_ms = 250}, [](Sleeper& s) { s.sim.type("x"); }, 250},
        {"a click it takes, already queued", {.at_ms = 250, .button_events = true},
         [](Sleeper& s) { s.sim.click(FormId::MainForm, "BUTTON1"); }, 0},
        {"bytes it reads, arriving", {.at_ms = 500, .serial_input = true},
         [](Sleeper& s) {
             // Bytes count only while the port is open, so each serial case opens it first.
             s.sim.port.open(0);
             s.sim.serial_at(s.t0 + 70, "201");
         },
         70},
        {"bytes it reads, already waiting", {.at_ms = 500, .serial_input = true},
         [](Sleeper& s) {
             s.sim.port.open(0);
             s.sim.port.arrive("2");
         },
         0},
        {"bytes it does not read", {.at_ms = 500},
         [](Sleeper& s) {
             // The wake-up does not name serial_input, so the bytes arriving at 70 do not end the
             // wait, and it runs to 500.
             s.sim.port.open(0);
             s.sim.serial_at(s.t0 + 70, "201");
         },
         500},
        {"a beep asked for: the next one a step later", {.at_ms = 500},
         [](Sleeper& s) {
             // With a 3 ms step, the pending beep ends the wait at 3 ms, well before the 500 ms
             // moment.
             s.sim.step_ms = 3;
             s.sim.beep();
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sleeper s;
        WakeUp wake = c.wake;
        // A positive at_ms is an offset and becomes t0 plus it, so 250 becomes t0+250. Zero or
        // less, and no moment at all, are left as given.
        if (wake.at_ms && *wake.at_ms > 0) *wake.at_ms += s.t0;
        // Setup runs after the moment is fixed and before the single wait.
        if (c.before) c.before(s);
        s.sim.process_messages(wake);
        EXPECT_EQ(s.sim.now_ms() - s.t0, c.woke_after);
        // Each case must record exactly one wait, begun at t0 and ended at the expected wake.
        ASSERT_EQ(s.sim.waits.size(), 1u);
        EXPECT_EQ(s.sim.waits[0].ms, s.t0);
        EXPECT_EQ(s.sim.waits[0].woke_ms, s.t0 + c.woke_after);
    }
}

TEST(SimSleep, AWaitNothingCanEndRunsIntoTheDeadline) {
    Sleeper s;
    // An hour ahead. Nothing can end a wait that names no moment, so it runs past the deadline.
    // end_code catches the run's end and yields -1, and one deadline record is left.
    s.sim.deadline_ms = s.t0 + 3'600'000;
    EXPECT_EQ(end_code([&] { s.sim.process_messages({.at_ms = std::nullopt, .keys = true, .button_events = true}); }),
              -1);
    EXPECT_EQ(s.sim.find("deadline").size(), 1u);
    EXPECT_GT(s.sim.now_ms(), s.sim.deadline_ms);
}

TEST(SimSleep, TheTimeOfDayChangesAtTheMomentItGives) {
    for (std::int64_t into_second : {0, 1, 500, 999}) {
        SCOPED_TRACE(into_second);
        SimPlatform s;
        s.sleeps = true;
        // Noon plus into_second ms. For every offset tried, the next change of the seconds text is
        // the next whole second, 12:00:01.
        s.set_start(12 * 3600 * 1000 + into_second);
        const Text before = s.time_of_day_text();
        const std::int64_t change = s.time_of_day_change_ms();
        EXPECT_EQ(change, 12 * 3600 * 1000 + 1000);
        // Sleeping to one ms short of the change leaves the text as it was; sleeping to the change
        // itself shows 12:00:01.
        s.process_messages({.at_ms = change - 1});
        EXPECT_EQ(s.time_of_day_text(), before) << "one millisecond before";
        s.process_messages({.at_ms = change});
        EXPECT_EQ(s.time_of_day_text(), "12:00:01");
    }
}

}  // namespace
}  // namespace kvel::sim::testing
