// A simulated platform with all five windows of an edition created from
// their layouts, and a fresh program on it.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "shared/program.h"
#include "window/layout.h"

namespace kvel::test {

inline constexpr FormId kAllForms[] = {FormId::MainForm, FormId::Form2, FormId::Form3, FormId::Form4,
                                       FormId::Form5};

inline constexpr EditionId kAllEditions[] = {EditionId::E131_24c, EditionId::E131_24, EditionId::E131_12,
                                             EditionId::E121_12,  EditionId::E121_10, EditionId::E121_8};

struct WindowRig {
    explicit WindowRig(EditionId id) : prog(sim, edition(id)) {
        for (FormId form : kAllForms) sim.create_form(form, form_layout(id, form));
        sim.records.clear();
    }

    // Targets of the records of one kind, in order.
    std::vector<std::string> targets(std::string_view what) const {
        std::vector<std::string> out;
        for (const sim::Record& r : sim.find(what)) out.push_back(r.target);
        return out;
    }

    sim::SimPlatform sim;
    Program prog;
};

inline std::string edition_name(EditionId id) { return std::string(edition(id).program_name); }

}  // namespace kvel::test
