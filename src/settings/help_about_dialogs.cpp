// Help and About. Version 1.31b runs them in the dialog frame with their
// "Close" buttons; 1.21b hands the form to the platform's modal-form
// routine, leaving the main window usable and command_code untouched.
#include "program/program.h"
#include "settings/dialog_frame.h"
#include "settings/dialogs.h"
#include "window/form_layouts.h"

namespace kvel {

namespace {

void run_close_only_dialog(Program& prog, FormId form) {
    if (!prog.ed.is_131()) {
        prog.p.run_modal_form(form, form_layout(prog.ed.id, form));
        return;
    }
    DialogFrame frame;
    frame.form = form;
    frame.dispatch = [](const Text& code) {
        return code == cmd::kOk ? DialogStep::Leave : DialogStep::NextPass;
    };
    run_dialog_frame(prog, frame);
}

}  // namespace

void run_help_dialog(Program& prog) { run_close_only_dialog(prog, FormId::Form5); }

void run_about_dialog(Program& prog) { run_close_only_dialog(prog, FormId::Form2); }

}  // namespace kvel
