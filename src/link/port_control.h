// The link's own open and close of the port, without messages, for the
// channel operations and the retrying of a lost port.
#pragma once

namespace kvel {

struct Program;
struct LinkState;

// The device digit 0 to 4 (COM1 to COM5) that com_port names, or -1 when
// it names none.
int configured_device_digit(const Program& prog);
// Opens the device that com_port names; false when it names none or the
// open fails.
bool open_port_quietly(Program& prog);
// Closes the port; a frame partly received and output still waiting are
// dropped with it.
void close_port_quietly(Program& prog);
// The frame partly received is gone; the next byte begins a frame.
void drop_partial_frame(LinkState& link);
// Output still waiting for the port is gone.
void drop_pending_output(LinkState& link);
// Offers the waiting output to the port without waiting; loses the port to
// a line error.
void hand_over_output(Program& prog);

}  // namespace kvel
