// Whole races on the simulated platform: main-window control names by role
// for both versions, and a scenario whose script is written in race-clock
// seconds.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace kvel::test {


// Milliseconds since midnight.
constexpr std::int64_t of_day(int h, int m, int s, int ms = 0) {
    return ((static_cast<std::int64_t>(h) * 60 + m) * 60 + s) * 1000 + ms;
}

// The first countdown of every run holds this long (the unseeded generator's
// first draw); the second countdown of a run holds the second.
inline constexpr std::int64_t kFirstHoldMs = 1090;
inline constexpr std::int64_t kSecondHoldMs = 330;

// Main-window controls by role: version 1.31b numbers its controls one way,
// version 1.21b another.
struct RaceControls {
    explicit RaceControls(const Edition& ed) : v131(ed.is_131()) {}
    bool v131;

    static std::string button(int n) { return "BUTTON" + std::to_string(n); }
    static std::string edit(int n) { return "EDIT" + std::to_string(n); }

    std::string save() const { return button(v131 ? 26 : 1); }
    std::string start() const { return button(v131 ? 27 : 19); }
    std::string count() const { return button(v131 ? 28 : 18); }
    std::string reset() const { return button(v131 ? 29 : 17); }
    // Reset, Name/ID, Setup, Exit, Info, Help.
    std::vector<std::string> rest_of_bar() const {
        if (v131) return {button(29), button(30), button(31), button(32), button(33), button(34)};
        return {button(17), button(2), button(23), button(5), button(6), button(3)};
    }
    std::string lap_button(int e) const { return button(v131 ? e + 1 : (e < 10 ? 7 + e : 16 + e)); }
    std::string clear_button(int e) const { return button(51 + e); }
    std::string lap_list(int e) const { return edit(v131 ? e + 1 : (e < 10 ? 44 + e : 55 + e)); }
    std::string split(int e) const { return edit(v131 ? e + 26 : (e < 10 ? 14 + e : 57 + e)); }
    std::string best(int e) const { return edit(v131 ? e + 51 : (e < 10 ? 24 + e : 59 + e)); }
    std::string position(int e) const { return edit(v131 ? e + 76 : (e < 10 ? 54 + e : 61 + e)); }
};

// A scenario whose race starts at a known instant `race_start` (a reading on
// the 10 ms grid). With the virtual clock stepping `step` ms per pass from a
// start on the grid, the race loop's passes see the race clock at every
// multiple of the step; a key scripted by `key(c, ...)` is read by the pass
// whose race clock is exactly c.
struct RaceScenario : Scenario {
    explicit RaceScenario(EditionId id, std::int64_t step = 10) : Scenario(id), names(edition) {
        sim.step_ms = step;
    }
    RaceControls names;
    std::int64_t race_start = 0;

    std::int64_t at_clock_ms(double clock) const {
        return race_start + std::llround(clock * 1000.0) + sim.step_ms;
    }
    void key(double clock, std::string keys) { sim.key_at(at_clock_ms(clock), std::move(keys)); }
    void click(double clock, const std::string& control) {
        sim.click_at(at_clock_ms(clock), FormId::MainForm, control);
    }
    // Runs in the pass whose race clock is `clock`, after the clock was
    // printed and before that pass's dispatch.
    void at(double clock, std::function<void(sim::SimPlatform&)> action) {
        sim.at(at_clock_ms(clock), std::move(action));
    }

    // Runs the program until the virtual clock passes `ms`, where the
    // deadline stops it with the window still there to look at; true when it
    // ran that long.
    bool run_until(std::int64_t ms) {
        sim.deadline_ms = ms;
        return run() == -1 && !sim.find("deadline").empty();
    }

    std::string text(const std::string& control) const { return sim.text(FormId::MainForm, control); }
    bool enabled(const std::string& control) const { return sim.enabled(FormId::MainForm, control); }
};

// The clock line of the ready screen with `clock` in place of the zeros.
inline std::string clock_line(const std::string& clock) { return " Time :   " + clock; }

// Settings with entrants "Car01".. and IDs 101.. in every row.
inline SettingsBuilder named_entrants() {
    SettingsBuilder b;
    for (int k = 0; k < 24; ++k) {
        const int n = k + 1;
        b.entrant(k, "Car" + std::to_string(n / 10) + std::to_string(n % 10), 101 + k);
    }
    return b;
}

}  // namespace kvel::test
