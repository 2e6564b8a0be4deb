/*
 * Holds one Program of a fixed edition behind a pimpl and drives it through the program's own
 * routines. The constructor builds and binds the main form and its dialogs, sets the benchmark
 * options and starts a race. passing feeds an entrant number and a clock value into capture_lap,
 * and the results methods call the program's own block building, file appending and export.
 */
#include "lap_rig.h"

#include <stdexcept>
#include <string>

#include "race/entries.h"
#include "race/lap_capture.h"
#include "results/results_block.h"
#include "results/results_file.h"
#include "program/control_binding.h"
#include "program/program.h"
#include "settings/dialogs.h"
#include "shared/text_file.h"
#include "window/controls.h"
#include "window/form_layouts.h"

namespace kvel::bench {

namespace {
constexpr EditionId kEdition = EditionId::E131_24c;
}  // namespace

struct LapRig::State {
    State(Platform& platform) : prog(platform, edition(kEdition)) {}
    Program prog;
};

// The form is created before the dialogs and bindings, and the options are set before new_race, so
// the first race starts with them in place.
LapRig::LapRig(Platform& platform, bool lap_time_to_clipboard) : s_(std::make_unique<State>(platform)) {
    Program& prog = s_->prog;
    platform.create_form(FormId::MainForm, form_layout(kEdition, FormId::MainForm));
    create_dialog_forms(prog);
    bind_control_tables(prog);
    prog.opt.race_time = kUnlimitedRaceTime;
    prog.opt.low_limit = 0;
    prog.opt.say_lap_time = lap_time_to_clipboard ? 1 : 0;
    prog.opt.sound_none = 1;
    new_race();
}

LapRig::~LapRig() = default;

int LapRig::entrants() const { return s_->prog.ed.entrant_count; }
int LapRig::lap_capacity() const { return s_->prog.ed.lap_capacity; }

void LapRig::new_race() {
    Program& prog = s_->prog;
    const MainControls& c = prog.ctl;
    // Clears every entrant's lap, split, best and position boxes before reset_race, whose result
    // is ignored.
    for (std::size_t e = 0; e < c.lap_list.size(); ++e)
        for (const ControlRef& box : {c.lap_list[e], c.split[e], c.best[e], c.position[e]}) prog.p.set_text(box, "");
    (void)reset_race(prog);
    set_running_buttons(prog);
}

void LapRig::passing(int entrant, double clock_s) {
    Program& prog = s_->prog;
    // The entrant goes in as command-code text (entrant 7 as "7"), and the race clock is set to
    // the passing time as a float.
    prog.command_code = std::to_string(entrant);
    prog.clock.race_clock = static_cast<float>(clock_s);
    capture_lap(prog);
}

int LapRig::laps(int entrant) const { return static_cast<int>(s_->prog.ent.laps.at(entrant)); }

std::string LapRig::build_results_block() const {
    return results_block(s_->prog, s_->prog.p.date_text()).bytes;
}

void LapRig::append_results_block(const std::filesystem::path& file, const std::string& block) {
    // A returned error is rethrown as a runtime_error carrying its message.
    if (auto error = append_text_file(file, block)) throw std::runtime_error(error->message);
}

void LapRig::export_results() { export_results_csv(s_->prog); }

}  // namespace kvel::bench
