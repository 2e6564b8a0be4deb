// Start-up binding of the control tables and role references, the Name/ID
// rows' re-binding, and the entrant name captions.
#include "program/control_binding.h"

#include "program/program.h"
#include "window/binding_plan.h"
#include "window/controls.h"
#include "window/dialog_names.h"
#include "window/main_roles.h"

namespace kvel {

namespace {

// The place that every bind made during start-up binding reports with its failure.
constexpr const char* kBindPlace = "bind_control_tables";

// Gives the window name used in the missing-control message; a FormId outside the five yields "?".
const char* form_name(FormId form) {
    switch (form) {
        case FormId::MainForm: return "MAINFORM";
        case FormId::Form2: return "FORM2";
        case FormId::Form3: return "FORM3";
        case FormId::Form4: return "FORM4";
        case FormId::Form5: return "FORM5";
    }
    return "?";
}

// A control named by the layouts must exist; a missing one ends the program.
ControlRef bind(Program& prog, ControlRef ref, const char* place) {
    // fail throws ProgramEnd, so a missing control never returns; a found one is returned
    // unchanged, letting callers bind and store in one step.
    if (!prog.p.has_control(ref))
        fail(prog, kErrorControlMissing, place,
             std::string("Control not found: ") + form_name(ref.form) + "." + ref.name);
    return ref;
}

// Maps a TableId to its vector; a value outside the four falls back to the other-control table.
std::vector<ControlRef>& table_of(ControlTables& tables, TableId id) {
    switch (id) {
        case TableId::Button: return tables.button_table;
        case TableId::Edit: return tables.edit_table;
        case TableId::Text: return tables.text_table;
        case TableId::Other: return tables.other_control_table;
    }
    return tables.other_control_table;
}

ControlRef main_ref(const std::string& name) { return {FormId::MainForm, name}; }

// The role references of MainControls, from the edition's role map.
void fill_main_controls(MainControls& ctl, const MainRoleNames& roles) {
    // The pointer array fixes the order: command_bar[0] goes to save, [1] to start, and so on to
    // [8] for help, so the role map must list the buttons in this order.
    ControlRef* bar[kCommandBarButtons] = {&ctl.save, &ctl.start, &ctl.count, &ctl.reset, &ctl.name_id,
                                           &ctl.setup, &ctl.exit, &ctl.info, &ctl.help};
    for (int i = 0; i < kCommandBarButtons; ++i) *bar[i] = main_ref(roles.command_bar[i]);
    ctl.race_time_label = main_ref(roles.race_time_value);
    // Cleared first so that the five per-column lists hold exactly one entry per column of the
    // role map and always stay the same length.
    ctl.lap_list.clear();
    ctl.split.clear();
    ctl.best.clear();
    ctl.position.clear();
    ctl.name_label.clear();
    for (const EntrantColumnNames& column : roles.columns) {
        ctl.lap_list.push_back(main_ref(column.lap_list));
        ctl.split.push_back(main_ref(column.split));
        ctl.best.push_back(main_ref(column.best));
        ctl.position.push_back(main_ref(column.position));
        ctl.name_label.push_back(main_ref(column.name_label));
    }
}

// Sizes each table for the edition with empty references, then follows the binding plan in order.
// A ShowMain step shows the main window at that point; every other step binds its control into its
// slot and sets its font height.
void bind_tables_131(Program& prog) {
    const TableSizes sizes = table_sizes(prog.ed.id);
    ControlTables& t = prog.tables;
    t.button_table.assign(sizes.button, ControlRef{});
    t.edit_table.assign(sizes.edit, ControlRef{});
    t.text_table.assign(sizes.text, ControlRef{});
    t.other_control_table.assign(sizes.other, ControlRef{});
    for (const BindStep& step : binding_plan(prog.ed.id)) {
        if (step.kind == BindStep::Kind::ShowMain) {
            prog.p.show_form(FormId::MainForm, true);
            continue;
        }
        // step.slot must lie below the size that table_sizes gives this table.
        ControlRef& slot = table_of(t, step.table)[step.slot];
        slot = bind(prog, step.control, kBindPlace);
        prog.p.set_font_height(slot, step.font_height);
    }
}

// Version 1.21b: no tables and no font heights; the command bar and the
// entrant boxes are looked up once, everything else by name where used.
void bind_roles_121(Program& prog, const MainControls& ctl) {
    // Only checks that each control exists; the returned references are not kept, and the name
    // labels are not checked here.
    for (const ControlRef& button : {ctl.save, ctl.start, ctl.count, ctl.reset, ctl.name_id, ctl.setup,
                                     ctl.exit, ctl.info, ctl.help})
        bind(prog, button, kBindPlace);
    // Indexes all four lists by the lap_list length, relying on fill_main_controls having made
    // them equal.
    for (std::size_t k = 0; k < ctl.lap_list.size(); ++k) {
        bind(prog, ctl.lap_list[k], kBindPlace);
        bind(prog, ctl.split[k], kBindPlace);
        bind(prog, ctl.best[k], kBindPlace);
        bind(prog, ctl.position[k], kBindPlace);
    }
}

}  // namespace

// The role references are built in a local copy and moved into prog.ctl only after binding
// succeeds, so a fail during binding leaves prog.ctl untouched.
void bind_control_tables(Program& prog) {
    MainControls ctl;
    fill_main_controls(ctl, main_role_names(prog.ed.id));
    if (prog.ed.is_131())
        bind_tables_131(prog);
    else
        bind_roles_121(prog, ctl);
    prog.ctl = std::move(ctl);
}

void rebind_name_id_rows(Program& prog) {
    if (!prog.ed.is_131()) return;  // 1.21b addresses the rows by name at each use
    std::vector<ControlRef>& edits = prog.tables.edit_table;
    // Grows the edit table back to the edition's size if it is shorter, so that the slots written
    // below exist.
    if (edits.size() < static_cast<std::size_t>(table_sizes(prog.ed.id).edit))
        edits.resize(table_sizes(prog.ed.id).edit);
    const NameIdFormNames& names = name_id_form_names(prog.ed.id);
    for (std::size_t r = 0; r < names.rows.size(); ++r) {
        // Name edits occupy slots from 100 and ID edits slots from 125, so row 3 goes to slots 103
        // and 128. At most 25 rows fit before the name slots run into the ID slots.
        edits[100 + r] = bind(prog, {FormId::Form3, names.rows[r].name_edit}, "rebind_name_id_rows");
        edits[125 + r] = bind(prog, {FormId::Form3, names.rows[r].id_edit}, "rebind_name_id_rows");
    }
}

void show_entrant_names(Program& prog) {
    const MainRoleNames& roles = main_role_names(prog.ed.id);
    // Column k shows entrant_name[k], a 24-entry array, so the role map may have at most 24
    // columns. The labels are set by name without a bind check.
    for (std::size_t k = 0; k < roles.columns.size(); ++k)
        prog.p.set_text(main_ref(roles.columns[k].name_label), prog.ent.entrant_name[k]);
}

}  // namespace kvel
