// RACE_OVER: the finished race stays on the window; save, announce, resume
// or reset.
#include "link/serial_link.h"
#include "program/program.h"
#include "race/entries.h"
#include "race/positions.h"
#include "race/signals.h"
#include "results/announcement.h"
#include "results/results_file.h"
#include "settings/dialogs.h"
#include "settings/exit_sequence.h"

namespace kvel {

namespace {

// Keeps the finished race on the window until the operator moves on. On entry it enables Save and
// the bar buttons, sets the start caption back to Start, and releases a Stop mark still held. Then
// it waits for input. Reset drops the race columns, sets all three signal states to idle, empties
// the entrant boxes and returns ResetRace. Start clears the finished flags, restores the running
// buttons and returns to RaceLoop. Every other code acts and stays in the loop.
void empty_entrant_boxes(Program& prog) {
    Platform& p = prog.p;
    const MainControls& c = prog.ctl;
    const std::size_t columns = c.lap_list.size();
    // This branch indexes split, best and position by the lap_list count, so each of those lists
    // must hold at least as many boxes.
    if (prog.ed.is_131()) {
        for (std::size_t e = 0; e < columns; ++e) {
            p.set_text(c.lap_list[e], "");
            p.set_text(c.split[e], "");
            p.set_text(c.best[e], "");
            p.set_text(c.position[e], "");
        }
    } else {
        // Grouped by kind, over every column of the form.
        for (const auto* boxes : {&c.lap_list, &c.split, &c.best, &c.position})
            for (const ControlRef& box : *boxes) p.set_text(box, "");
    }
}

Entry reset_from_race_over(Program& prog) {
    prog.ent.create_race_columns(0, 0);
    prog.signal.time_up_state = SIGNAL_IDLE;
    prog.signal.stop_state = SIGNAL_IDLE;
    prog.signal.start_signal_state = SIGNAL_IDLE;
    empty_entrant_boxes(prog);
    return Entry::ResetRace;
}

Entry resume_race(Program& prog) {
    // Only the finished flags are cleared; laps, best laps and lap clocks carry on into the
    // resumed race.
    for (int e = 0; e < prog.ed.entrant_count; ++e) prog.ent.finished[e] = 0;
    prog.p.set_text_colour(0);
    set_running_buttons(prog);
    return Entry::RaceLoop;
}

}  // namespace

Entry enter_race_over(Program& prog) {
    Platform& p = prog.p;
    const MainControls& c = prog.ctl;
    p.set_enabled(c.save, true);
    p.set_text(c.start, kCaptionStart);
    for (const ControlRef& b : {c.reset, c.name_id, c.setup, c.exit, c.info, c.help})
        p.set_enabled(b, true);
    // race_loop releases the Stop mark only once RELEASE_DELAY_S has passed, so a race ended
    // sooner still has it marked here.
    if (prog.opt.com_port >= 1 && prog.signal.stop_state == SIGNAL_MARKED) {
        prog.signal.stop_state = SIGNAL_RELEASED;
        send_signal(prog, SIGNAL_RELEASE);
    }

    for (;;) {
        polling_pass(prog, std::nullopt);  // RACE_OVER changes only on input
        Text& code = prog.command_code;
        if (code_is(code, {"r", "R", "-"})) return reset_from_race_over(prog);
        if (code_is(code, {"s", "S", "+"})) return resume_race(prog);
        if (code_is(code, {"a", "A"})) export_results_csv(prog);
        if (code_is(code, {"n", "N"})) {
            run_name_id_dialog(prog);
            // The dialog frame leaves its own last code in command_code; clearing it keeps the
            // tests below from acting on that code.
            code.clear();
        }
        if (code_is(code, {"t", "T"})) {
            prog.link.prev_com_port = prog.opt.com_port;
            run_setup_dialog(prog);
            reopen_serial_port(prog);
        }
        if (code_is(code, {"c", "C", "."})) {
            compute_positions(prog);
            build_announcement(prog);
        }
        if (code_is(code, {"e", "E"})) confirm_exit(prog);
        if (code_is(code, {"i", "I"})) run_about_dialog(prog);
        if (code_is(code, {"h", "H"})) run_help_dialog(prog);
    }
}

}  // namespace kvel
