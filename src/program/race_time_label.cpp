/*
 * Clamps race_time in place, so 0 becomes kUnlimitedRaceTime and shows the dash text. Other values
 * show in minutes, 90 s as 1.5, with a trailing blank in 1.31b.
 */
#include "program/race_time_label.h"

#include "program/program.h"

namespace kvel {

void show_race_time(Program& prog) {
    float& race_time = prog.opt.race_time;
    if (race_time < 1 || race_time > kUnlimitedRaceTime) race_time = kUnlimitedRaceTime;
    const bool v131 = prog.ed.is_131();
    Text label;
    if (race_time >= kUnlimitedRaceTime) {
        label = v131 ? " -- " : " --";
    } else {
        label = computed_number_text(static_cast<long double>(race_time) / 60);
        if (v131) label += ' ';
    }
    prog.p.set_text(prog.ctl.race_time_label, label);
}

}  // namespace kvel
