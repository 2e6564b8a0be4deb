#include "race/signals.h"

#include "link/serial_link.h"
#include "program/program.h"

namespace kvel {

void send_signal(Program& prog, std::string_view signal) {
    serial_write_line(prog, signal);
    prog.p.pause_10ms(SIGNAL_GAP_MS / 10);
    serial_write_line(prog, signal);
}

}  // namespace kvel
