/*
 * Looks up a clicked control in the edition's button table by form and by name through same_name.
 * The table is fetched once at construction and held by reference. Running a match stores its code
 * in the program's command_code and may return focus to the main window.
 */
#include "program/button_events.h"

#include "program/program.h"

namespace kvel {

ButtonProcedures::ButtonProcedures(Program& prog)
    : prog_(prog), table_(button_procedures(prog.ed.id)) {}

const ButtonProcedure* ButtonProcedures::find(FormId form, std::string_view control) const {
    for (const ButtonProcedure& proc : table_)
        if (proc.form == form && same_name(proc.control, control)) return &proc;
    return nullptr;
}

bool ButtonProcedures::has_procedure(FormId form, std::string_view control) const {
    return find(form, control) != nullptr;
}

void ButtonProcedures::run_procedure(FormId form, std::string_view control) {
    const ButtonProcedure* proc = find(form, control);
    // A control with no entry is ignored, and command_code keeps whatever it held.
    if (proc == nullptr) return;
    prog_.command_code = proc->code;
    if (proc->focus_main) prog_.p.focus_form(FormId::MainForm);
}

}  // namespace kvel
