/*
 * Starts a window manager as a child process and reads the root window's properties to tell
 * whether one runs. The constructor polls alive() every 20 ms for up to ten seconds and fails
 * early, with the child's log, if it exits. kill() sends SIGKILL so what the manager set on the
 * root window stays behind, which announced() then checks.
 */
#include "window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "../e2e/x_display.h"

namespace kvel::bench {

std::string find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        // The first folder in PATH order where the name is executable for this process wins; an
        // unset PATH gives an empty result.
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

WindowManager::WindowManager(const std::string& program) {
    display_ = open_x_display();
    // The manager runs in a temporary folder of its own, with no extra environment.
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{program, "--sm-disable"}, folder_.path(),
                                              ChildProcess::Env{});
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!alive()) {
        if (std::chrono::steady_clock::now() > give_up || !process_->running())
            throw std::runtime_error(program + " did not take the display:\n" + process_->log());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

WindowManager::~WindowManager() {
    process_.reset();
    XCloseDisplay(display_);
}

void WindowManager::kill() {
    // A manager that has already exited needs nothing more.
    if (!process_->running()) return;
    ::kill(process_->pid(), SIGKILL);
    while (process_->running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool WindowManager::alive() const {
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    const unsigned long named = window_value(display_, DefaultRootWindow(display_), check, XA_WINDOW);
    // The root's property alone can outlive the manager; requiring the named window to name itself
    // makes this false once that window is destroyed with its client.
    return named != 0 && window_value(display_, named, check, XA_WINDOW) == named;
}

bool WindowManager::announced() const {
    const Atom supported = XInternAtom(display_, "_NET_SUPPORTED", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Only the first item is read: one listed atom shows that the list is still there.
    const bool listed = XGetWindowProperty(display_, DefaultRootWindow(display_), supported, 0, 1, False,
                                           XA_ATOM, &type, &format, &items, &after, &data) == Success &&
                        items > 0;
    if (data != nullptr) XFree(data);
    return listed;
}

}  // namespace kvel::bench
