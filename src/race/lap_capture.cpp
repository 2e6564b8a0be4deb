#include "race/lap_capture.h"

#include "program/program.h"

namespace kvel {

namespace {

// Whole hundredths, halves upward.
long double to_hundredths(long double seconds) { return floor_number(seconds * 100 + 0.5L); }

// A lap as the minimum lap time would hold it had it been typed as shown:
// its whole hundredths, stored single precision. A minimum that lies between
// two hundredths thus counts as the next hundredth up, and one that a float
// cannot tell from a hundredth counts as that hundredth.
float as_minimum(long double lap_time) { return to_stored(to_hundredths(lap_time) / 100); }

Text digits_without_sign(long double value) { return computed_number_text(value).substr(1); }

// "1234" -> "12.34": a point before the last two characters.
Text with_point(const Text& t) { return t.substr(0, t.size() - 2) + "." + t.substr(t.size() - 2); }

}  // namespace

Text lap_time_text(long double lap_time) {
    Text digits = digits_without_sign(to_hundredths(lap_time));
    if (digits.size() < 4) digits = Text(4 - digits.size(), '0') + digits;
    return with_point(digits);
}

Text lap_number_text(float laps) {
    const Text t = number_text(laps).substr(1);
    return laps < 10 ? "0" + t : t;
}

Text hundredths_text(long double seconds) {
    Text t = computed_number_text(to_hundredths(seconds));  // " 1402"
    if (t.size() == 2) t = t.substr(0, 1) + "0" + t.substr(1);  // one digit: " 05"
    return with_point(t);
}

Text lap_clipboard_text(long double lap_time) {
    Text t = lap_time_text(lap_time);
    if (t[0] == '0') t[0] = ' ';
    return t;
}

void capture_lap(Program& prog) {
    Text& code = prog.command_code;
    if (prog.ed.slash_star_entrants()) {
        if (code == "/") code = "10";
        if (code == "*") code = "11";
    }
    const int e = nearest_whole(text_to_number(code));
    if (e < 0 || e >= prog.ed.entrant_count) return;
    EntrantTable& t = prog.ent;
    if (t.finished[e] == 1) return;

    const int laps = nearest_whole(t.laps[e]);
    const float clock = prog.clock.race_clock;
    // The lap table holds LAP_CAPACITY laps; a passing beyond it is ignored
    // like a rejected one.
    if (laps >= prog.ed.lap_capacity) return;
    const long double lap_time =
        static_cast<long double>(clock) - static_cast<long double>(t.lap_clock[e][laps]);
    // The lap counts as the hundredths it is shown and written in (the
    // difference of two float clocks can fall just short of a lap shown as
    // the minimum) and is held against the minimum as the minimum itself is
    // held: a lap shown as 2.00 is taken against a minimum of 2 but not of
    // 2.004.
    if (as_minimum(lap_time) < prog.opt.low_limit) return;

    t.laps[e] = to_stored(static_cast<long double>(t.laps[e]) + 1);
    t.lap_clock[e][laps + 1] = clock;
    if (t.laps[e] > prog.max_lap) prog.max_lap = t.laps[e];
    if (t.laps[e] == 1) t.best_lap[e] = clock;
    if (lap_time < static_cast<long double>(t.best_lap[e])) t.best_lap[e] = to_stored(lap_time);

    // The new lines go on top of the list and of its box; the older lines
    // stay where they are.
    Text new_lines = lap_number_text(t.laps[e]) + ": " + lap_time_text(lap_time) + "\r\n";
    if (prog.p.get_text(prog.ctl.start) == kCaptionEnd) {
        t.finished[e] = 1;
        new_lines.insert(0, "Goal\r\n");
    }
    t.lap_list_text[e].prepend(new_lines);
    prog.p.prepend_text(prog.ctl.lap_list[e], new_lines);
    prog.p.set_text(prog.ctl.split[e], hundredths_text(clock));
    prog.p.set_text(prog.ctl.best[e], hundredths_text(t.best_lap[e]));
    if (prog.opt.say_lap_time == 1) {
        prog.announce_text = lap_clipboard_text(lap_time);
        prog.p.set_clipboard(prog.announce_text);
    }
}

}  // namespace kvel
