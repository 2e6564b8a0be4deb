// Times a program's start from outside, on the X display: from just before
// the process is started to the moment its first window is created, mapped
// and first painted (the first damage to its contents that the X server
// reports).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../e2e/child_process.h"

struct _XDisplay;  // Xlib's Display

namespace kvel::bench {

struct StartTimes {
    // Milliseconds after the start; -1 for what did not happen in time.
    double created_ms = -1, mapped_ms = -1, painted_ms = -1;
    bool painted() const { return painted_ms >= 0; }
};

class StartProbe {
public:
    StartProbe();  // throws std::runtime_error without a display or Damage
    ~StartProbe();
    StartProbe(const StartProbe&) = delete;
    StartProbe& operator=(const StartProbe&) = delete;

    // Starts the program in `dir` and waits for the first paint of a window
    // of its process (its _NET_WM_PID), at most `limit`; the program is
    // stopped before this returns.
    StartTimes time_start(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                          const ChildProcess::Env& env, std::chrono::milliseconds limit);

private:
    ::_XDisplay* display_ = nullptr;
    int damage_event_base_ = 0;
    unsigned long pid_atom_ = 0;
};

}  // namespace kvel::bench
