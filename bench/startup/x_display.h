// A connection of the benchmark's own to the X display.
#pragma once

struct _XDisplay;  // Xlib's Display

namespace kvel::bench {

// Opens the display named by DISPLAY; throws std::runtime_error without
// one. Errors about windows that went while they were looked at are
// ignored: they are no reason to stop the benchmark.
::_XDisplay* open_x_display();

}  // namespace kvel::bench
