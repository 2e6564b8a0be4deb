#pragma once

#include <string_view>

namespace kvel {

struct Program;

// Sends one signal character as a line, twice, 20 ms apart; the pause
// between the copies processes nothing.
void send_signal(Program& prog, std::string_view signal);

}  // namespace kvel
