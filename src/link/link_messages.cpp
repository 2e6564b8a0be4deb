/*
 * Composes the receiver link's error and notice texts and shows them through the platform under
 * the link's caption. Each error reads as number, routine, optional doing, cause and consequence.
 * Open failures add that the race runs without the receiver; line failures add that the port is
 * closed and will be reopened.
 */
#include "link/link_messages.h"

#include "link/port_control.h"
#include "program/program.h"
#include "shared/race_types.h"

namespace kvel {

namespace {

constexpr std::string_view kRunsWithoutPort =
    "The race runs without the timing receiver; fix the link, then open Setup and press OK "
    "to try again.";
constexpr std::string_view kPortClosed =
    "The port is closed and the race goes on from keys and buttons; the program opens the port "
    "again by itself as soon as it can (an adapter plugged back in) and says so.";

// "Error N in routine (doing): cause. consequence"
void show(Program& prog, int number, std::string_view routine, std::string_view doing,
          std::string_view cause, std::string_view consequence) {
    Text text = "Error " + std::to_string(number) + " in " + Text(routine);
    // An empty `doing` leaves out the parentheses, as for open failures, which pass none.
    if (!doing.empty()) text += " (" + Text(doing) + ")";
    text += ": " + Text(cause) + ". " + Text(consequence);
    prog.p.show_message(MessageKind::Receiver, MessageTone::Failure, kLinkMessageCaption, text);
}

}  // namespace

Text configured_port_name(const Program& prog) {
    const int digit = configured_device_digit(prog);
    // A negative digit means no device is configured, so the text names no port; digit 0 is shown
    // as COM1, digit 2 as COM3.
    if (digit < 0) return "the port";
    return "COM" + std::to_string(digit + 1);
}

void show_open_failure(Program& prog, std::string_view routine, std::string_view cause) {
    show(prog, kErrorPortOpen, routine, {}, cause, kRunsWithoutPort);
}

void show_line_failure(Program& prog, const LinkPlace& place, LineError error) {
    const Text port = configured_port_name(prog);
    int number = kErrorLine;
    Text cause;
    switch (error) {
        case LineError::QueueOverflow:
            number = kErrorQueue;
            cause = "the queue of " + port + " overflowed";
            break;
        case LineError::Break:
            number = kErrorBreak;
            cause = "a break arrived on " + port;
            break;
        // None and Other both keep the general kErrorLine number with the same cause.
        case LineError::None:
        case LineError::Other:
            cause = port + " reported a line error or was disconnected";
            break;
    }
    // Every line failure ends with the same consequence, since the port is closed in each case.
    show(prog, number, place.routine, place.doing, cause, kPortClosed);
}

void show_receiver_back(Program& prog) {
    // The same caption as the errors, but a Notice tone, so the return reads as good news.
    prog.p.show_message(MessageKind::Receiver, MessageTone::Notice, kLinkMessageCaption,
                        "The timing receiver is back: " + configured_port_name(prog) +
                            " is open again and its passings are taken.");
}

}  // namespace kvel
