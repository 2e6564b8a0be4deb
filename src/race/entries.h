// The race states follow one another through one driver loop: each entry
// runs until its state is left and returns the entry that comes next, so
// that any number of races never grows the stack.
#pragma once

#include <cstdint>
#include <optional>

#include "link/serial_link.h"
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
// change without input) has come. A frame whose first byte the pass takes
// holds it until the frame is whole or dropped (take_id_frame), running
// `hold_tick` meanwhile; the key the pass took stays, and a click that came
// meanwhile waits for the next pass.
void polling_pass(Program& prog, std::optional<std::int64_t> loop_due_ms, const FrameHoldTick& hold_tick = nullptr);

// The command bar of a running race (also used by the resume).
void set_running_buttons(Program& prog);
// The COUNTDOWN state: ten ticks of the time of day, then the random hold.
void run_countdown(Program& prog);

}  // namespace kvel
