/*
 * Opens the Xlib connection and reads single 32-bit window properties; the process-wide handler
 * installed first turns every X protocol error into a no-op.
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

unsigned long window_value(Display* display, unsigned long window, unsigned long property, unsigned long type) {
    Atom actual_type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    // Asks for one item at offset 0; a value is kept only when exactly one item of format 32 comes
    // back.
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actual_type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr && items == 1 && format == 32)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data != nullptr) XFree(data);
    return value;
}

}  // namespace kvel::bench
