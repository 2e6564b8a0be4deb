// The program's use of the serial port to the timing receiver, and the ID
// frames that come in on it.
//
// A port that cannot be opened, a line error and a lost device do not end
// the program: the operator sees a message, the port stays closed, and the
// race goes on from keys and buttons until Setup opens the port again.
#pragma once

#include <string>

#include "shared/number_text.h"

namespace kvel {

struct Program;

// How long a read or write waits without progress before it gives up.
inline constexpr int kSerialGiveUpMs = 1000;

// "com0:" to "com4:" for com_port 1 to 5: the last character of the
// computed number text of com_port - 1.
Text com_device_name(float com_port);

// Opens the configured port at start-up (nothing when com_port < 1) and
// discards what waits in it. A port that cannot be opened shows error 60
// and leaves the program without a port.
void open_serial_port(Program& prog);
// After Setup: closes the port if one was configured before, opens it again
// if one is configured now.
void reopen_serial_port(Program& prog);
// False while no port is open.
bool serial_input_waiting(Program& prog);
int serial_waiting_count(Program& prog);
// Exactly n bytes; processes a window message between tries. Fewer come
// back when the port is not open, when a line error closed it, or when no
// byte came for kSerialGiveUpMs.
Text serial_read(Program& prog, int n);
// The text and CR LF; nothing while no port is open. A line error shows
// its message and closes the port.
void serial_write_line(Program& prog, std::string_view text);
void close_all_channels(Program& prog);
void discard_waiting_input(Program& prog);

// One frame into rx_id_text when the port is open and input waits.
// Returns false when no whole frame was read (rx_id_text then keeps the
// last frame).
bool read_id_frame(Program& prog);
// rx_id_text into rx_id and command_code ("s", an entrant code, or empty),
// or the receiver-check cue.
void decode_received_id(Program& prog);

}  // namespace kvel
