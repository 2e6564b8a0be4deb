// The desktop clock: the local time of day in milliseconds at start, run on
// by a steady count so that it never jumps back (midnight, clock changes).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace kvel {

class DesktopClock {
public:
    DesktopClock();
    std::int64_t now_ms() const;
    static std::string time_of_day_text();  // hh:mm:ss, local
    static std::string date_text();         // yy/mm/dd, local
    static void sleep_ms(int ms);

private:
    std::chrono::steady_clock::time_point start_;
    std::int64_t start_ms_of_day_;
};

}  // namespace kvel
