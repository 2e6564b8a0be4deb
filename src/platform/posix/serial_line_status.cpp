/*
 * Reads the driver's error counters of a serial device and turns the change between two readings
 * into one line-error class.
 */
#include "platform/posix/serial_line_status.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace kvel {

std::optional<LineCounters> IcountLineStatus::read(int fd) {
    serial_icounter_struct icount{};
    // Any ioctl failure, such as a driver that keeps no counters, gives nullopt.
    if (::ioctl(fd, TIOCGICOUNT, &icount) != 0) return std::nullopt;
    LineCounters counters;
    counters.buf_overrun = icount.buf_overrun;
    counters.brk = icount.brk;
    counters.parity = icount.parity;
    counters.frame = icount.frame;
    counters.overrun = icount.overrun;
    return counters;
}

LineError classify_line_errors(const LineCounters& before, const LineCounters& after) {
    const bool buf_overrun = after.buf_overrun != before.buf_overrun;
    const bool brk = after.brk != before.brk;
    const bool parity = after.parity != before.parity;
    const bool frame = after.frame != before.frame;
    const bool overrun = after.overrun != before.overrun;
    // Counts how many kinds changed, not by how much: two new framing errors still count as one
    // kind.
    const int kinds = buf_overrun + brk + parity + frame + overrun;

    if (kinds == 0) return LineError::None;
    if (kinds == 1) {
        // A lone parity change is ignored; two kinds together, parity among them, give Other.
        if (parity) return LineError::None;
        if (buf_overrun) return LineError::QueueOverflow;
        if (brk) return LineError::Break;
    }
    return LineError::Other;
}

}  // namespace kvel
