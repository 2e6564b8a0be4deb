// A beep burst and the start beeps on a clock that the test steps: beeps
// from the start of the burst while less than its length has passed, none
// at or after its end, and the pass held until the end.
#include <gtest/gtest.h>

#include "program/sound_cues.h"
#include "support/sim_program.h"

namespace kvel::test {
namespace {

constexpr std::int64_t kNoon = 12LL * 3600 * 1000;

struct Case {
    std::int64_t begin_ms;  // the clock when the cue begins, after the origin
    std::int64_t step_ms;   // the clock's step at each message-processing point
    bool sleeps;
    std::vector<std::int64_t> beeps;  // after the origin
};

std::vector<std::int64_t> beeps_after(const sim::SimPlatform& sim, std::int64_t origin) {
    std::vector<std::int64_t> out;
    for (std::int64_t t : sim.beep_times) out.push_back(t - origin);
    return out;
}

std::vector<std::int64_t> every(std::int64_t from, std::int64_t step, std::int64_t below) {
    std::vector<std::int64_t> out;
    for (std::int64_t t = from; t < below; t += step) out.push_back(t);
    return out;
}

TEST(BeepBurst, BeepsWhileLessThan300MillisecondsHavePassed) {
    // The burst's origin is the clock cut down to the 10 ms grid. In every
    // case but the last a step lands exactly on 300 ms.
    const Case cases[] = {
        {0, 1, false, every(0, 1, 300)},
        {0, 1, true, every(0, 1, 300)},     // asleep: woken when the device takes a beep
        {4, 8, false, every(4, 8, 300)},    // off the grid: 4, 12 ... 292, then 300
        {0, 100, false, {0, 100, 200}},
        {0, 300, false, {0}},
        {0, 301, false, {0}},               // one step beyond the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "begun at +" << c.begin_ms << ", step " << c.step_ms
                                        << (c.sleeps ? ", asleep" : ""));
        SimProgram p;
        p.prog.opt.sound_beep = 1;
        p.sim.step_ms = c.step_ms;
        p.sim.sleeps = c.sleeps;
        p.sim.set_start(kNoon + c.begin_ms);
        beep_burst(p.prog);
        EXPECT_EQ(p.prog.clock.beep_start_ms, kNoon);
        EXPECT_EQ(beeps_after(p.sim, kNoon), c.beeps);
        EXPECT_GE(p.sim.clock(), kNoon + 300) << "the pass is held to the end";
    }
}

TEST(StartBeeps, BeepWhileLessThan1000MillisecondsHavePassedSinceTheStart) {
    const Case cases[] = {
        {0, 1, false, every(0, 1, 1000)},
        {0, 1, true, every(0, 1, 1000)},
        {20, 20, false, every(20, 20, 1000)},  // the start signal took 20 ms; a step lands on 1000
        {999, 1, false, {999}},
        {1000, 1, false, {1000}},  // begun at the end: the one beep that always sounds
        {1500, 1, false, {1500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "begun at +" << c.begin_ms << ", step " << c.step_ms
                                        << (c.sleeps ? ", asleep" : ""));
        SimProgram p;
        p.prog.opt.sound_beep = 1;
        p.sim.step_ms = c.step_ms;
        p.sim.sleeps = c.sleeps;
        p.sim.set_start(kNoon + c.begin_ms);
        p.prog.clock.race_start_ms = kNoon;
        cue_start(p.prog);
        EXPECT_EQ(beeps_after(p.sim, kNoon), c.beeps);
        EXPECT_GE(p.sim.clock(), kNoon + 1000);
    }
}

}  // namespace
}  // namespace kvel::test
