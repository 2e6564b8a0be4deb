// The four dialogs, run from READY and RACE_OVER.
#pragma once

namespace kvel {

struct Program;

void create_dialog_forms(Program& prog);  // start-up: the hidden dialog windows
void run_about_dialog(Program& prog);
void run_help_dialog(Program& prog);
void run_setup_dialog(Program& prog);
void run_name_id_dialog(Program& prog);

}  // namespace kvel
