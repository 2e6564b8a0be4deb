#include "results/results_block.h"

#include <algorithm>
#include <cstddef>

#include "program/program.h"
#include "shared/number_text.h"

namespace kvel {

namespace {

constexpr std::string_view kLapClockMask = "######.##";

float lap_clock_at(const Program& prog, int e, int j) {
    const auto& rows = prog.ent.lap_clock;
    if (e >= static_cast<int>(rows.size()) || j >= static_cast<int>(rows[e].size())) return 0;
    return rows[e][j];
}

float column_value(const std::vector<float>& column, int e) {
    return e < static_cast<int>(column.size()) ? column[e] : 0.0f;
}

// "Label," then one cell and "," per entrant, then CR LF.
template <typename Cell>
void entrant_line(ItemWriter& w, std::string_view label, int entrants, Cell cell) {
    w.text(label).text(",");
    for (int e = 0; e < entrants; ++e) {
        cell(e);
        w.text(",");
    }
    w.end_line();
}

}  // namespace

ResultsBlock results_block(const Program& prog, std::string_view date) {
    const int n = prog.ed.entrant_count;
    const auto& ent = prog.ent;
    ItemWriter w;
    // Room for the lap rows at once: a cell is a 9-byte field and a comma.
    w.reserve(1024 + static_cast<std::size_t>(std::max(prog.max_lap, 1.0f)) * (16 + 10 * static_cast<std::size_t>(n)));

    w.text("Date,").text(date).end_line();
    w.text("Time,").text(prog.clock.start_time_text).end_line();
    if (prog.opt.race_time == kUnlimitedRaceTime) w.text("Race(sec),---").end_line();
    else w.text("Race(sec),").number(prog.opt.race_time).end_line();

    entrant_line(w, "Name", n, [&](int e) { w.text(ent.entrant_name[e]); });
    entrant_line(w, "ID", n, [&](int e) { w.number(ent.entrant_id[e]); });
    entrant_line(w, "Lanking", n,
                 [&](int e) { w.computed(static_cast<long double>(column_value(ent.position, e)) + 1); });

    // With clear buttons a clear zeroes laps but leaves lap_clock and
    // max_lap, so the rows and cells follow the lap counts as they stand.
    // Without them the running max_lap and the lap clocks themselves decide.
    const bool by_lap_count = prog.ed.clear_buttons;
    float max_lap = by_lap_count ? 0.0f : prog.max_lap;
    entrant_line(w, "Lap", n, [&](int e) {
        const float laps = column_value(ent.laps, e);
        w.number(laps);
        if (by_lap_count && laps > max_lap) max_lap = laps;
    });

    // The first row is written before the limit is looked at: a race
    // without laps still has the row for lap 1.
    const long double row_limit = max_lap;
    for (int j = 1;; ++j) {
        w.number(static_cast<float>(j)).text(",");
        for (int e = 0; e < n; ++e) {
            const float clock = lap_clock_at(prog, e, j);
            const bool empty = by_lap_count ? j > column_value(ent.laps, e) : clock == 0;
            if (!empty) w.field(format_using(kLapClockMask, clock));
            w.text(",");
        }
        w.end_line();
        if (j + 1 > row_limit) break;
    }
    return {w.take(), max_lap};
}

}  // namespace kvel
