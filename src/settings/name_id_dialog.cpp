// Name/ID: the entrants' names and IDs in FORM3, and the received-ID
// display that shows each ID frame of value up to 128 while it is open.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/serial_link.h"
#include "program/control_binding.h"
#include "program/program.h"
#include "settings/dialog_frame.h"
#include "settings/dialogs.h"
#include "settings/name_entry.h"
#include "settings/settings_file.h"
#include "shared/readable_text.h"

namespace kvel {

namespace {

constexpr int kOkButtonSlot = 35;     // BUTTON36 in button_table
constexpr int kNameSlotBase = 100;    // edit_table: name edits of rows 0..23
constexpr int kIdSlotBase = 125;      // edit_table: ID edits of rows 0..23
constexpr long double kLargestShownId = 128;

// 1.31b reaches the row edits through edit_table (re-bound when the window
// is created anew); 1.21b addresses them by name at every use.
const ControlRef& name_edit(const Program& prog, int row) {
    if (prog.ed.is_131()) return prog.tables.edit_table.at(kNameSlotBase + row);
    return name_id_controls(prog.ed.id).name_edit.at(row);
}

const ControlRef& id_edit(const Program& prog, int row) {
    if (prog.ed.is_131()) return prog.tables.edit_table.at(kIdSlotBase + row);
    return name_id_controls(prog.ed.id).id_edit.at(row);
}

void fill(Program& prog, int rows) {
    for (int r = 0; r < rows; ++r) {
        prog.p.set_text(name_edit(prog, r), prog.ent.entrant_name[r]);
        prog.p.set_text(id_edit(prog, r), number_text(prog.ent.entrant_id[r]));
    }
}

// Reads one waiting ID frame and shows it; nothing is translated, so a
// start or receiver-check code does nothing here. A window closed while the
// frame came in shows nothing.
void show_received_id(Program& prog) {
    if (!take_id_frame(prog)) return;  // reads only with a port and input waiting
    const ControlRef& display = name_id_controls(prog.ed.id).rx_display;
    if (text_to_number(prog.link.rx_id_text) <= kLargestShownId && prog.p.form_exists(display.form))
        prog.p.set_text(display, prog.link.rx_id_text);
}

struct RefusedName {
    int row;
    NameFault fault;
    Text name;
};

// A row the operator cannot see is never refused, since it could not be
// corrected: its name goes back as the dialog filled it in.
std::optional<RefusedName> first_refused_name(Program& prog, int rows) {
    const std::vector<bool>& shown = name_id_controls(prog.ed.id).row_shown;
    for (int r = 0; r < rows; ++r) {
        if (!shown.at(r)) continue;
        Text name = prog.p.get_text(name_edit(prog, r));
        // Such a character is a "?" in the name's bytes, which would be
        // stored in its place.
        if (prog.p.holds_character_outside_code_page(name_edit(prog, r)))
            return RefusedName{r, NameFault::OutsideCodePage, std::move(name)};
        if (auto fault = name_fault(name)) return RefusedName{r, *fault, std::move(name)};
    }
    return std::nullopt;
}

// A short hint that names the row by the label beside it; a line break is
// invisible in the edit, so the name is quoted with control characters
// shown as their hex value.
void refuse_name(Program& prog, const RefusedName& refused) {
    const Text row = "Name in row \"" + name_id_controls(prog.ed.id).row_label.at(refused.row) + "\"";
    Text text;
    if (refused.fault == NameFault::LineBreak) {
        text = row + " (\"" + readable_text(refused.name) +
               "\") holds a line break. Type the name anew. Nothing was stored.";
    } else if (refused.fault == NameFault::OutsideCodePage) {
        text = row + " holds a character that Korvik Vimo cannot store, such as an emoji or a "
                     "Korean letter. Nothing was stored.";
    } else {
        text = row + ": a name cannot begin with a double quote (after any blanks), nor hold one "
                     "together with \",\" or \":\". Nothing was stored.";
    }
    prog.p.show_message(MessageKind::Modal, MessageTone::Notice, "Korvik Vimo", text);
    prog.p.set_focus(name_edit(prog, refused.row));
}

void read_back(Program& prog, int rows) {
    for (int r = 0; r < rows; ++r) {
        prog.ent.entrant_name[r] = prog.p.get_text(name_edit(prog, r));
        prog.ent.entrant_id[r] = to_stored(text_to_number(prog.p.get_text(id_edit(prog, r))));
    }
}

void clear_names(Program& prog, int rows) {
    for (int r = 0; r < rows; ++r) prog.p.set_text(name_edit(prog, r), "");
}

DialogStep dispatch(Program& prog, int rows, const Text& code) {
    if (code == cmd::kOk) {
        // Every row is checked before any is stored, so a refused OK
        // leaves the table as it was.
        if (std::optional<RefusedName> refused = first_refused_name(prog, rows)) {
            refuse_name(prog, *refused);
            return DialogStep::NextPass;
        }
        read_back(prog, rows);
        return DialogStep::Leave;
    }
    if (code == cmd::kCancel) return DialogStep::Leave;
    if (code == cmd::kAllClear) clear_names(prog, rows);
    return DialogStep::NextPass;
}

}  // namespace

void run_name_id_dialog(Program& prog) {
    const int rows = name_id_rows(prog.ed.id);
    DialogFrame frame;
    frame.form = FormId::Form3;
    if (prog.ed.is_131()) frame.recreated = [&] { rebind_name_id_rows(prog); };
    frame.fill = [&] { fill(prog, rows); };
    frame.focus_default_button = [&] {
        focus_dialog_button(prog, kOkButtonSlot, name_id_controls(prog.ed.id).ok_button);
    };
    frame.before_event = [&] { show_received_id(prog); };
    frame.reads_frames = true;
    frame.dispatch = [&](const Text& code) { return dispatch(prog, rows, code); };
    frame.before_hide = [&] { save_settings(prog); };
    frame.after_main_focus = [&] { show_entrant_names(prog); };
    run_dialog_frame(prog, frame);
}

}  // namespace kvel
