// The messages the link shows when the port cannot be used, and when a
// lost port is back. The race goes on without the port; the texts tell the
// operator how it comes back.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace kvel {

struct Program;

inline constexpr std::string_view kLinkMessageCaption = "Korvik Vimo";

// Where a read or write failed: the routine and what it was doing.
struct LinkPlace {
    std::string_view routine;
    std::string_view doing;
};
inline constexpr LinkPlace kReadPlace{"serial_read", "reading from the timing receiver"};
inline constexpr LinkPlace kWritePlace{"serial_write_line", "sending a signal to the timing receiver"};

// "COM3" for the configured port (the port number that the device name
// selects), or "the port" when it names no device.
Text configured_port_name(const Program& prog);

// Error 60: the port could not be opened for the given cause.
void show_open_failure(Program& prog, std::string_view routine, std::string_view cause);

// A line error or lost device during a read or write: error 61, 27 or 53.
void show_line_failure(Program& prog, const LinkPlace& place, LineError error);

// A lost port is open again and has stayed open.
void show_receiver_back(Program& prog);

}  // namespace kvel
