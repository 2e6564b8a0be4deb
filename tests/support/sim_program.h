// A program on the simulated platform with its working directory in a
// fresh folder, and a well-formed settings file to start from.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "settings/temp_folder.h"
#include "shared/edition.h"
#include "shared/program.h"

namespace kvel::testing {

struct SimProgram {
    explicit SimProgram(EditionId id = EditionId::E131_24c) : prog(sim, edition(id)) {
        sim.set_working_directory(folder.path());
    }
    TempFolder folder;
    sim::SimPlatform sim;
    Program prog;
};

// The 27 lines of a good settings file, without line ends: three named
// entrants, 21 unnamed ones, a 600 s race with a 5 s minimum lap, Position,
// Name and BEEP on, port 1, an empty spare text.
inline std::vector<std::string> sample_settings_lines() {
    std::vector<std::string> lines = {"Tom, 12 ", ", 0 ", "Ann Lee,-3 "};
    for (int k = 3; k < 24; ++k) lines.push_back(", " + std::to_string(k) + " ");
    lines.push_back(" 600 , 5 ");
    lines.push_back(" 1 , 1 , 0 , 0 , 0 , 1 , 0 ");
    lines.push_back(" 1 ,");
    return lines;
}

// Lines joined by CR LF, then `tail` (what a written file ends with by default).
inline std::string settings_file_of(const std::vector<std::string>& lines,
                                    const std::string& tail = "\r\n\x1A") {
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) bytes += (i ? "\r\n" : "") + lines[i];
    return bytes + tail;
}

}  // namespace kvel::testing
