// The settings file: entrants' names and IDs and every option.
#pragma once

#include <optional>
#include <string>

namespace kvel {

struct Program;

// Start-up: reads the file; a missing or broken file ends the program with
// a message that names the file and what is wrong, writing nothing.
void load_settings(Program& prog);
// What follows a write: the program goes on with the values in memory (after
// a dialog), or it ends (the exit).
enum class AfterSave { ProgramGoesOn, ProgramEnds };

// Rewrites the whole file. A failure to write is shown to the operator in a
// message that says what becomes of the values not saved; the file keeps
// its earlier contents. Returns false then.
bool save_settings(Program& prog, AfterSave after = AfterSave::ProgramGoesOn);

}  // namespace kvel
