#include "link/lost_port.h"

#include "link/port_control.h"
#include "link/serial_link.h"
#include "program/program.h"

namespace kvel {

namespace {

// A loss that follows an earlier one which is still being retried, or whose
// port was not announced back yet, belongs to that earlier loss.
bool loss_already_reported(const LinkState& link) {
    return link.reopen_ms.has_value() || link.back_notice_ms.has_value();
}

void let_go(Program& prog) {
    close_port_quietly(prog);
    prog.link.back_notice_ms.reset();
    prog.link.reopen_ms = prog.p.now_ms() + kReopenIntervalMs;
}

}  // namespace

void lose_port_to_line_error(Program& prog, const LinkPlace& place, LineError error) {
    if (!loss_already_reported(prog.link)) show_line_failure(prog, place, error);
    let_go(prog);
}

void tend_lost_port(Program& prog) {
    LinkState& link = prog.link;
    if (!link.reopen_ms && !link.back_notice_ms) return;
    const std::int64_t now = prog.p.now_ms();

    if (link.back_notice_ms && now >= *link.back_notice_ms) {
        link.back_notice_ms.reset();
        show_receiver_back(prog);
        return;
    }
    if (!link.reopen_ms || now < *link.reopen_ms) return;

    link.reopen_ms.reset();
    if (!open_port_quietly(prog)) {
        link.reopen_ms = now + kReopenIntervalMs;
        return;
    }
    // Set before the discard: a port that fails at once is still this loss.
    link.back_notice_ms = now + kBackNoticeMs;
    discard_waiting_input(prog);
}

void forget_lost_port(Program& prog) {
    prog.link.reopen_ms.reset();
    prog.link.back_notice_ms.reset();
}

}  // namespace kvel
