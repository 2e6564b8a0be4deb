// ID frames from the timing receiver and their translation into command
// codes.
//
// A frame's bytes are taken as they come. The pass that takes a frame's
// first byte holds until its last one comes, and then acts on it: in the
// state, caption and dialog it found, at its race clock, before any key,
// click or moment that came after that byte. While it holds, the loop takes
// no other input, but window messages are processed, the race clock goes on
// being drawn and waiting output goes out. A frame begun and then left
// without a byte for kFrameQuietMs (a stray byte, a line end after a frame,
// a receiver that stopped mid-frame) is dropped once the line is found
// quiet after that time; bytes that were already waiting then still belong
// to it, as they may have come in time while a dialog or the countdown held
// the loop.
#include <cstdint>
#include <utility>

#include "link/lost_port.h"
#include "link/port_control.h"
#include "link/serial_link.h"
#include "program/program.h"
#include "program/sound_cues.h"
#include "shared/race_types.h"

namespace kvel {

namespace {

constexpr std::size_t kFrameLength = 3;

bool frame_begun(const LinkState& link) { return link.frame_blank || !link.frame_bytes.empty(); }

// A frame is three characters, or a blank and three characters.
void take_frame_byte(LinkState& link, char byte, std::int64_t now) {
    if (!frame_begun(link) && byte == ' ') {
        link.frame_blank = true;
    } else {
        link.frame_bytes.push_back(byte);
    }
    link.frame_drop_ms = now + kFrameQuietMs;
}

// Takes the bytes that wait, up to the end of one frame. True when the
// frame is whole. Before a frame begins the waiting test comes first, which
// lets go of a line error flagged while nothing was being read; once it has
// begun, the frame is being read, and a line error flagged since its last
// byte is reported.
bool collect_frame(Program& prog) {
    LinkState& link = prog.link;
    if (!prog.p.serial().is_open()) {
        drop_partial_frame(link);
        return false;
    }
    if (!frame_begun(link) && !serial_input_waiting(prog)) return false;
    while (link.frame_bytes.size() < kFrameLength) {
        std::uint8_t byte = 0;
        LineError error = LineError::None;
        switch (prog.p.serial().poll_byte(byte, error)) {
            case SerialStatus::Ok:
                take_frame_byte(link, static_cast<char>(byte), prog.p.now_ms());
                break;
            case SerialStatus::LineError:
                lose_port_to_line_error(prog, kReadPlace, error);
                return false;
            case SerialStatus::TimedOut:
                if (prog.p.now_ms() >= link.frame_drop_ms.value_or(0)) drop_partial_frame(link);
                return false;
        }
    }
    return true;
}

}  // namespace

void drop_partial_frame(LinkState& link) {
    link.frame_bytes.clear();
    link.frame_blank = false;
    link.frame_drop_ms.reset();
}

bool read_id_frame(Program& prog) {
    if (prog.opt.com_port < 1) return false;
    tend_lost_port(prog);
    hand_over_output(prog);
    if (!collect_frame(prog)) return false;
    prog.link.rx_id_text = std::move(prog.link.frame_bytes);
    drop_partial_frame(prog.link);
    return true;
}

bool take_id_frame(Program& prog, const FrameHoldTick& tick) {
    bool whole = read_id_frame(prog);
    while (!whole && frame_begun(prog.link)) {
        // Only the link and the holding loop's own moment end the wait:
        // keys and clicks are left in their queues.
        WakeUp wake{.at_ms = tick ? tick() : std::nullopt};
        wake_for_link(prog, wake);
        prog.p.process_messages(wake);
        whole = read_id_frame(prog);
    }
    return whole;
}

void decode_received_id(Program& prog) {
    prog.link.rx_id = to_stored(text_to_number(prog.link.rx_id_text));

    if (prog.link.rx_id == static_cast<float>(START_ID)) {
        // Assigned as a Text: GCC 12 misreads a literal assigned here (-Wrestrict).
        prog.command_code = Text("s");
        return;
    }
    if (prog.link.rx_id == static_cast<float>(SOUND_CHECK_ID)) {
        cue_receiver_check(prog);  // the code stays
        return;
    }
    for (int m = 0; m < prog.ed.entrant_count; ++m) {
        if (prog.ent.entrant_id[static_cast<std::size_t>(m)] == prog.link.rx_id) {
            prog.command_code = number_text(static_cast<float>(m)).substr(1);
            return;
        }
    }
    prog.command_code.clear();
}

}  // namespace kvel
