// The race states follow one another through one driver loop: each entry
// runs until its state is left and returns the entry that comes next, so
// that any number of races never grows the stack.
#pragma once

#include <cstdint>
#include <optional>

#include "shared/race_types.h"

namespace kvel {

struct Program;

enum class Entry {
    ResetRace,     // per-race columns anew, the ready screen, then READY
    ReadyReentry,  // READY again after the Name/ID dialog
    StartRace,     // the start instant, signals and cue, then the race loop
    RaceLoop,      // RUNNING and CLOSING
    RaceOver,      // entering RACE_OVER, then its loop
};

Entry reset_race(Program& prog);
Entry ready_reentry(Program& prog);
Entry start_race(Program& prog);
Entry race_loop(Program& prog);
Entry enter_race_over(Program& prog);

// One polling pass: key, one ID frame, one button event; last writer wins.
// Its message processing sleeps until input comes, the link needs a pass,
// or `loop_due_ms` (a now_ms moment; none when the loop's own state cannot
// change without input) has come. `race_pass` is the race loop's pass (none
// in the other loops): a frame's code then carries the pass that took the
// frame's first byte (clock.frame_pass), its clock and whether the race was
// closing.
void polling_pass(Program& prog, std::optional<std::int64_t> loop_due_ms,
                  std::optional<RacePass> race_pass = std::nullopt);

// The command bar of a running race (also used by the resume).
void set_running_buttons(Program& prog);
// The COUNTDOWN state: ten ticks of the time of day, then the random hold.
void run_countdown(Program& prog);

}  // namespace kvel
