/*
 * Creates the per-race entrant columns and ends the program on failure: fail reports the error
 * through the platform, then throws ProgramEnd with exit code 1 for run_program to catch.
 */
#include "program/program.h"

namespace kvel {

void EntrantTable::create_race_columns(int entrants, int lap_capacity) {
    lap_clock.assign(entrants, std::vector<float>(lap_capacity + 1, 0.0f));
    best_lap.assign(entrants, 0.0f);
    laps.assign(entrants, 0.0f);
    finished.assign(entrants, 0.0f);
    position.assign(entrants, 0.0f);
    name_by_position.assign(entrants, Text());
    lap_list_text.assign(entrants, FrontGrowingText());
}

void fail(Program& prog, int number, std::string_view place, std::string_view text) {
    prog.p.report_error(number, place, text);
    throw ProgramEnd{1};
}

}  // namespace kvel
