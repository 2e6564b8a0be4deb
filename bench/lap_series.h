// The cost of one lap at lap 1, 1000 and 5000 of an entrant, on whatever
// platform the rig runs on. One round: a fresh race; lap 1 of every entrant
// timed; then entrant 0 on to the lap capacity, laps 991-1000 and 4991-5000
// timed (within 0.2 % of their lap count), the others taken untimed.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_report.h"
#include "lap_rig.h"

namespace kvel::bench {

struct LapSamples {
    std::vector<double> lap1, lap1000, lap5000;  // microseconds per lap
};

struct LapHooks {
    // Runs inside the timing, after each timed passing (message processing
    // on a real platform), and every `fill_stride` untimed passings.
    std::function<void()> within_lap = [] {};
    // Runs outside the timing after every passing (housekeeping).
    std::function<void()> between_laps = [] {};
    int fill_stride = 1;
};

inline void lap_round(LapRig& rig, const LapHooks& hooks, LapSamples& out) {
    rig.new_race();
    hooks.within_lap();
    hooks.between_laps();
    // Lap k of entrant e at the race clock k + e/100 s: every lap 1 s long.
    auto clock = [](int lap, int entrant) { return (lap * 100 + entrant) / 100.0; };
    auto timed = [&](int entrant, int lap, std::vector<double>& samples) {
        const auto start = Clock::now();
        rig.passing(entrant, clock(lap, entrant));
        hooks.within_lap();
        samples.push_back(micros(Clock::now() - start));
        hooks.between_laps();
    };
    for (int e = 0; e < rig.entrants(); ++e) timed(e, 1, out.lap1);
    const int last = rig.lap_capacity();
    for (int lap = 2; lap <= last; ++lap) {
        if (lap > 990 && lap <= 1000) {
            timed(0, lap, out.lap1000);
        } else if (lap > last - 10) {
            timed(0, lap, out.lap5000);
        } else {
            rig.passing(0, clock(lap, 0));
            if (lap % hooks.fill_stride == 0 || lap == 990 || lap == last - 10) hooks.within_lap();
            hooks.between_laps();
        }
    }
    if (rig.laps(0) != last || rig.laps(rig.entrants() - 1) != 1)
        throw std::runtime_error("the program did not take every passing (entrant 0 has " +
                                 std::to_string(rig.laps(0)) + " laps)");
}

// Prints the medians and the ratio with its goal; `area` names the platform.
inline void report_laps(const std::string& area, const LapSamples& s, int rounds) {
    const double l1 = median(s.lap1), l1000 = median(s.lap1000), l5000 = median(s.lap5000);
    std::printf("%s: one lap, median of %d rounds (p90 in brackets)\n", area.c_str(), rounds);
    std::printf("  lap 1      %10.2f us  (%.2f)  n=%zu\n", l1, quantile(s.lap1, 0.9), s.lap1.size());
    std::printf("  lap 1000   %10.2f us  (%.2f)  n=%zu\n", l1000, quantile(s.lap1000, 0.9), s.lap1000.size());
    std::printf("  lap 5000   %10.2f us  (%.2f)  n=%zu\n", l5000, quantile(s.lap5000, 0.9), s.lap5000.size());
    const double ratio = l1 > 0 ? l5000 / l1 : 0;
    std::printf("  ratio lap 5000 / lap 1: %.2f   (lap 1000 / lap 1: %.2f)\n", ratio, l1 > 0 ? l1000 / l1 : 0);
    goal_line(area, "lap 5000 <= 1.5 x lap 1",
              format("%.2f x (%.1f us / %.1f us)", ratio, l5000, l1), ratio <= 1.5);
}

}  // namespace kvel::bench
