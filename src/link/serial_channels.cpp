// The two serial channels (input and output) over one shared open port.
#include <cstdint>

#include "link/link_messages.h"
#include "link/lost_port.h"
#include "link/port_control.h"
#include "link/serial_link.h"
#include "program/program.h"

namespace kvel {

namespace {

bool port_open(Program& prog) { return prog.p.serial().is_open(); }

// Opens the port that com_port names (com_port >= 1) and discards what
// waits in it; on failure the operator is told and no port is open. Either
// way a lost port is no longer retried: the operator opened this one.
void open_configured_port(Program& prog, std::string_view place) {
    close_all_channels(prog);

    const int digit = configured_device_digit(prog);
    if (digit < 0) {
        const Text number = number_text(prog.opt.com_port).substr(1);
        show_open_failure(prog, place, "port " + number + " is not one of COM1 to COM5");
        return;
    }
    const SerialOpenResult result = prog.p.serial().open(digit);
    if (!result.ok) {
        show_open_failure(prog, place,
                          "could not open " + configured_port_name(prog) + ": " + result.reason);
        return;
    }
    discard_waiting_input(prog);
}

}  // namespace

int configured_device_digit(const Program& prog) {
    const Text device = com_device_name(prog.opt.com_port);  // "comD:"
    const char digit = device.size() == 5 ? device[3] : '?';
    return digit >= '0' && digit <= '4' ? digit - '0' : -1;
}

bool open_port_quietly(Program& prog) {
    const int digit = configured_device_digit(prog);
    if (digit < 0) return false;
    return prog.p.serial().open(digit).ok;
}

void close_port_quietly(Program& prog) {
    drop_partial_frame(prog.link);
    drop_pending_output(prog.link);
    if (port_open(prog)) prog.p.serial().close();
}

Text com_device_name(float com_port) {
    const Text number = computed_number_text(static_cast<long double>(com_port) - 1);
    return "com" + number.substr(number.size() - 1) + ":";
}

void open_serial_port(Program& prog) {
    if (prog.opt.com_port < 1) return;
    open_configured_port(prog, "open_serial_port");
}

void reopen_serial_port(Program& prog) {
    if (prog.link.prev_com_port >= 1) close_all_channels(prog);
    if (prog.opt.com_port < 1) return;
    open_configured_port(prog, "reopen_serial_port");
}

bool serial_input_waiting(Program& prog) {
    return port_open(prog) && prog.p.serial().input_waiting();
}

int serial_waiting_count(Program& prog) {
    return port_open(prog) ? prog.p.serial().waiting_count() : 0;
}

Text serial_read(Program& prog, int n) {
    Text bytes;
    std::int64_t last_progress = prog.p.now_ms();
    while (port_open(prog) && static_cast<int>(bytes.size()) < n) {
        prog.p.process_one_message();
        std::uint8_t byte = 0;
        LineError error = LineError::None;
        switch (prog.p.serial().read_byte(byte, error)) {
            case SerialStatus::Ok:
                bytes.push_back(static_cast<char>(byte));
                last_progress = prog.p.now_ms();
                break;
            case SerialStatus::LineError:
                lose_port_to_line_error(prog, kReadPlace, error);
                return bytes;
            case SerialStatus::TimedOut:
                // Bytes that never come: give up quietly.
                if (prog.p.now_ms() - last_progress >= kSerialGiveUpMs) return bytes;
                break;
        }
    }
    return bytes;
}

void close_all_channels(Program& prog) {
    // Files are opened and closed within their own routines, so the serial
    // port is the only channel that can still be open here. A lost port is
    // not tried again after this: Setup opens what it configures, and the
    // exit opens nothing.
    forget_lost_port(prog);
    close_port_quietly(prog);
}

void discard_waiting_input(Program& prog) {
    if (!serial_input_waiting(prog)) return;
    const int count = serial_waiting_count(prog);
    (void)serial_read(prog, count);
}

}  // namespace kvel
