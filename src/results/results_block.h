// One block of the results file: date, start time, race time, the entrants'
// names, IDs, positions and lap counts, and the lap-by-lap table of
// race-clock times.
#pragma once

#include <string>
#include <string_view>

namespace kvel {

struct Program;

struct ResultsBlock {
    std::string bytes;  // every line ended by CR LF, no closing 0x1A
    float max_lap = 0;  // the lap-row limit the block was written with
};

// The block for the race as it stands; `date` is the date of saving.
// Nothing in the program is changed.
ResultsBlock results_block(const Program& prog, std::string_view date);

}  // namespace kvel
