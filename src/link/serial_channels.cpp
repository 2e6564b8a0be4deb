// The two serial channels (input and output) over one shared open port.
#include <cstdint>

#include "link/link_messages.h"
#include "link/serial_link.h"
#include "program/program.h"

namespace kvel {

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool port_open(Program& prog) { return prog.p.serial().is_open(); }

// Opens the port that com_port names (com_port >= 1) and discards what
// waits in it; on failure the operator is told and no port is open.
void open_configured_port(Program& prog, std::string_view place) {
    if (port_open(prog)) close_all_channels(prog);

    const Text device = com_device_name(prog.opt.com_port);  // "comD:"
    const char digit = device.size() == 5 ? device[3] : '?';
    if (digit < '0' || digit > '4') {
        const Text number = number_text(prog.opt.com_port).substr(1);
        show_open_failure(prog, place, "port " + number + " is not one of COM1 to COM5");
        return;
    }
    const SerialOpenResult result = prog.p.serial().open(digit - '0');
    if (!result.ok) {
        show_open_failure(prog, place,
                          "could not open " + configured_port_name(prog) + ": " + result.reason);
        return;
    }
    discard_waiting_input(prog);
}

// The port failed under a read or write: tell the operator, then let go of
// it so the race goes on without it.
void drop_failed_port(Program& prog) { prog.p.serial().close(); }

}  // namespace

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
                show_line_failure(prog, kReadPlace, error);
                drop_failed_port(prog);
                return bytes;
            case SerialStatus::TimedOut:
                // The rest of a frame that never comes: give up quietly.
                if (prog.p.now_ms() - last_progress >= kSerialGiveUpMs) return bytes;
                break;
        }
    }
    return bytes;
}

void serial_write_line(Program& prog, std::string_view text) {
    if (!port_open(prog)) return;
    const Text line = Text(text) + Text(kCrLf);
    std::size_t done = 0;
    std::int64_t last_progress = prog.p.now_ms();
    while (done < line.size()) {
        prog.p.process_one_message();
        std::size_t written = 0;
        LineError error = LineError::None;
        const SerialStatus status =
            prog.p.serial().write(std::string_view(line).substr(done), written, error);
        done += written;
        if (written > 0) last_progress = prog.p.now_ms();
        if (status == SerialStatus::LineError) {
            show_line_failure(prog, kWritePlace, error);
            drop_failed_port(prog);
            return;
        }
        if (done < line.size() && prog.p.now_ms() - last_progress >= kSerialGiveUpMs) {
            show_write_stall(prog, kWritePlace);
            drop_failed_port(prog);
            return;
        }
    }
}

void close_all_channels(Program& prog) {
    // Files are opened and closed within their own routines, so the serial
    // port is the only channel that can still be open here.
    if (!port_open(prog)) return;
    prog.p.serial().close();
}

void discard_waiting_input(Program& prog) {
    if (!serial_input_waiting(prog)) return;
    const int count = serial_waiting_count(prog);
    (void)serial_read(prog, count);
}

}  // namespace kvel
