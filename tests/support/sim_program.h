// A program on the simulated platform with its working directory in a
// fresh folder, for driving the program's routines one by one (a whole
// run of the program is a Scenario). The settings file fixtures come with
// it.
#pragma once

#include "platform/sim/sim_platform.h"
#include "program/program.h"
#include "shared/edition.h"
#include "support/settings_builder.h"
#include "support/temp_folder.h"

namespace kvel::test {

struct SimProgram {
    explicit SimProgram(EditionId id = EditionId::E131_24c) : prog(sim, edition(id)) {
        sim.set_working_directory(folder.path());
    }
    TempFolder folder;
    sim::SimPlatform sim;
    Program prog;
};

}  // namespace kvel::test
