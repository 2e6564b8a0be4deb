/*
 * Builds, for each edition, the control names of the Name/ID (FORM3) and Setup (FORM4) forms,
 * which the layouts, the bindings and the dialog references all read. Version 1.31b numbers the
 * rows in simple sequences, while version 1.21b uses its own numbers and splits its rows into two
 * ranges. Each table is built on the first call and then returned by reference from a
 * function-local static.
 */
#include "window/dialog_names.h"

#include "shared/per_edition.h"
#include "window/main_roles.h"

namespace kvel {

namespace {

// Rows of the Name/ID dialog: every entrant in version 1.31b; in version
// 1.21b the form's rows, ten in the 8-entrant edition.
int dialog_rows(const Edition& ed) {
    // Version 1.21b has 12 rows when there are 12 entrants and 10 rows for any other count, so the
    // 8-entrant edition gets 10.
    if (ed.is_131()) return ed.entrant_count;
    return ed.entrant_count == 12 ? 12 : 10;
}

NameIdFormNames build_name_id(EditionId id) {
    const Edition& ed = edition(id);
    NameIdFormNames n;
    const int rows = dialog_rows(ed);
    if (ed.is_131()) {
        // The fields follow the struct's order (ok, all_clear, cancel, rx_label, rx_display,
        // rows), so BUTTON38 is All Clear and BUTTON37 is Cancel.
        n = {"BUTTON36", "BUTTON38", "BUTTON37", "TEXT25", "EDIT25", {}};
        // Row r uses TEXT(r+1) as its label, EDIT(r+1) for the name and EDIT(r+26) for the ID; for
        // example, r = 0 gives TEXT1, EDIT1 and EDIT26.
        for (int r = 0; r < rows; ++r)
            n.rows.push_back({control_name("TEXT", r + 1), control_name("EDIT", r + 1),
                              control_name("EDIT", r + 26)});
        return n;
    }
    n = {"BUTTON20", "BUTTON22", "BUTTON21", "TEXT33", "EDIT64", {}};
    for (int r = 0; r < rows; ++r) {
        // Rows 0 to 9 use TEXT8 to TEXT17, EDIT1 to EDIT10 and EDIT54 to EDIT63. Only the 12-row
        // edition reaches the else branch: r = 10 gives TEXT38, EDIT73 and EDIT75, and r = 11
        // gives TEXT39, EDIT74 and EDIT76.
        if (r < 10)
            n.rows.push_back({control_name("TEXT", r + 8), control_name("EDIT", r + 1),
                              control_name("EDIT", r + 54)});
        else
            n.rows.push_back({control_name("TEXT", r + 28), control_name("EDIT", r + 63),
                              control_name("EDIT", r + 65)});
    }
    return n;
}

SetupFormNames build_setup(EditionId id) {
    // The braces fill ok, cancel, then edit (race time, low limit, port), then the six texts in
    // the order of SetupFormNames.
    if (edition(id).is_131())
        return {"BUTTON39", "BUTTON40", {"EDIT1", "EDIT2", "EDIT3"},
                {"TEXT1", "TEXT2", "TEXT3", "TEXT4", "TEXT5", "TEXT6"}};
    return {"BUTTON24", "BUTTON25", {"EDIT11", "EDIT12", "EDIT13"},
            {"TEXT18", "TEXT19", "TEXT20", "TEXT21", "TEXT22", "TEXT23"}};
}

}  // namespace

const NameIdFormNames& name_id_form_names(EditionId id) {
    static const PerEdition<NameIdFormNames> all(build_name_id);
    return all[id];
}

const SetupFormNames& setup_form_names(EditionId id) {
    static const PerEdition<SetupFormNames> all(build_setup);
    return all[id];
}

}  // namespace kvel
