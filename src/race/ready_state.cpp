// READY: the reset entry, the re-entry after Name/ID, and the ready loop.
#include "link/serial_link.h"
#include "program/program.h"
#include "program/race_time_label.h"
#include "race/entries.h"
#include "race/signals.h"
#include "settings/dialogs.h"
#include "settings/exit_sequence.h"

namespace kvel {

namespace {

// Holds the READY state. reset_race rebuilds the race columns for the edition's entrant count and
// lap capacity, zeroes max_lap and draws the clock at zero. ready_reentry then waits for input.
// Name/ID returns ReadyReentry, so save and reset are disabled again. Start and Countdown both
// record start_time_text, switch to running buttons and go on to StartRace; Countdown first sends
// SIGNAL_COUNTDOWN when a port is set.
constexpr std::string_view kZeroClockLine = " Time :   00:00:00'00";

void draw_ready_screen(Program& prog) {
    Platform& p = prog.p;
    p.clear_drawing();
    show_race_time(prog);
    p.draw_box(56, 32, 180, 53, 15);
    p.draw_line(55, 32, 182, 32, 0);
    p.draw_line(56, 32, 56, 53, 0);
    p.print_at(0, 2, kZeroClockLine);
}

}  // namespace

Entry reset_race(Program& prog) {
    prog.ent.create_race_columns(prog.ed.entrant_count, prog.ed.lap_capacity);
    prog.max_lap = 0;
    prog.p.set_text(prog.ctl.count, kCaptionCountStart);
    prog.p.set_enabled(prog.ctl.help, true);
    draw_ready_screen(prog);
    return Entry::ReadyReentry;
}

Entry ready_reentry(Program& prog) {
    Platform& p = prog.p;
    p.set_enabled(prog.ctl.save, false);
    p.set_enabled(prog.ctl.reset, false);

    for (;;) {
        polling_pass(prog, std::nullopt);  // READY changes only on input
        const Text& code = prog.command_code;
        if (code_is(code, {"i", "I"})) run_about_dialog(prog);
        if (code_is(code, {"n", "N"})) {
            run_name_id_dialog(prog);
            return Entry::ReadyReentry;
        }
        if (code_is(code, {"t", "T"})) {
            prog.link.prev_com_port = prog.opt.com_port;
            run_setup_dialog(prog);
            reopen_serial_port(prog);
        }
        if (code_is(code, {"s", "S", "+"})) {
            // start_time_text is what the results block writes on its Time line. After a countdown
            // it is read again, so it holds the second the race began.
            prog.clock.start_time_text = p.time_of_day_text();
            set_running_buttons(prog);
            return Entry::StartRace;
        }
        if (code_is(code, {"c", "C", "."})) {
            if (prog.opt.com_port >= 1) send_signal(prog, SIGNAL_COUNTDOWN);
            run_countdown(prog);
            prog.clock.start_time_text = p.time_of_day_text();
            set_running_buttons(prog);
            return Entry::StartRace;
        }
        if (code_is(code, {"h", "H"})) run_help_dialog(prog);
        if (code_is(code, {"e", "E"})) confirm_exit(prog);
    }
}

}  // namespace kvel
