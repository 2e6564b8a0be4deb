// Setup: the options in FORM4. OK reads every control back; OK and Cancel
// both rewrite the settings file.
#include <array>
#include <utility>

#include "program/program.h"
#include "program/race_time_label.h"
#include "settings/dialog_frame.h"
#include "settings/dialogs.h"
#include "settings/settings_file.h"
#include "settings/setup_fields.h"

namespace kvel {

namespace {

constexpr int kOkButtonSlot = 38;  // BUTTON39 in button_table

// The flag options with their check boxes and radio buttons, in fill order.
std::array<std::pair<const ControlRef*, float*>, 7> flag_controls(const SetupControls& c,
                                                                  Options& o) {
    return {{{&c.check_position, &o.say_position},
             {&c.check_name, &o.say_name},
             {&c.check_lap, &o.say_lap},
             {&c.check_lap_time, &o.say_lap_time},
             {&c.radio_beep, &o.sound_beep},
             {&c.radio_mci, &o.sound_mci},
             {&c.radio_none, &o.sound_none}}};
}

void fill(Program& prog, const SetupControls& c) {
    Platform& p = prog.p;
    for (auto [control, flag] : flag_controls(c, prog.opt)) p.set_checked(*control, flag_checked(*flag));
    p.set_text(c.race_time, race_time_field(prog.opt.race_time));
    p.set_text(c.low_limit, low_limit_field(prog.opt.low_limit));
    p.set_text(c.com_port, com_port_field(prog.opt.com_port));
}

void read_back(Program& prog, const SetupControls& c) {
    Platform& p = prog.p;
    for (auto [control, flag] : flag_controls(c, prog.opt)) *flag = flag_from_check(p.is_checked(*control));
    const float race_time = race_time_from_field(p.get_text(c.race_time));
    prog.opt.low_limit = low_limit_from_field(p.get_text(c.low_limit));
    prog.opt.com_port = com_port_from_field(p.get_text(c.com_port));
    prog.opt.race_time = race_time;
    // Also brings a race time beyond the no-limit value down to it.
    show_race_time(prog);
}

}  // namespace

void run_setup_dialog(Program& prog) {
    const SetupControls& c = setup_controls(prog.ed.id);
    DialogFrame frame;
    frame.form = FormId::Form4;
    frame.fill = [&] { fill(prog, c); };
    frame.focus_default_button = [&] { focus_dialog_button(prog, kOkButtonSlot, c.ok_button); };
    frame.dispatch = [&](const Text& code) {
        if (code == cmd::kOk) {
            read_back(prog, c);
            return DialogStep::Leave;
        }
        return code == cmd::kCancel ? DialogStep::Leave : DialogStep::NextPass;
    };
    frame.before_hide = [&] {
        prog.command_code.clear();
        save_settings(prog);
    };
    run_dialog_frame(prog, frame);
}

}  // namespace kvel
