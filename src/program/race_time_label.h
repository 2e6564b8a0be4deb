#pragma once

namespace kvel {

struct Program;

// Keeps race_time within 1..604800 s and shows it in minutes (or the
// no-limit text) in the main window's race-time label.
void show_race_time(Program& prog);

}  // namespace kvel
