// Program-wide state: one object that a test can create fresh. Every
// subsystem's routines take it and read and write its members.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "shared/edition.h"
#include "shared/front_growing_text.h"
#include "shared/number_text.h"
#include "shared/race_types.h"
#include "window/controls.h"

namespace kvel {

struct Options {
    float race_time = 0;
    float low_limit = 0;
    float say_position = 0, say_name = 0, say_lap = 0, say_lap_time = 0;
    float sound_mci = 0, sound_beep = 0, sound_none = 0;
    float com_port = 0;
    Text settings_spare;
};

// The entrant table. Names, IDs and laps_by_position persist for the run;
// the per-race columns are created anew at every reset.
struct EntrantTable {
    std::array<Text, 24> entrant_name{};
    std::array<float, 24> entrant_id{};
    std::array<float, 24> laps_by_position{};

    // Per-race columns, ENTRANT_COUNT rows (the lap table LAP_CAPACITY + 1
    // laps per row, lap 0 being the start at 0).
    std::vector<std::vector<float>> lap_clock;
    std::vector<float> best_lap, laps, finished, position;
    std::vector<Text> name_by_position;
    // Newest line first, each line followed by CR LF.
    std::vector<FrontGrowingText> lap_list_text;

    void create_race_columns(int entrants, int lap_capacity);
};

// The race clock: the start instant, the clock of the current pass and its
// four texts, and the countdown.
struct ClockState {
    std::int64_t race_start_ms = 0;
    std::int64_t beep_start_ms = 0;
    float race_clock = 0;
    Text clock_hh = "00", clock_mm = "00", clock_ss = "00", clock_cc = "00";
    Text start_time_text;
    float countdown_tick = 0;
    float start_delay = 0;
};

// The marks sent to the timing receiver at the start, the time-up and the
// operator's Stop, each waiting for its release; and the clock of the Stop.
struct SignalStates {
    SignalState start_signal_state = SIGNAL_IDLE;
    SignalState time_up_state = SIGNAL_IDLE;
    SignalState stop_state = SIGNAL_IDLE;
    float stop_clock = 0;
};

// A line of output the port has not taken yet (its bytes still to go), how
// long after the line before it has been handed over it may go (the second
// copy of a signal), and whether the port has taken part of it.
struct PendingLine {
    Text bytes;
    int gap_ms = 0;
    bool begun = false;
};

// The timing link: the port configured before Setup, the last ID frame
// received, the frame whose bytes are still coming in, output the port has
// not taken yet, and a port lost to a line error or an unplugged device
// while it is tried again. Whether a port is open
// is the serial port's own is_open. The moments are now_ms values; an empty
// one is not due.
struct LinkState {
    float prev_com_port = 0;
    Text rx_id_text;
    float rx_id = 0;

    // The frame being collected: its characters so far, whether a leading
    // blank was taken, and when it is dropped if the line is then quiet.
    Text frame_bytes;
    bool frame_blank = false;
    std::optional<std::int64_t> frame_drop_ms;

    // Output waiting for the port, oldest first (at most kOutputQueueLines
    // lines); when the last line was wholly handed over; and the next moment
    // a pass should offer it again.
    std::deque<PendingLine> output;
    std::int64_t output_line_done_ms = 0;
    std::optional<std::int64_t> output_due_ms;

    // A port that was open and was lost: the next try to open it again,
    // and, once it is open again, when the operator is told it is back.
    std::optional<std::int64_t> reopen_ms;
    std::optional<std::int64_t> back_notice_ms;
};

struct Program {
    Program(Platform& platform, const Edition& edition) : p(platform), ed(edition) {}

    Platform& p;
    const Edition& ed;

    Text command_code;
    Options opt;
    EntrantTable ent;
    float max_lap = 0;

    ClockState clock;
    SignalStates signal;
    LinkState link;

    Text announce_text;

    // Controls by role, and the control tables of version 1.31b.
    MainControls ctl;
    ControlTables tables;
};

// Ends the program after showing a failure with its error number and place.
[[noreturn]] void fail(Program& prog, int number, std::string_view place, std::string_view text);

}  // namespace kvel
