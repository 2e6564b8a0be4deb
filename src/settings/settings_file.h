// The settings file: entrants' names and IDs and every option.
#pragma once

#include <optional>
#include <string>

namespace kvel {

struct Program;

// Start-up: reads the file; a missing or broken file ends the program with
// a message that names the file and what is wrong, writing nothing.
void load_settings(Program& prog);
// Rewrites the whole file. A failure to write is shown to the operator; the
// values in memory stay and the program goes on. Returns false then.
bool save_settings(Program& prog);

}  // namespace kvel
