// Binding the program's control references at start-up, and the captions
// that show the entrant names.
#pragma once

namespace kvel {

struct Program;

// Binds the tables (1.31b, with font heights, showing the main window
// part-way) or the role references (1.21b); fills prog.ctl.
void bind_control_tables(Program& prog);
// Re-binds the Name/ID row references after its window was created anew.
void rebind_name_id_rows(Program& prog);
// Copies the entrant names into the main window's name captions.
void show_entrant_names(Program& prog);

}  // namespace kvel
