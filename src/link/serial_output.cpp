// Output to the timing receiver: lines are offered to the port without
// waiting, and what it does not take at once (a line whose output is
// stopped, flow control) waits with the link, in order, and is offered
// again by the passes, so that a slow line never holds the race clock and
// never costs a passing. Output that waits is no reason to give the port
// up: only the device itself says it is gone (a line error, a hang-up).
// The wait holds at most kOutputQueueLines lines; beyond them the oldest
// line not yet begun is dropped, so the receiver gets the newest signals
// once its line runs again.
#include <algorithm>

#include "link/lost_port.h"
#include "link/port_control.h"
#include "link/serial_link.h"
#include "program/program.h"

namespace kvel {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// The moment the line at the front of the output may go: a second copy
// only once its gap after the line before it has passed.
std::int64_t front_due_ms(const LinkState& link) {
    return link.output_line_done_ms + link.output.front().gap_ms;
}

// A line partly handed over goes on to its end, so that the receiver never
// gets half a line; the oldest of the others makes room.
void make_room(LinkState& link) {
    if (link.output.size() < kOutputQueueLines) return;
    const auto begun = [](const PendingLine& line) { return line.begun; };
    auto oldest = std::find_if_not(link.output.begin(), link.output.end(), begun);
    if (oldest != link.output.end()) link.output.erase(oldest);
}

}  // namespace

void drop_pending_output(LinkState& link) {
    link.output.clear();
    link.output_due_ms.reset();
}

void serial_write_line(Program& prog, std::string_view text, int gap_ms) {
    if (!prog.p.serial().is_open()) return;
    LinkState& link = prog.link;
    make_room(link);
    link.output.push_back(PendingLine{Text(text) + Text(kCrLf), gap_ms});
    hand_over_output(prog);
}

void hand_over_output(Program& prog) {
    LinkState& link = prog.link;
    if (link.output.empty()) return;
    if (!prog.p.serial().is_open()) {
        drop_pending_output(link);
        return;
    }
    const std::int64_t now = prog.p.now_ms();
    while (!link.output.empty() && now >= front_due_ms(link)) {
        PendingLine& line = link.output.front();
        std::size_t written = 0;
        LineError error = LineError::None;
        const SerialStatus status = prog.p.serial().write(line.bytes, written, error);
        if (status == SerialStatus::LineError) {
            lose_port_to_line_error(prog, kWritePlace, error);
            return;
        }
        if (written > 0) {
            line.bytes.erase(0, written);
            line.gap_ms = 0;  // begun: the rest follows as soon as the port takes it
            line.begun = true;
        }
        if (!line.bytes.empty()) break;
        link.output.pop_front();
        link.output_line_done_ms = now;
    }
    if (link.output.empty()) {
        drop_pending_output(link);
        return;
    }
    const std::int64_t front_due = front_due_ms(link);
    link.output_due_ms = now >= front_due ? now + kOutputRetryMs : front_due;
}

}  // namespace kvel
