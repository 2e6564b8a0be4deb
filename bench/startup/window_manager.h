// A window manager (openbox) on the benchmark's display, started and killed
// by the benchmark, and what the root window says about it.
#pragma once

#include <memory>
#include <string>

#include "../e2e/child_process.h"
#include "support/temp_folder.h"

struct _XDisplay;  // Xlib's Display

namespace kvel::bench {

class WindowManager {
public:
    // Starts `program` and waits until it has taken the display; throws
    // when it does not within ten seconds.
    explicit WindowManager(const std::string& program);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Kills it at once, as a crash would: what it set on the root window
    // stays there.
    void kill();

    // A window manager runs: the root window's _NET_SUPPORTING_WM_CHECK
    // names a window that names itself the same way.
    bool alive() const;
    // The root window still lists what a window manager supports.
    bool announced() const;

private:
    ::_XDisplay* display_ = nullptr;
    test::TempFolder folder_;
    std::unique_ptr<ChildProcess> process_;
};

// The full path of a program on PATH; empty when there is none.
std::string find_on_path(const std::string& name);

}  // namespace kvel::bench
