// The virtual clock, the script and the ways a simulated run ends.
#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace kvel::sim::testing {
namespace {

using SimClock = SimTest;

// Below, kDay - 500 reads as 23:59:59.500 and 600 ms later the clock shows kDay + 100, so the
// constant is one day in milliseconds.
constexpr std::int64_t kDay = SimPlatform::kDayMs;

TEST_F(SimClock, StartsAtNoonAndMovesOnlyAtProcessingPointsAndPauses) {
    // Noon is 12 × 3,600,000 = 43,200,000 ms; take_key and event_pending are no processing points
    // and leave the clock there.
    EXPECT_EQ(sim.now_ms(), 12 * 3600 * 1000);
    EXPECT_EQ(sim.time_of_day_text(), "12:00:00");
    sim.take_key();
    sim.event_pending();
    EXPECT_EQ(sim.now_ms(), 12 * 3600 * 1000);

    // Each of the two processing points adds step_ms and the pause adds 3 × 10 ms, so the clock
    // ends 7 + 7 + 30 = 44 ms past noon.
    sim.step_ms = 7;
    sim.process_messages(WakeUp::right_away());
    sim.process_one_message();
    sim.pause_10ms(3);
    EXPECT_EQ(sim.now_ms(), 12 * 3600 * 1000 + 7 + 7 + 30);
}

TEST_F(SimClock, MidnightWrapsTheTextAndAdvancesTheDateWhileNowKeepsCounting) {
    struct Case {
        int yy, mm, dd;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {24, 6, 30, "24/06/30", "24/07/01"},
        {24, 2, 28, "24/02/28", "24/02/29"},
        {23, 2, 28, "23/02/28", "23/03/01"},
        {99, 12, 31, "99/12/31", "00/01/01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        SimPlatform s;
        s.set_start(kDay - 500, c.yy, c.mm, c.dd);  // 23:59:59.500
        EXPECT_EQ(s.time_of_day_text(), "23:59:59");
        EXPECT_EQ(s.date_text(), c.before);
        // 60 pauses of 10 ms take 23:59:59.500 to 100 ms past midnight; the cases cover a month
        // end, a leap day in 24 but not 23, and the wrap from 99 to 00.
        s.pause_10ms(60);
        EXPECT_EQ(s.now_ms(), kDay + 100);
        EXPECT_EQ(s.time_of_day_text(), "00:00:00");
        EXPECT_EQ(s.date_text(), c.after);
    }
    SimPlatform two_days;
    two_days.set_start(0);
    // Two days of 8,640,000 pauses, one hour of 360,000 and 6,100 pauses (61 s) give 01:01:01; the
    // start date set_start uses by default therefore lies two days before 24/07/02.
    two_days.pause_10ms(2 * 8'640'000 + 360'000 + 6'100);
    EXPECT_EQ(two_days.time_of_day_text(), "01:01:01");
    EXPECT_EQ(two_days.date_text(), "24/07/02");
}

TEST_F(SimClock, KeyDueDuringAPauseArrivesAtTheNextProcessingPoint) {
    const std::int64_t t0 = sim.now_ms();
    sim.key_at(t0 + 5, "s");
    sim.pause_10ms(2);
    EXPECT_EQ(sim.key_buffer_size(), 0u);
    sim.process_messages(WakeUp::right_away());
    EXPECT_EQ(sim.take_key(), "s");
    // The 20 ms pause passes the key's moment without delivering it; the processing point after it
    // takes one more step, hence t0 + 21.
    EXPECT_EQ(sim.now_ms(), t0 + 21);
}

TEST_F(SimClock, ProcessOneMessageFiresOneDueActionWhereProcessMessagesFiresAll) {
    const std::int64_t t0 = sim.now_ms();
    sim.key_at(t0 + 1, "a");
    sim.key_at(t0 + 1, "b");
    sim.key_at(t0 + 2, "cd");
    sim.key_at(t0 + 50, "e");
    // The single message fires only "a"; the next point fires "b" and "cd", which counts as two
    // keys, making four in the buffer.
    sim.process_one_message();
    EXPECT_EQ(sim.key_buffer_size(), 1u);
    sim.process_messages(WakeUp::right_away());
    EXPECT_EQ(sim.key_buffer_size(), 4u);
    std::string got;
    for (Text k = sim.take_key(); !k.empty(); k = sim.take_key()) got += k;
    EXPECT_EQ(got, "abcd");  // in script order, "e" not due yet
}

TEST_F(SimClock, ClosedMainWindowEndsAtTheNextPollWithCodeZero) {
    sim.close_main_at(sim.now_ms() + 3);
    // The first two points reach t0 + 1 and t0 + 2, so only the third call, at t0 + 3, closes the
    // window and throws.
    sim.process_messages(WakeUp::right_away());
    sim.process_messages(WakeUp::right_away());
    EXPECT_EQ(end_code([&] { sim.process_messages(WakeUp::right_away()); }), 0);
    EXPECT_EQ(sim.find("closed").size(), 1u);
    EXPECT_FALSE(sim.form_exists(FormId::MainForm));

    SimPlatform other;
    other.create_form(FormId::MainForm, main_layout);
    other.close_main();
    EXPECT_EQ(end_code([&] { other.do_events(); }), 0);
}

TEST_F(SimClock, DeadlineEndsAStuckLoopWithMinusOne) {
    sim.deadline_ms = sim.now_ms() + 1000;
    int passes = 0;
    // Only calls that returned are counted: a thousand steps of 1 ms fill the deadline's 1000 ms.
    EXPECT_EQ(end_code([&] {
                  for (;;) {
                      sim.process_messages(WakeUp::right_away());
                      ++passes;
                  }
              }),
              -1);
    EXPECT_EQ(passes, 1000);
    EXPECT_EQ(sim.find("deadline").size(), 1u);

    // The deadline moves with the start.
    SimPlatform late;
    late.set_start(23 * 3600 * 1000);
    EXPECT_EQ(late.deadline_ms, 23 * 3600 * 1000 + SimPlatform::kDefaultRunMs);
}

TEST_F(SimClock, LoopThatNeverProcessesMessagesEnds) {
    // take_key never moves the clock, so the loop could not reach its end on its own; the run
    // still ends with -1.
    EXPECT_EQ(end_code([&] {
                  while (sim.now_ms() < sim.start_ms() + 10) sim.take_key();
              }),
              -1);
    ASSERT_EQ(sim.find("error").size(), 1u);
}

TEST_F(SimClock, RandomIsTheSameSequenceStrictlyBetweenZeroAndOne) {
    SimPlatform other;
    // A fresh platform repeats the fixture's sequence, so the draws do not depend on the instance.
    for (int i = 0; i < 1000; ++i) {
        const double r = sim.random();
        EXPECT_GT(r, 0.0);
        EXPECT_LT(r, 1.0);
        EXPECT_EQ(r, other.random());
    }
}

}  // namespace
}  // namespace kvel::sim::testing
