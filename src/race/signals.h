#pragma once

#include <string_view>

namespace kvel {

struct Program;

// Sends one signal character as a line, twice, 20 ms apart; the pause
// between the copies processes nothing. A line that does not take the
// bytes at once gets them from later passes, the second copy no sooner
// than 20 ms after the first has been handed over.
void send_signal(Program& prog, std::string_view signal);

}  // namespace kvel
