#include "settings/dialog_frame.h"

#include "link/serial_link.h"
#include "program/program.h"
#include "settings/dialogs.h"
#include "window/form_layouts.h"

namespace kvel {

namespace {

void ensure_window(Program& prog, const DialogFrame& frame) {
    if (prog.p.form_exists(frame.form)) return;
    prog.p.create_form(frame.form, form_layout(prog.ed.id, frame.form));
    if (frame.recreated) frame.recreated();
}

void show_over_main(Program& prog, FormId form) {
    Platform& p = prog.p;
    p.activate_form(form);
    p.show_form(form, true);
    p.enable_form(FormId::MainForm, false);
}

// The window was closed through the platform: give the main window back
// and nothing else (no read-back, no save, command_code as it is).
void short_path(Program& prog) {
    prog.p.activate_form(FormId::MainForm);
    prog.p.enable_form(FormId::MainForm, true);
}

void leave(Program& prog, const DialogFrame& frame) {
    Platform& p = prog.p;
    if (frame.before_hide) frame.before_hide();
    p.show_form(frame.form, false);
    p.focus_form(FormId::MainForm);
    if (frame.after_main_focus) frame.after_main_focus();
    p.activate_form(FormId::MainForm);
    p.enable_form(FormId::MainForm, true);
}

}  // namespace

DialogExit run_dialog_frame(Program& prog, const DialogFrame& frame) {
    Platform& p = prog.p;
    ensure_window(prog, frame);
    if (frame.fill) frame.fill();
    show_over_main(prog, frame.form);
    if (frame.focus_default_button) frame.focus_default_button();

    for (;;) {
        // A dialog changes only on input: its button events, and frames
        // where it shows them.
        WakeUp wake{.at_ms = std::nullopt, .button_events = true};
        if (frame.reads_frames) wake_for_link(prog, wake);
        p.process_messages(wake);
        prog.command_code.clear();
        // A click that came while a frame held the pass waits for the next.
        const bool event_waiting = p.event_pending();
        if (frame.before_event) frame.before_event();
        if (event_waiting) p.do_events();
        if (!p.form_exists(frame.form)) {
            short_path(prog);
            return DialogExit::WindowGone;
        }
        if (frame.dispatch(prog.command_code) == DialogStep::Leave) break;
    }
    leave(prog, frame);
    return DialogExit::Left;
}

void focus_dialog_button(Program& prog, int button_slot, const ControlRef& button) {
    std::vector<ControlRef>& table = prog.tables.button_table;
    const bool use_slot = prog.ed.is_131() && button_slot >= 0 &&
                          static_cast<std::size_t>(button_slot) < table.size();
    if (!use_slot) {
        prog.p.set_focus(button);
        return;
    }
    table[button_slot] = button;
    prog.p.set_focus(table[button_slot]);
    table[button_slot] = ControlRef{};
}

void create_dialog_forms(Program& prog) {
    static constexpr FormId kAll[] = {FormId::Form2, FormId::Form3, FormId::Form4, FormId::Form5};
    static constexpr FormId kSetupAndNames[] = {FormId::Form3, FormId::Form4};
    auto create = [&prog](FormId form) { prog.p.create_form(form, form_layout(prog.ed.id, form)); };
    // Version 1.21b builds Help and About anew at each use.
    if (prog.ed.is_131()) {
        for (FormId form : kAll) create(form);
    } else {
        for (FormId form : kSetupAndNames) create(form);
    }
}

}  // namespace kvel
