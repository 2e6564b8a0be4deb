#include "link/serial_link.h"
#include "program/program.h"
#include "race/entries.h"

namespace kvel {

void polling_pass(Program& prog) {
    Platform& p = prog.p;
    p.process_messages();
    prog.command_code = p.take_key();
    // read_id_frame reads only when a port is configured and input waits.
    if (read_id_frame(prog)) decode_received_id(prog);
    if (p.event_pending()) p.do_events();
}

}  // namespace kvel
