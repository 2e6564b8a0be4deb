// The program's use of the serial port to the timing receiver, and the ID
// frames that come in on it.
//
// A port that cannot be opened, a line error and a lost device do not end
// the program: the operator sees a message and the race goes on from keys
// and buttons. A port that cannot be opened stays closed until Setup opens
// it again; a port that was open and was lost is tried again by itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "shared/number_text.h"
#include "shared/race_types.h"

namespace kvel {

struct Program;

// How long a read waits without progress before it gives up.
inline constexpr int kSerialGiveUpMs = 1000;
// Output the port did not take is offered again this often; at most this
// many lines wait for it (four signals of two lines each).
inline constexpr int kOutputRetryMs = 10;
inline constexpr std::size_t kOutputQueueLines = 8;
// A frame begun and then left this long without a byte is dropped.
inline constexpr int kFrameQuietMs = 100;
// A lost port is tried again this often, and is announced back once it has
// stayed open this long.
inline constexpr int kReopenIntervalMs = 1000;
inline constexpr int kBackNoticeMs = 1000;

// "com0:" to "com4:" for com_port 1 to 5: the last character of the
// computed number text of com_port - 1.
Text com_device_name(float com_port);

// Opens the configured port at start-up (nothing when com_port < 1) and
// discards what waits in it. A port that cannot be opened shows error 60
// and leaves the program without a port; it is not tried again by itself.
void open_serial_port(Program& prog);
// After Setup: closes the port if one was configured before, opens it again
// if one is configured now. A lost port is no longer tried again by itself.
void reopen_serial_port(Program& prog);
// False while no port is open.
bool serial_input_waiting(Program& prog);
int serial_waiting_count(Program& prog);
// Exactly n bytes; processes a window message between tries. Fewer come
// back when the port is not open, when a line error closed it (to be tried
// again by itself), or when no byte came for kSerialGiveUpMs.
Text serial_read(Program& prog, int n);
// The text and CR LF, behind the output that still waits, no sooner than
// gap_ms after the line before it has been wholly handed over; nothing
// while no port is open. Never waits: what the port does not take at once
// waits with the link and is offered again by later passes, however long
// the line takes none (beyond kOutputQueueLines waiting lines the oldest
// not yet begun is dropped). A line error shows its message and closes the
// port, which is then tried again by itself.
void serial_write_line(Program& prog, std::string_view text, int gap_ms = 0);
// Closes the port (Setup, exit); output still waiting is dropped, and a
// lost port is no longer tried again.
void close_all_channels(Program& prog);
void discard_waiting_input(Program& prog);

// One look at the line for the frame step, with a port configured: first a
// lost port is tried again or announced back when its moment has come, and
// waiting output is offered; then the bytes that wait are taken, up to the
// end of one frame. True when a frame is whole: it is then in rx_id_text.
// Otherwise rx_id_text keeps the last frame, and a frame begun waits for
// its other bytes. Never waits for the line.
bool read_id_frame(Program& prog);

// What a loop does while a frame holds its pass (the race loop draws its
// running clock); it gives the now_ms moment at which it has to run again,
// or none.
using FrameHoldTick = std::function<std::optional<std::int64_t>()>;

// The frame step of a pass. A frame whose first byte the pass takes holds
// the pass until the frame is whole or dropped, so that the frame is acted
// on in the state the pass found, and at its clock: meanwhile window
// messages are processed (keys and clicks wait in their queues, to be taken
// in order once the frame has been acted on), waiting output goes out, and
// `tick` runs whenever its moment comes. True when a frame is whole.
bool take_id_frame(Program& prog, const FrameHoldTick& tick = nullptr);
// rx_id_text into rx_id and command_code ("s", an entrant code, or empty),
// or the receiver-check cue.
void decode_received_id(Program& prog);

// The earliest now_ms moment at which the link needs a pass although
// nothing came in: a begun frame to drop, output to offer again, a lost
// port to try again, or its return to announce. Empty when nothing is due.
// A loop that sleeps while nothing happens must wake for it: a begun frame
// is dropped only by a pass that finds the line quiet after its moment.
std::optional<std::int64_t> link_next_due_ms(const Program& prog);
// The link's part of the wait of a loop that reads frames: with a port
// configured, input on the port and the link's next due moment end it.
void wake_for_link(const Program& prog, WakeUp& wake);

}  // namespace kvel
