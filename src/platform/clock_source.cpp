/*
 * Gives the program's real clocks: the two reads come straight from std::chrono, and sleep_for
 * blocks the calling thread. system_clock_source hands out one function-local static instance.
 */
#include "platform/clock_source.h"

#include <thread>

namespace kvel {

namespace {

class SystemClockSource final : public ClockSource {
public:
    std::chrono::steady_clock::time_point steady_now() const override { return std::chrono::steady_clock::now(); }
    std::chrono::system_clock::time_point wall_now() const override { return std::chrono::system_clock::now(); }
    void sleep_for(std::chrono::milliseconds duration) const override {
        // A zero or negative duration returns at once.
        if (duration.count() > 0) std::this_thread::sleep_for(duration);
    }
};

}  // namespace

const ClockSource& system_clock_source() {
    static const SystemClockSource source;
    return source;
}

}  // namespace kvel
