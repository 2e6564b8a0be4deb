// The program's use of the serial port to the timing receiver, and the ID
// frames that come in on it.
#pragma once

#include <string>

#include "shared/number_text.h"

namespace kvel {

struct Program;

// "com0:" to "com4:" for com_port 1 to 5: the last character of the
// computed number text of com_port - 1.
Text com_device_name(float com_port);

// Opens the configured port at start-up (nothing when com_port < 1) and
// discards what waits in it.
void open_serial_port(Program& prog);
// After Setup: closes the port if one was configured before, opens it again
// if one is configured now.
void reopen_serial_port(Program& prog);
bool serial_input_waiting(Program& prog);
int serial_waiting_count(Program& prog);
// Exactly n bytes; processes a window message between tries.
Text serial_read(Program& prog, int n);
// The text and CR LF.
void serial_write_line(Program& prog, std::string_view text);
void close_all_channels(Program& prog);
void discard_waiting_input(Program& prog);

// One frame into rx_id_text when the port is open and input waits.
// Returns false when nothing was read.
bool read_id_frame(Program& prog);
// rx_id_text into rx_id and command_code ("s", an entrant code, or empty),
// or the receiver-check cue.
void decode_received_id(Program& prog);

}  // namespace kvel
