#include "race/program_main.h"

#include "link/serial_link.h"
#include "program/button_events.h"
#include "program/control_binding.h"
#include "program/program.h"
#include "program/sound_cues.h"
#include "race/entries.h"
#include "settings/dialogs.h"
#include "settings/settings_file.h"
#include "window/binding_plan.h"
#include "window/controls.h"
#include "window/form_layouts.h"

namespace kvel {

namespace {

// The sound cues go through the main window's sound control; a window
// without it cannot start.
void bind_sound_player(Program& prog) {
    const ControlRef sound_player{FormId::MainForm, "MCI1"};
    if (!prog.p.has_control(sound_player))
        fail(prog, kErrorControlMissing, "program_main", "Control not found: MAINFORM.MCI1");
}

// Start-up in its fixed order; the main window exists already.
void program_main(Program& prog) {
    bind_sound_player(prog);
    load_sound_files(prog);
    create_dialog_forms(prog);
    bind_control_tables(prog);
    // The persistent entrant columns exist from construction: 24 rows each.
    prog.signal.time_up_state = SIGNAL_IDLE;
    prog.signal.stop_state = SIGNAL_IDLE;
    prog.signal.start_signal_state = SIGNAL_IDLE;
    load_settings(prog);
    show_entrant_names(prog);
    if (prog.opt.com_port >= 1) open_serial_port(prog);
}

Entry run_entry(Program& prog, Entry entry) {
    switch (entry) {
        case Entry::ResetRace: return reset_race(prog);
        case Entry::ReadyReentry: return ready_reentry(prog);
        case Entry::StartRace: return start_race(prog);
        case Entry::RaceLoop: return race_loop(prog);
        case Entry::RaceOver: return enter_race_over(prog);
    }
    return Entry::ResetRace;
}

}  // namespace

int run_program(Platform& platform, const Edition& ed) {
    Program prog(platform, ed);
    ButtonProcedures procedures(prog);
    platform.set_event_procedures(&procedures);
    int exit_code = 0;
    try {
        platform.create_form(FormId::MainForm, form_layout(ed.id, FormId::MainForm));
        program_main(prog);
        Entry entry = Entry::ResetRace;
        for (;;) entry = run_entry(prog, entry);
    } catch (const ProgramEnd& end) {
        exit_code = end.exit_code;
    }
    // However the program ended, the port is released.
    if (platform.serial().is_open()) platform.serial().close();
    platform.set_event_procedures(nullptr);
    return exit_code;
}

}  // namespace kvel
