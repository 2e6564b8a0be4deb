#pragma once

namespace kvel {

struct Program;

// Ranks by laps, then by who completed the last of them first; ties share.
void compute_positions(Program& prog);

}  // namespace kvel
