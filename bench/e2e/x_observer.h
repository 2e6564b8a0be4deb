// Watches the X display from outside the program: every change of the
// CLIPBOARD selection's owner is one lap recorded (the program puts each
// accepted lap time on the clipboard), and the first repaint of the
// program's window after it is that lap shown.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct _XDisplay;  // Xlib's Display

namespace kvel::bench {

class XObserver {
public:
    using Clock = std::chrono::steady_clock;

    XObserver();  // throws std::runtime_error without a display or XFixes/Damage
    ~XObserver();
    XObserver(const XObserver&) = delete;
    XObserver& operator=(const XObserver&) = delete;

    // Follow the repaints of the shown top-level window of process `pid`;
    // forgets every lap and repaint seen so far.
    void restart(pid_t pid);
    bool wait_window(Clock::duration timeout);

    std::size_t laps() const;
    std::size_t repaints() const;
    // Waits until at least `count` laps were seen; false on timeout.
    bool wait_laps(std::size_t count, Clock::duration timeout);
    // Waits until lap `index` (from 0) was shown; false on timeout.
    bool wait_shown(std::size_t index, Clock::duration timeout);
    std::vector<Clock::time_point> recorded() const;
    std::vector<std::optional<Clock::time_point>> shown() const;

private:
    void run();
    void find_window();

    ::_XDisplay* display_ = nullptr;
    int fixes_event_base_ = 0, damage_event_base_ = 0;
    unsigned long clipboard_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    pid_t pid_ = 0;
    bool window_wanted_ = false;
    unsigned long window_ = 0, damage_ = 0;
    std::vector<Clock::time_point> recorded_;
    std::vector<std::optional<Clock::time_point>> shown_;
    std::size_t first_unshown_ = 0, repaints_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace kvel::bench
