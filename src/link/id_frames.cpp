// ID frames from the timing receiver and their translation into command
// codes.
#include "link/serial_link.h"
#include "program/program.h"
#include "program/sound_cues.h"
#include "shared/race_types.h"

namespace kvel {

namespace {

constexpr int kFrameLength = 3;

}  // namespace

bool read_id_frame(Program& prog) {
    if (prog.opt.com_port < 1 || !serial_input_waiting(prog)) return false;

    // A frame is three characters, or a blank and three characters.
    const Text first = serial_read(prog, 1);
    if (first.size() != 1) return false;
    const Text frame = first == " " ? serial_read(prog, kFrameLength)
                                    : first + serial_read(prog, kFrameLength - 1);
    // A frame cut short by a line error or a receiver that went quiet is
    // dropped.
    if (static_cast<int>(frame.size()) != kFrameLength) return false;
    prog.link.rx_id_text = frame;
    return true;
}

void decode_received_id(Program& prog) {
    prog.link.rx_id = to_stored(text_to_number(prog.link.rx_id_text));

    if (prog.link.rx_id == static_cast<float>(START_ID)) {
        prog.command_code = "s";
        return;
    }
    if (prog.link.rx_id == static_cast<float>(SOUND_CHECK_ID)) {
        cue_receiver_check(prog);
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
