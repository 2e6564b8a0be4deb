// Where the desktop pieces read the time and let it pass: the system's own
// clocks in the program, a clock moved by hand in a test, so that no test
// waits on the wall clock. Safe to read from any thread.
#pragma once

#include <chrono>

namespace kvel {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Never goes back; intervals are measured on it.
    virtual std::chrono::steady_clock::time_point steady_now() const = 0;
    // The calendar time, for the local time of day and the date.
    virtual std::chrono::system_clock::time_point wall_now() const = 0;
    // Returns when `duration` has passed.
    virtual void sleep_for(std::chrono::milliseconds duration) const = 0;
};

// The system's clocks; it lives as long as the program.
const ClockSource& system_clock_source();

}  // namespace kvel
