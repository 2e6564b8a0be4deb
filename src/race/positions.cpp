#include "race/positions.h"

#include "program/program.h"

namespace kvel {

void compute_positions(Program& prog) {
    EntrantTable& t = prog.ent;
    const int n = prog.ed.entrant_count;
    auto last_lap_clock = [&](int e) { return t.lap_clock[e][nearest_whole(t.laps[e])]; };
    for (int e = 0; e < n; ++e) t.position[e] = 0;
    for (int e = 0; e < n; ++e) {
        for (int j = 0; j < n; ++j) {
            if (t.laps[e] < t.laps[j] || (t.laps[e] == t.laps[j] && last_lap_clock(e) > last_lap_clock(j)))
                t.position[e] += 1;
        }
    }
    // Every position box of the form; columns beyond the entrants (the
    // 8-entrant edition's hidden two) show position 1.
    for (std::size_t e = 0; e < prog.ctl.position.size(); ++e) {
        const long double pos = e < static_cast<std::size_t>(n) ? t.position[e] : 0.0f;
        prog.p.set_text(prog.ctl.position[e], computed_number_text(pos + 1));
    }
    prog.p.set_text_colour(0);
}

}  // namespace kvel
