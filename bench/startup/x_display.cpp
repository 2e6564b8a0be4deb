/*
 * Installs a process-wide Xlib error handler that ignores every protocol error, then opens the
 * display DISPLAY names.
 */
#include "x_display.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace kvel::bench {

namespace {

int ignore_x_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

Display* open_x_display() {
    XSetErrorHandler(ignore_x_error);
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) throw std::runtime_error("no X display (run under xvfb-run)");
    return d;
}

}  // namespace kvel::bench
