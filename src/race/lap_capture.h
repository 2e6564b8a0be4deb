// Lap capture: one passing of one entrant becomes a recorded lap.
#pragma once

#include "shared/number_text.h"

namespace kvel {

struct Program;

// Takes the passing named by command_code at the race clock the code
// carries (the pass's race_clock, or a frame's earlier one), never before
// the entrant's last lap.
void capture_lap(Program& prog);

// The texts of a lap, exposed for their own tests.
Text lap_time_text(long double lap_time);      // "14.02", "03.23", "123.45"
Text lap_number_text(float laps);              // "01", "10", "100"
Text hundredths_text(long double seconds);     // " 14.02", " .50", " 600.50"
Text lap_clipboard_text(long double lap_time); // "14.02", " 3.23"

}  // namespace kvel
