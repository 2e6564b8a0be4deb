// A port that was open and failed under a read or write (a line error, an
// unplugged adapter): it is let go, the race goes
// on from keys and buttons, and the same device is tried again about once a
// second until it opens. Once it has stayed open for a second the operator
// is told the receiver is back.
//
// One loss is reported once: a port that fails again before it was
// announced back is closed and tried again without a further message, so a
// line that keeps failing does not fill the screen with messages. A port
// that the operator never had open (its open failed at start-up or after
// Setup) is never tried again by itself, and Setup's own close and open end
// any retrying.
#pragma once

#include "link/link_messages.h"

namespace kvel {

struct Program;

// The port failed under a read (or the discard after an open) or a write.
void lose_port_to_line_error(Program& prog, const LinkPlace& place, LineError error);

// At every frame step of a pass: the try to open a lost port again, and the
// message that it is back, each when its moment has come. Never waits.
void tend_lost_port(Program& prog);

// Setup's close and open, and the exit's close: no retry, no message.
void forget_lost_port(Program& prog);

}  // namespace kvel
