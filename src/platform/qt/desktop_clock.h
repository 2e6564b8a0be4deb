// The desktop clock: the local time of day in milliseconds at start, run on
// by a steady count so that it never jumps back (midnight, clock changes).
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock_source.h"

namespace kvel {

class DesktopClock {
public:
    explicit DesktopClock(const ClockSource& clock = system_clock_source());
    std::int64_t now_ms() const;
    std::string time_of_day_text() const;  // hh:mm:ss, local
    // The now_ms moment at which time_of_day_text next changes: the next
    // whole second of the calendar clock.
    std::int64_t time_of_day_change_ms() const;
    std::string date_text() const;         // yy/mm/dd, local
    void sleep_ms(int ms) const;

private:
    const ClockSource& clock_;
    std::chrono::steady_clock::time_point start_;
    std::int64_t start_ms_of_day_;
};

}  // namespace kvel
