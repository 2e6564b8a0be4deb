// Line-error counters of an open serial device, and how a change in them
// maps to the program's line-error classes.
#pragma once

#include <memory>
#include <optional>

#include "platform/platform.h"

namespace kvel {

// Error counts as the driver keeps them since the device was opened.
struct LineCounters {
    long buf_overrun = 0;  // the receive buffer overflowed
    long brk = 0;          // breaks received
    long parity = 0;       // parity errors
    long frame = 0;        // framing errors
    long overrun = 0;      // character overruns in the UART
};

// Where the counters come from; tests substitute their own.
class LineStatusSource {
public:
    virtual ~LineStatusSource() = default;
    // The current counters of the device behind fd, or nullopt where the
    // driver keeps none (pseudo-terminals, some USB adapters).
    virtual std::optional<LineCounters> read(int fd) = 0;
};

// The Linux TIOCGICOUNT counters.
class IcountLineStatus final : public LineStatusSource {
public:
    std::optional<LineCounters> read(int fd) override;
};

// The class of the errors that arrived between two readings: a receive
// overflow alone, a break alone, or anything else; a parity error alone is
// no error (the line runs without parity).
LineError classify_line_errors(const LineCounters& before, const LineCounters& after);

}  // namespace kvel
