// The benchmarks' own connection to the X display, and what they read of
// its windows.
#pragma once

struct _XDisplay;  // Xlib's Display

namespace kvel::bench {

// Opens the display named by DISPLAY; throws std::runtime_error without
// one. Errors about windows that went while they were looked at are
// ignored: they are no reason to stop the benchmark.
::_XDisplay* open_x_display();

// The one 32-bit value of a window's property of the given type (a
// window's _NET_WM_PID, a WINDOW it names); 0 when it has none or the
// window is gone.
unsigned long window_value(::_XDisplay* display, unsigned long window, unsigned long property, unsigned long type);

}  // namespace kvel::bench
