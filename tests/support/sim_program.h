// A program on the simulated platform with its working directory in a
// fresh folder, for driving the program's routines one by one (a whole
// run of the program is a Scenario). The settings file fixtures come with
// it.
#pragma once

#include "platform/sim/sim_platform.h"
#include "program/control_binding.h"
#include "program/program.h"
#include "settings/dialogs.h"
#include "shared/edition.h"
#include "support/settings_builder.h"
#include "support/temp_folder.h"
#include "window/form_layouts.h"

namespace kvel::test {

struct SimProgram {
    explicit SimProgram(EditionId id = EditionId::E131_24c) : prog(sim, edition(id)) {
        sim.set_working_directory(folder.path());
    }
    // The main window from its layout, the hidden dialog windows and the
    // control tables bound to them, as start-up leaves them.
    void bind_windows() {
        sim.create_form(FormId::MainForm, form_layout(prog.ed.id, FormId::MainForm));
        create_dialog_forms(prog);
        bind_control_tables(prog);
    }
    TempFolder folder;
    sim::SimPlatform sim;
    Program prog;
};

}  // namespace kvel::test
