// References to the controls the program writes, by role, and the control
// tables of version 1.31b.
#pragma once

#include <vector>

#include "platform/platform.h"
#include "shared/edition.h"

namespace kvel {

// The main window's controls by role, bound at start-up. Per-entrant
// vectors hold one entry per entrant column of the form (the 8-entrant
// edition's form has ten columns).
struct MainControls {
    ControlRef save, start, count, reset, name_id, setup, exit, info, help;
    ControlRef race_time_label;         // TEXT25, or TEXT36 in 1.21b
    std::vector<ControlRef> lap_list;   // lap list boxes
    std::vector<ControlRef> split;      // split boxes
    std::vector<ControlRef> best;       // best boxes
    std::vector<ControlRef> position;   // position boxes
    std::vector<ControlRef> name_label; // name captions
    // The command bar in the order Save, Reset, Name/ID, Setup, Exit, Info, Help.
    std::vector<ControlRef> bar_without_start_count() const {
        return {save, reset, name_id, setup, exit, info, help};
    }
};

// The Name/ID dialog's row edits and its other named controls.
struct NameIdControls {
    std::vector<ControlRef> name_edit, id_edit;
    // The caption beside each row as the layout shows it ("０" to "９" in
    // full-width digits, "/", "*", "A" ...), code page 932 bytes.
    std::vector<Text> row_label;
    // Whether the operator sees the row: the 8-entrant edition's rows 8 and
    // 9 stand below the buttons, outside the dialog.
    std::vector<bool> row_shown;
    ControlRef rx_display;  // EDIT25, or EDIT64 in 1.21b
    ControlRef ok_button;   // BUTTON36, or BUTTON20
};

struct SetupControls {
    ControlRef race_time, low_limit, com_port;    // EDIT1..3, or EDIT11..13
    ControlRef check_position, check_name, check_lap, check_lap_time;
    ControlRef radio_beep, radio_mci, radio_none;
    ControlRef ok_button;  // BUTTON39, or BUTTON24
};

// The four control tables of version 1.31b (empty in 1.21b).
struct ControlTables {
    std::vector<ControlRef> button_table, edit_table, text_table, other_control_table;
};

const NameIdControls& name_id_controls(EditionId edition);
const SetupControls& setup_controls(EditionId edition);
// Rows of the Name/ID dialog (10 in the 8-entrant edition).
int name_id_rows(EditionId edition);

}  // namespace kvel
