#include "race/signals.h"

#include "link/serial_link.h"
#include "program/program.h"

namespace kvel {

void send_signal(Program& prog, std::string_view signal) {
    serial_write_line(prog, signal);
    prog.p.pause_10ms(SIGNAL_GAP_MS / 10);
    // When the line has not taken the first copy yet, the second one goes
    // the gap after it, not straight behind it.
    serial_write_line(prog, signal, SIGNAL_GAP_MS);
}

}  // namespace kvel
