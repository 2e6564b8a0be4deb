// The Name/ID and Setup dialogs' control references per edition.

#include "shared/per_edition.h"
#include "window/controls.h"
#include "window/dialog_names.h"
#include "window/form_layouts.h"

namespace kvel {

namespace {

// Every row's label and name edit must exist in the FORM3 layout, because find's result is
// dereferenced without a check.
NameIdControls build_name_id(EditionId id) {
    const NameIdFormNames& names = name_id_form_names(id);
    const FormLayout& form = form_layout(id, FormId::Form3);
    NameIdControls c;
    for (const NameIdRowNames& row : names.rows) {
        c.name_edit.push_back({FormId::Form3, row.name_edit});
        c.id_edit.push_back({FormId::Form3, row.id_edit});
        c.row_label.push_back(form.find(row.label)->caption);
        // The row counts as shown unless its name edit carries kHidden in the layout; the label
        // and ID edit are not consulted.
        c.row_shown.push_back((form.find(row.name_edit)->flags & kHidden) == 0);
    }
    c.rx_display = {FormId::Form3, names.rx_display};
    c.ok_button = {FormId::Form3, names.ok};
    return c;
}

SetupControls build_setup(EditionId id) {
    const SetupFormNames& names = setup_form_names(id);
    // Only the edits and the OK button change their names between versions; the check boxes and
    // radio buttons have the same names in every edition.
    auto ref = [](const std::string& name) { return ControlRef{FormId::Form4, name}; };
    return {
        .race_time = ref(names.edit[0]),
        .low_limit = ref(names.edit[1]),
        .com_port = ref(names.edit[2]),
        .check_position = ref("CHECK1"),
        .check_name = ref("CHECK2"),
        .check_lap = ref("CHECK3"),
        .check_lap_time = ref("CHECK4"),
        .radio_beep = ref("RADIO1"),
        .radio_mci = ref("RADIO2"),
        .radio_none = ref("RADIO3"),
        .ok_button = ref(names.ok),
    };
}

}  // namespace

// A function-local static is constructed once, on the first call, so every later call returns a
// reference to the same table.
const NameIdControls& name_id_controls(EditionId id) {
    static const PerEdition<NameIdControls> all(build_name_id);
    return all[id];
}

const SetupControls& setup_controls(EditionId id) {
    static const PerEdition<SetupControls> all(build_setup);
    return all[id];
}

// The count comes from the name table alone, so this does not build the control references.
int name_id_rows(EditionId id) { return static_cast<int>(name_id_form_names(id).rows.size()); }

}  // namespace kvel
