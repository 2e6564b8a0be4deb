#pragma once

namespace kvel {

struct Program;

// The Japanese position summary, put on the clipboard.
void build_announcement(Program& prog);

}  // namespace kvel
