// A simulated platform with all five windows of an edition created from
// their layouts, and a fresh program on it.
#pragma once

#include <string>
#include <vector>

#include "support/all_forms.h"
#include "support/sim_program.h"
#include "window/form_layouts.h"

namespace kvel::test {

struct WindowRig : SimProgram {
    explicit WindowRig(EditionId id) : SimProgram(id) {
        for (FormId form : kAllForms) sim.create_form(form, form_layout(id, form));
        sim.records.clear();
    }

    // Targets of the records of one kind, in order.
    std::vector<std::string> targets(std::string_view what) const {
        std::vector<std::string> out;
        for (const sim::Record& r : sim.find(what)) out.push_back(r.target);
        return out;
    }
};

inline std::string edition_name(EditionId id) { return std::string(edition(id).program_name); }

}  // namespace kvel::test
