/*
 * Times how a child program's top-level windows appear, watching the X server from a connection of
 * its own. The constructor checks for the Damage extension, interns _NET_WM_PID and selects
 * SubstructureNotify on the root, so every new top-level window is reported. time_start starts the
 * child and drains events. Each creation starts a map and damage watch on that window. The first
 * map and first non-empty damage are stamped, and the first paint of a window whose _NET_WM_PID
 * matches the child ends the wait.
 */
#include "start_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <map>
#include <stdexcept>

#include "../e2e/x_display.h"

namespace kvel::bench {

namespace {

using Clock = std::chrono::steady_clock;

double millis_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A top-level window seen being created, with its times.
struct Seen {
    Damage damage = 0;
    StartTimes times;
};

}  // namespace

StartProbe::StartProbe() {
    display_ = open_x_display();
    int error_base = 0;
    // The event base is kept because Damage events arrive with type damage_event_base_ +
    // XDamageNotify, which time_start compares against.
    if (!XDamageQueryExtension(display_, &damage_event_base_, &error_base))
        throw std::runtime_error("the X display has no Damage");
    pid_atom_ = XInternAtom(display_, "_NET_WM_PID", False);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    // The root's selection is in force on the server before any program is started.
    XSync(display_, False);
}

StartProbe::~StartProbe() { XCloseDisplay(display_); }

StartTimes StartProbe::time_start(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                                  const ChildProcess::Env& env, std::chrono::milliseconds limit) {
    Display* d = display_;
    // Nothing of an earlier start counts.
    XSync(d, True);
    std::map<Window, Seen> seen;
    // The clock starts before the process does, so every figure includes the exec and the
    // program's own start.
    const Clock::time_point start = Clock::now();
    ChildProcess child(argv, dir, env);
    const Window root = DefaultRootWindow(d);
    StartTimes found;
    // Ends on the child's first paint, at the limit, or when the child exits; in the last two
    // cases `found` keeps -1 for what was not seen.
    while (!found.painted() && Clock::now() - start < limit && child.running()) {
        if (XPending(d) == 0) {
            // Waits at most 10 ms for the connection's socket, so the limit and the child's exit
            // are checked often even when nothing comes.
            pollfd entry{ConnectionNumber(d), POLLIN, 0};
            (void)::poll(&entry, 1, 10);
        }
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            // Each event is stamped when it is taken from the queue, not when the server produced
            // it.
            const double at = millis_since(start);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                // Its map and its first paint are watched from its birth on.
                const Window w = event.xcreatewindow.window;
                // StructureNotify on the window itself is what delivers its MapNotify.
                XSelectInput(d, w, StructureNotifyMask);
                Seen& s = seen[w];
                s.times.created_ms = at;
                // Reports when the window's damage goes from empty to non-empty, enough to catch
                // its first paint.
                s.damage = XDamageCreate(d, w, XDamageReportNonEmpty);
            } else if (event.type == MapNotify) {
                auto it = seen.find(event.xmap.window);
                // Only a window's first map counts, and windows created before this start are
                // ignored.
                if (it != seen.end() && it->second.times.mapped_ms < 0) it->second.times.mapped_ms = at;
            } else if (event.type == damage_event_base_ + XDamageNotify) {
                const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
                auto it = seen.find(damage->drawable);
                if (it == seen.end() || it->second.times.painted()) continue;
                it->second.times.painted_ms = at;
                // Windows of other processes, such as a window manager's, are stamped but do not
                // end the wait.
                if (static_cast<pid_t>(window_value(d, damage->drawable, pid_atom_, XA_CARDINAL)) == child.pid())
                    found = it->second.times;
            }
        }
    }
    child.stop();
    // The child is already stopped, so some windows are gone; errors about them are ignored by the
    // handler open_x_display installed.
    for (auto& [window, s] : seen) XDamageDestroy(d, s.damage);
    // Discards events still queued so the next time_start begins with an empty queue.
    XSync(d, True);
    return found;
}

}  // namespace kvel::bench
