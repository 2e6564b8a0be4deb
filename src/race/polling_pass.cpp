#include "link/serial_link.h"
#include "program/program.h"
#include "race/entries.h"

namespace kvel {

void polling_pass(Program& prog, std::optional<std::int64_t> loop_due_ms, std::optional<RacePass> race_pass) {
    Platform& p = prog.p;
    // The pass takes a key, a frame and a button event: any of them ends
    // the wait, and so do the loop's own moment and the link's.
    WakeUp wake{.at_ms = loop_due_ms, .keys = true, .button_events = true};
    wake_for_link(prog, wake);
    p.process_messages(wake);
    // The code belongs to the pass itself unless a frame's replaces it.
    prog.command_code = p.take_key();
    prog.clock.frame_pass.reset();
    // The frame step: a lost port's retry, waiting output, then the bytes
    // of one frame.
    if (read_id_frame(prog, race_pass)) decode_received_id(prog);
    if (p.event_pending()) {
        p.do_events();
        prog.clock.frame_pass.reset();
    }
}

}  // namespace kvel
