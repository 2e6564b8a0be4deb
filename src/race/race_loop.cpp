// RUNNING and CLOSING: one loop, told apart by the start button's caption.
#include <optional>

#include "program/program.h"
#include "program/sound_cues.h"
#include "race/entries.h"
#include "race/lap_capture.h"
#include "race/positions.h"
#include "race/race_clock.h"
#include "race/signals.h"
#include "results/announcement.h"

namespace kvel {

namespace {

// Takes the time-up in the first 0.2 s after race_time, releases its mark
// 3 s later, and beeps through the first second.
void apply_race_time_limit(Program& prog) {
    const long double clock = prog.clock.race_clock;
    const long double race_time = prog.opt.race_time;
    if (clock < race_time) return;
    Platform& p = prog.p;
    if (clock - static_cast<long double>(TIME_UP_WINDOW_S) < race_time &&
        prog.signal.time_up_state == SIGNAL_IDLE) {
        prog.signal.time_up_state = SIGNAL_MARKED;
        p.set_text_colour(1);
        if (prog.opt.com_port >= 1) send_signal(prog, SIGNAL_MARK);
        p.set_text(prog.ctl.start, kCaptionEnd);
        cue_time_up_wave(prog);
    }
    if (prog.opt.com_port >= 1 && clock - static_cast<long double>(RELEASE_DELAY_S) > race_time &&
        prog.signal.time_up_state == SIGNAL_MARKED) {
        prog.signal.time_up_state = SIGNAL_RELEASED;
        send_signal(prog, SIGNAL_RELEASE);
    }
    if (clock - static_cast<long double>(TIME_UP_BEEP_S) < race_time) cue_time_up_beep(prog);
}

// A clock line made once for each race clock it shows: passes within one
// hundredth print the same line.
class ClockLine {
public:
    // True when `clock` is not the one shown last; its texts and line are
    // then made anew.
    bool show(float clock) {
        if (clock == shown_) return false;
        shown_ = clock;
        texts_ = clock_texts(clock);
        line_ = format_using("@:@:@'@", {texts_.hh, texts_.mm, texts_.ss, texts_.cc});
        return true;
    }
    const ClockTexts& texts() const { return texts_; }
    const Text& line() const { return line_; }

private:
    std::optional<float> shown_;
    ClockTexts texts_;
    Text line_;
};

// Whether this pass's clock is more than RELEASE_DELAY_S past the Stop.
bool stop_release_due(const Program& prog) {
    return prog.opt.com_port >= 1 &&
           static_cast<long double>(prog.clock.race_clock) - static_cast<long double>(RELEASE_DELAY_S) >
               static_cast<long double>(prog.signal.stop_clock) &&
           prog.signal.stop_state == SIGNAL_MARKED;
}

void release_stop_mark(Program& prog) {
    if (!stop_release_due(prog)) return;
    prog.signal.stop_state = SIGNAL_RELEASED;
    send_signal(prog, SIGNAL_RELEASE);
}

void clear_entrant(Program& prog, int n) {
    Platform& p = prog.p;
    p.set_text(prog.ctl.lap_list[n], "");
    p.set_text(prog.ctl.split[n], "");
    p.set_text(prog.ctl.best[n], "");
    p.set_text(prog.ctl.position[n], "");
    prog.ent.lap_list_text[n].clear();
    prog.ent.best_lap[n] = 0;
    prog.ent.laps[n] = 0;
    prog.ent.finished[n] = 0;
    prog.command_code.clear();
}

bool is_entrant_code(const Program& prog, const Text& code) {
    const int n = prog.ed.entrant_count;
    const std::string_view last_digit = n == 8 ? "7" : "9";
    if (compare_text(code, "0") >= 0 && compare_text(code, last_digit) <= 0) return true;
    return prog.ed.slash_star_entrants() && (code == "/" || code == "*");
}

// Stop (RUNNING to CLOSING).
void stop_race(Program& prog) {
    prog.p.set_text(prog.ctl.start, kCaptionEnd);
    if (prog.opt.com_port >= 1) {
        prog.signal.stop_state = SIGNAL_MARKED;
        prog.signal.stop_clock = prog.clock.race_clock;
        send_signal(prog, SIGNAL_MARK);
    }
    cue_stop(prog);
}

}  // namespace

Entry race_loop(Program& prog) {
    Platform& p = prog.p;
    // The pass's clock line, and the one shown while a frame holds a pass:
    // the clock runs on and is drawn at every step, while the pass keeps
    // its own clock and texts.
    ClockLine pass_line, held_line;
    const FrameHoldTick hold_tick = [&prog, &held_line] {
        const std::int64_t now = prog.p.now_ms();
        held_line.show(race_clock_at(now, prog.clock.race_start_ms));
        prog.p.print_at(10, 2, held_line.line());
        return std::optional<std::int64_t>(next_clock_step_ms(now, prog.clock.race_start_ms));
    };
    for (;;) {
        const std::int64_t now = p.now_ms();
        prog.clock.race_clock = race_clock_at(now, prog.clock.race_start_ms);
        if (pass_line.show(prog.clock.race_clock)) {
            const ClockTexts& t = pass_line.texts();
            prog.clock.clock_hh = t.hh;
            prog.clock.clock_mm = t.mm;
            prog.clock.clock_ss = t.ss;
            prog.clock.clock_cc = t.cc;
        }
        apply_race_time_limit(prog);
        p.print_at(10, 2, pass_line.line());
        // Without input the loop has work again at the clock's next step:
        // everything it does on its own (the clock shown, the time-up, the
        // releases, the time-up beeps) follows the race clock, which changes
        // only there. The Stop's release comes after the polling pass, so a
        // pass whose clock makes it due does not sleep before it. A pass
        // never sleeps past a step, so the clock of a pass is still the
        // clock of the moment its input came.
        const std::int64_t due = stop_release_due(prog) ? now : next_clock_step_ms(now, prog.clock.race_start_ms);
        polling_pass(prog, due, hold_tick);
        release_stop_mark(prog);

        Text& code = prog.command_code;
        if (code.empty()) continue;
        if (prog.ed.clear_buttons) {
            const long double value = text_to_number(code);
            if (value >= CLEAR_CODE_BASE && value <= CLEAR_CODE_BASE + prog.ed.entrant_count - 1)
                clear_entrant(prog, nearest_whole(value - CLEAR_CODE_BASE));
        }
        if (is_entrant_code(prog, code)) {
            capture_lap(prog);
            cue_lap(prog);
        }
        if (code_is(code, {"c", "C", "."})) {
            compute_positions(prog);
            build_announcement(prog);
        } else if (code_is(code, {"s", "S", "+"})) {
            const Text caption = p.get_text(prog.ctl.start);
            if (caption == kCaptionStop) {
                stop_race(prog);
            } else if (caption == kCaptionEnd) {
                compute_positions(prog);
                return Entry::RaceOver;
            }
        }
    }
}

}  // namespace kvel
