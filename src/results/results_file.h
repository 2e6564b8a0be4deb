#pragma once

namespace kvel {

struct Program;

// RACE_OVER's save command: asks for a file and appends the race's block.
void export_results_csv(Program& prog);

}  // namespace kvel
