#pragma once

namespace kvel {

struct Program;

// Asks "Korvik Vimo Exit ?"; returns on Cancel, ends the program on OK after
// closing the port and the sound device and writing the settings file.
void confirm_exit(Program& prog);

}  // namespace kvel
