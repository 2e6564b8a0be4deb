// ID frames from the timing receiver and their translation into command
// codes.
//
// A frame's bytes are taken as they come, over as many passes as they take,
// so that no pass waits for the line: a frame counts in the pass that takes
// its third character, at the race clock of the race pass that took its
// first (when the receiver began to report the passing). A frame begun and
// then left without a byte for kFrameQuietMs (a stray byte, a line end
// after a frame, a receiver that stopped mid-frame) is dropped once a pass
// finds the line quiet after that time; bytes that were already waiting
// then still belong to it, as they may have come in time while a dialog or
// the countdown held the loop.
#include <cstdint>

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

// A frame is three characters, or a blank and three characters. It carries
// the race pass that takes its first byte or blank.
void take_frame_byte(LinkState& link, char byte, std::int64_t now, std::optional<RacePass> pass) {
    if (!frame_begun(link)) link.frame_pass = pass;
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
bool collect_frame(Program& prog, std::optional<RacePass> pass) {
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
                take_frame_byte(link, static_cast<char>(byte), prog.p.now_ms(), pass);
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
    link.frame_pass.reset();
}

bool read_id_frame(Program& prog, std::optional<RacePass> pass) {
    if (prog.opt.com_port < 1) return false;
    if (!pass) prog.link.frame_pass.reset();
    tend_lost_port(prog);
    hand_over_output(prog);
    if (!collect_frame(prog, pass)) return false;
    prog.link.rx_id_text = prog.link.frame_bytes;
    prog.link.rx_id_pass = prog.link.frame_pass;
    drop_partial_frame(prog.link);
    return true;
}

void decode_received_id(Program& prog) {
    prog.link.rx_id = to_stored(text_to_number(prog.link.rx_id_text));

    if (prog.link.rx_id == static_cast<float>(START_ID)) {
        // Assigned as a Text: GCC 12 misreads a literal assigned here (-Wrestrict).
        prog.command_code = Text("s");
        prog.clock.frame_pass = prog.link.rx_id_pass;
        return;
    }
    if (prog.link.rx_id == static_cast<float>(SOUND_CHECK_ID)) {
        cue_receiver_check(prog);  // the code, and the clock it carries, stay
        return;
    }
    prog.clock.frame_pass = prog.link.rx_id_pass;
    for (int m = 0; m < prog.ed.entrant_count; ++m) {
        if (prog.ent.entrant_id[static_cast<std::size_t>(m)] == prog.link.rx_id) {
            prog.command_code = number_text(static_cast<float>(m)).substr(1);
            return;
        }
    }
    prog.command_code.clear();
}

}  // namespace kvel
