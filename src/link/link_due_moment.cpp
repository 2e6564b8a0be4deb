// When the link next needs a pass although nothing came in.
#include "link/serial_link.h"
#include "program/program.h"

namespace kvel {

std::optional<std::int64_t> link_next_due_ms(const Program& prog) {
    WakeUp due;
    due.no_later_than(prog.link.frame_drop_ms)
        .no_later_than(prog.link.output_due_ms)
        .no_later_than(prog.link.reopen_ms)
        .no_later_than(prog.link.back_notice_ms);
    return due.at_ms;
}

void wake_for_link(const Program& prog, WakeUp& wake) {
    if (prog.opt.com_port < 1) return;
    wake.serial_input = true;
    wake.no_later_than(link_next_due_ms(prog));
}

}  // namespace kvel
