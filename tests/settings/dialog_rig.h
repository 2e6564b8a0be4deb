// A program with its dialog windows created and its controls bound, on the
// simulated platform, for driving the dialogs directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "program/button_events.h"
#include "settings/dialogs.h"
#include "support/sim_program.h"
#include "window/controls.h"

namespace kvel::test {

// The dialog controls of each version, written out here so that a wrong
// name in the program's own tables shows up.
struct DialogNames {
    const char* setup_ok;
    const char* setup_cancel;
    const char* race_time_edit;
    const char* low_limit_edit;
    const char* com_port_edit;
    const char* names_ok;
    const char* names_cancel;
    const char* names_all_clear;
    const char* rx_display;
    const char* main_name_id_button;
    const char* main_exit_button;
    const char* race_time_label;
};

inline const DialogNames& names_of(const Edition& ed) {
    static const DialogNames v131{"BUTTON39", "BUTTON40", "EDIT1",    "EDIT2",    "EDIT3",   "BUTTON36",
                                  "BUTTON37", "BUTTON38", "EDIT25",   "BUTTON30", "BUTTON32", "TEXT25"};
    static const DialogNames v121{"BUTTON24", "BUTTON25", "EDIT11",   "EDIT12",   "EDIT13",  "BUTTON20",
                                  "BUTTON21", "BUTTON22", "EDIT64",   "BUTTON2",  "BUTTON5",  "TEXT36"};
    return ed.is_131() ? v131 : v121;
}

// Name and ID edit of a Name/ID row, and the main window's name caption of
// an entrant.
inline std::string name_edit_of(const Edition& ed, int row) {
    if (!ed.is_131() && row >= 10) return "EDIT" + std::to_string(73 + (row - 10));
    return "EDIT" + std::to_string(row + 1);
}
inline std::string id_edit_of(const Edition& ed, int row) {
    if (ed.is_131()) return "EDIT" + std::to_string(row + 26);
    if (row >= 10) return "EDIT" + std::to_string(75 + (row - 10));
    return "EDIT" + std::to_string(row + 54);
}
inline std::string name_caption_of(const Edition& ed, int entrant) {
    if (ed.is_131()) return "TEXT" + std::to_string(entrant + 1);
    if (entrant >= 10) return "TEXT" + std::to_string(37 + (entrant - 10));
    return "TEXT" + std::to_string(24 + entrant);
}
inline int dialog_rows_of(const Edition& ed) { return ed.id == EditionId::E121_8 ? 10 : ed.entrant_count; }

// The window-level steps the program took, in order: "show FORM4 1",
// "activate MAINFORM", "enabled MAINFORM 0", "focus FORM4.BUTTON39",
// "create FORM4", "destroy FORM4". Enabling single controls is left out.
inline std::vector<std::string> window_steps(const sim::SimPlatform& sim, std::size_t from = 0) {
    std::vector<std::string> steps;
    for (std::size_t i = from; i < sim.records.size(); ++i) {
        const sim::Record& r = sim.records[i];
        const bool form_target = r.target.find('.') == std::string::npos;
        if (r.what == "show" || (r.what == "enabled" && form_target))
            steps.push_back(r.what + " " + r.target + " " + r.value);
        else if (r.what == "activate" || r.what == "focus" || r.what == "create" || r.what == "destroy")
            steps.push_back(r.what + " " + r.target);
    }
    return steps;
}

struct DialogRig : SimProgram {
    explicit DialogRig(EditionId id) : SimProgram(id), procedures(prog) {
        // A dialog that never closes ends the test at once instead of after
        // an hour of virtual polling.
        sim.deadline_ms = sim.clock() + 60'000;
        sim.set_event_procedures(&procedures);
        bind_windows();
        prog.opt.race_time = 600;
        prog.opt.low_limit = 5;
        prog.opt.com_port = 0;
    }
    ~DialogRig() { sim.set_event_procedures(nullptr); }

    const DialogNames& names() const { return names_of(prog.ed); }
    // A moment after now, when the dialog is open and polling.
    std::int64_t soon(int ms = 5) const { return sim.clock() + ms; }

    std::filesystem::path settings_path() const { return folder.path() / prog.ed.settings_file; }
    bool settings_written() const { return folder.has(prog.ed.settings_file); }
    std::string settings_bytes() const { return folder.read(prog.ed.settings_file); }

    ButtonProcedures procedures;
};

}  // namespace kvel::test
