// The orderly end: ask, release the port and the sound device, write the
// settings file, end with exit code 0.
#include "settings/exit_sequence.h"

#include "link/serial_link.h"
#include "platform/platform.h"
#include "program/program.h"
#include "program/sound_cues.h"
#include "settings/settings_file.h"

namespace kvel {

void confirm_exit(Program& prog) {
    if (!prog.p.ask_ok_cancel("Korvik Vimo", "Korvik Vimo Exit ?")) return;

    // With no port configured no channel is open: the data files are closed
    // inside their own routines.
    if (prog.opt.com_port >= 1) close_all_channels(prog);
    close_sound_device(prog);
    // A settings file that cannot be written has been reported by now, in
    // a message the operator has closed that says the program ends; it
    // still ends, as asked, and the exit code tells a launcher that the
    // settings were not saved.
    const bool saved = save_settings(prog, AfterSave::ProgramEnds);
    throw ProgramEnd{saved ? 0 : 1};
}

}  // namespace kvel
