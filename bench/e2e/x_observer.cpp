/*
 * A background thread on its own X connection turns XFixes owner changes of CLIPBOARD into
 * recorded laps and Damage events on the watched window into repaints. Other threads reset the
 * state with restart, then block in the wait_ methods. All shared state is guarded by mutex_, and
 * every change is signalled on changed_. While a window is wanted, it is searched for by
 * _NET_WM_PID at most every 50 ms, and each repaint marks every lap recorded since the previous
 * repaint as shown at that moment.
 */
#include "x_observer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <stdexcept>

#include "x_display.h"

namespace kvel::bench {


XObserver::XObserver() {
    display_ = open_x_display();
    int error_base = 0;
    // The event bases returned here are the offsets run needs later to recognize XFixes and Damage
    // events.
    if (!XFixesQueryExtension(display_, &fixes_event_base_, &error_base))
        throw std::runtime_error("the X display has no XFixes");
    if (!XDamageQueryExtension(display_, &damage_event_base_, &error_base))
        throw std::runtime_error("the X display has no Damage");
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    XFixesSelectSelectionInput(display_, DefaultRootWindow(display_), clipboard_,
                               XFixesSetSelectionOwnerNotifyMask);
    // The selection request is flushed before the thread starts, so owner changes are reported
    // from here on.
    XFlush(display_);
    thread_ = std::thread([this] { run(); });
}

XObserver::~XObserver() {
    // The thread checks stop_ on each pass of its loop; it is joined before XCloseDisplay so the
    // display is not closed while the thread still uses it.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    XCloseDisplay(display_);
}

void XObserver::restart(pid_t pid) {
    std::lock_guard<std::mutex> lock(mutex_);
    pid_ = pid;
    window_wanted_ = true;
    // Setting window_ to 0 with window_wanted_ true makes run search again; the old damage record
    // stays until find_window replaces it.
    window_ = 0;
    recorded_.clear();
    shown_.clear();
    first_unshown_ = 0;
    repaints_ = 0;
}

bool XObserver::wait_window(Clock::duration timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate guards against spurious wake-ups; the call returns false only when the timeout
    // passes with no window found.
    return changed_.wait_for(lock, timeout, [&] { return window_ != 0; });
}

std::size_t XObserver::laps() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return recorded_.size();
}

std::size_t XObserver::repaints() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return repaints_;
}

bool XObserver::wait_laps(std::size_t count, Clock::duration timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return recorded_.size() >= count; });
}

bool XObserver::wait_shown(std::size_t index, Clock::duration timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The index is checked first because shown_ grows only when a lap is recorded.
    return changed_.wait_for(lock, timeout, [&] { return index < shown_.size() && shown_[index].has_value(); });
}

std::vector<XObserver::Clock::time_point> XObserver::recorded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return recorded_;
}

std::vector<std::optional<XObserver::Clock::time_point>> XObserver::shown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
}

// Called with the mutex held: the first viewable top-level window of the
// process gets a damage record, so that its repaints come as events.
void XObserver::find_window() {
    Display* d = display_;
    const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return;
    // Only direct children of the root are checked, and the loop stops at the first viewable one
    // whose _NET_WM_PID matches.
    for (unsigned int i = 0; i < count && window_ == 0; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        if (static_cast<pid_t>(window_value(d, children[i], pid_atom, XA_CARDINAL)) != pid_) continue;
        if (damage_ != 0) XDamageDestroy(d, damage_);
        // With raw rectangles, every damaged area arrives as its own event, and none has to be
        // acknowledged before the next one comes.
        damage_ = XDamageCreate(d, children[i], XDamageReportRawRectangles);
        window_ = children[i];
        window_wanted_ = false;
    }
    if (children != nullptr) XFree(children);
    // XSync makes the damage record take effect now, and any errors from windows that vanished
    // arrive here, where the handler ignores them.
    XSync(d, False);
}

void XObserver::run() {
    const int fd = ConnectionNumber(display_);
    auto last_search = Clock::now();
    while (!stop_) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (window_wanted_ && Clock::now() - last_search > std::chrono::milliseconds(50)) {
                last_search = Clock::now();
                find_window();
                if (window_ != 0) changed_.notify_all();
            }
        }
        // The connection is polled for up to 20 ms only when Xlib has no queued events, so the
        // loop can sleep yet still recheck stop_ and the window search.
        if (XPending(display_) == 0) {
            pollfd entry{fd, POLLIN, 0};
            (void)::poll(&entry, 1, 20);
        }
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // The time is taken right after the event is dequeued, before the thread waits for the
            // mutex.
            const auto now = Clock::now();
            std::lock_guard<std::mutex> lock(mutex_);
            if (event.type == fixes_event_base_ + XFixesSelectionNotify) {
                recorded_.push_back(now);
                shown_.emplace_back();
            } else if (event.type == damage_event_base_ + XDamageNotify) {
                ++repaints_;
                // Every lap recorded since the previous repaint gets this repaint's time; for
                // example, with first_unshown_ at 3 and five laps recorded, laps 3 and 4 are
                // marked and first_unshown_ becomes 5.
                for (; first_unshown_ < shown_.size(); ++first_unshown_) shown_[first_unshown_] = now;
            } else {
                // Any other event type skips the notification.
                continue;
            }
            changed_.notify_all();
        }
    }
}

}  // namespace kvel::bench
