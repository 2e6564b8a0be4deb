#include "link/serial_link.h"
#include "program/program.h"
#include "race/entries.h"

namespace kvel {

void polling_pass(Program& prog, std::optional<std::int64_t> loop_due_ms, const FrameHoldTick& hold_tick) {
    Platform& p = prog.p;
    // The pass takes a key, a frame and a button event: any of them ends
    // the wait, and so do the loop's own moment and the link's.
    WakeUp wake{.at_ms = loop_due_ms, .keys = true, .button_events = true};
    wake_for_link(prog, wake);
    p.process_messages(wake);
    prog.command_code = p.take_key();
    // A click that came while a frame held the pass waits for the next one.
    const bool event_waiting = p.event_pending();
    // The frame step: a lost port's retry, waiting output, then the bytes
    // of one frame, which hold the pass until it is whole.
    if (take_id_frame(prog, hold_tick)) decode_received_id(prog);
    if (event_waiting) p.do_events();
}

}  // namespace kvel
