// A race on the simulated platform with timing-receiver settings, for the
// tests that send ID frames in a running race.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/scenario.h"

namespace kvel::test {

// Entrants Car1 to Car24 with IDs 101 to 124 (entrant 4 is 105), minimum
// lap 5 s, race time 600 s, COM3, silent.
inline SettingsBuilder receiver_settings() {
    SettingsBuilder b;
    for (int k = 0; k < 24; ++k) b.entrant(k, "Car" + std::to_string(k + 1), 101 + k);
    b.com_port(3);
    return b;
}

// The two receiver messages of a port lost and back: the loss, whose text
// begins with `lost`, then the return of `port`.
inline void expect_lost_then_back(const std::vector<sim::Record>& messages, const std::string& lost,
                                  const std::string& port) {
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].value.rfind(lost, 0), 0u) << messages[0].value;
    EXPECT_EQ(messages[1].value,
              "The timing receiver is back: " + port + " is open again and its passings are taken.");
}

// A race started with "s" 1 s after the program began; its race clock counts
// from that instant. Without `start` the program stays in READY, and times
// count from the same instant.
struct LinkRace {
    explicit LinkRace(const SettingsBuilder& settings, bool start = true) : s(EditionId::E131_24c) {
        s.write_settings(settings.text());
        origin = s.ms(1.0);
        if (start) s.sim.key_at(origin, "s");
    }
    // Input taken by the loop pass that begins at race clock `clock`: a pass
    // reads the clock first and its input at the next processing point, 1 ms
    // later.
    std::int64_t at_clock(double clock) const { return origin + std::llround(clock * 1000) + 1; }
    void frame_at_clock(double clock, std::string bytes) { s.sim.serial_at(at_clock(clock), std::move(bytes)); }
    void key_at_clock(double clock, std::string keys) { s.sim.key_at(at_clock(clock), std::move(keys)); }
    int run_until_clock(double clock) {
        s.sim.close_main_at(origin + std::llround(clock * 1000));
        return s.run();
    }
    // The last text of a main-window control (the window is gone once the
    // program ended, so it is read from the records).
    std::string last_text(const std::string& control) const { return s.sim.recorded_text("MAINFORM." + control); }
    // The lap list box of an entrant, newest lap first.
    std::string laps(int entrant) const { return last_text("EDIT" + std::to_string(entrant + 1)); }
    // The longest time between two changes of the printed race clock.
    std::int64_t longest_clock_gap() const {
        std::int64_t longest = 0;
        const auto prints = s.sim.find("print", "10,2");
        for (std::size_t i = 1; i < prints.size(); ++i)
            longest = std::max(longest, prints[i].ms - prints[i - 1].ms);
        return longest;
    }
    // The same from the virtual time `from` to `to`, counting the stretches
    // from `from` to the first print and from the last print to `to`.
    std::int64_t longest_clock_gap(std::int64_t from, std::int64_t to) const {
        std::int64_t longest = 0, last = from;
        for (const sim::Record& print : s.sim.find("print", "10,2")) {
            if (print.ms < from || print.ms > to) continue;
            longest = std::max(longest, print.ms - last);
            last = print.ms;
        }
        return std::max(longest, to - last);
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const sim::Record& r : s.sim.find("text", "MAINFORM.BUTTON27")) out.push_back(r.value);
        return out;
    }

    Scenario s;
    std::int64_t origin = 0;
};

}  // namespace kvel::test
