// COUNTDOWN and the race start.
#include "program/program.h"
#include "program/sound_cues.h"
#include "race/entries.h"
#include "race/race_clock.h"
#include "race/signals.h"

namespace kvel {

// Runs the countdown, the race start and the switch to running buttons. run_countdown counts
// changes of the time-of-day seconds text and cues each tick after the fourth. At COUNTDOWN_TICKS
// it holds for a random delay and returns. start_race puts race_start_ms on the time grid, marks
// the start signal when a port is set and cues the start. It then waits until just past
// START_RELEASE_MS to release the mark.
void run_countdown(Program& prog) {
    Platform& p = prog.p;
    p.set_enabled(prog.ctl.count, false);
    p.set_text(prog.ctl.count, kCaptionPositionVoice);
    prog.clock.start_time_text = p.time_of_day_text();
    prog.clock.countdown_tick = 0;
    // Worked example: a draw of 0.5 gives 0.5 × 130 + 20 = 85 hundredths, which hold_units turns
    // into 85 pauses of 10 ms.
    prog.clock.start_delay = start_delay_from(p.random());
    for (;;) {
        // Wait for the next change of the seconds; only messages are processed.
        while (p.time_of_day_text() == prog.clock.start_time_text)
            p.process_messages({.at_ms = p.time_of_day_change_ms()});
        // The first seconds change after the press counts as tick 1, so the first tick can come in
        // under a second.
        prog.clock.countdown_tick += 1;
        prog.clock.start_time_text = p.time_of_day_text();
        if (prog.clock.countdown_tick == COUNTDOWN_TICKS) {
            p.pause_10ms(hold_units(prog.clock.start_delay));
            return;
        }
        if (prog.clock.countdown_tick > 4) cue_countdown_tick(prog, static_cast<int>(prog.clock.countdown_tick));
    }
}

void set_running_buttons(Program& prog) {
    Platform& p = prog.p;
    const MainControls& c = prog.ctl;
    if (prog.ed.is_131()) {
        p.set_enabled(c.save, false);
        p.set_text(c.start, kCaptionStop);
        p.set_enabled(c.count, true);
        p.set_text(c.count, kCaptionPositionVoice);
        for (const ControlRef& b : {c.reset, c.name_id, c.setup, c.exit, c.info, c.help})
            p.set_enabled(b, false);
    } else {
        for (const ControlRef& b : c.bar_without_start_count()) p.set_enabled(b, false);
        p.set_enabled(c.count, true);
        p.set_text(c.count, kCaptionPositionVoice);
        p.set_text(c.start, kCaptionStop);
    }
}

Entry start_race(Program& prog) {
    Platform& p = prog.p;
    prog.clock.race_start_ms = on_time_grid(p.now_ms());
    if (prog.opt.com_port >= 1) {
        prog.signal.start_signal_state = SIGNAL_MARKED;
        send_signal(prog, SIGNAL_MARK);
    }
    cue_start(prog);
    if (prog.opt.com_port >= 1 && prog.signal.start_signal_state == SIGNAL_MARKED) {
        const std::int64_t release_ms = prog.clock.race_start_ms + START_RELEASE_MS + 1;  // strictly after
        while (p.now_ms() < release_ms) p.process_messages({.at_ms = release_ms});
        prog.signal.start_signal_state = SIGNAL_RELEASED;
        send_signal(prog, SIGNAL_RELEASE);
    }
    return Entry::RaceLoop;
}

}  // namespace kvel
