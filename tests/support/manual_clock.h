// A clock a test moves by hand: time passes only when the test says so (or
// when the code under test sleeps, which moves it at once).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/clock_source.h"

namespace kvel::test {

class ManualClock final : public ClockSource {
public:
    explicit ManualClock(std::chrono::system_clock::time_point wall_start = {}) : wall_start_(wall_start) {}

    std::chrono::steady_clock::time_point steady_now() const override {
        return std::chrono::steady_clock::time_point(passed());
    }
    std::chrono::system_clock::time_point wall_now() const override {
        return wall_start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                 passed() + std::chrono::milliseconds(wall_shift_ms_.load()));
    }
    void sleep_for(std::chrono::milliseconds duration) const override { advance(duration); }

    // Time passes: both clocks move on.
    void advance(std::chrono::milliseconds duration) const { passed_ms_ += duration.count(); }
    // The calendar clock is set to another time; the steady one stays.
    void shift_wall(std::chrono::milliseconds by) { wall_shift_ms_ += by.count(); }

private:
    std::chrono::milliseconds passed() const { return std::chrono::milliseconds(passed_ms_.load()); }

    std::chrono::system_clock::time_point wall_start_;
    mutable std::atomic<std::int64_t> passed_ms_{0};
    std::atomic<std::int64_t> wall_shift_ms_{0};
};

}  // namespace kvel::test
