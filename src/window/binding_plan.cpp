#include "window/binding_plan.h"


#include "shared/per_edition.h"
#include "window/main_roles.h"

namespace kvel {

namespace {

class PlanWriter {
public:
    // `count` slots from `first_slot`, bound to prefix + number from `first_number`.
    void run(TableId table, int first_slot, FormId form, const char* prefix, int first_number,
             int count, int font_height) {
        for (int i = 0; i < count; ++i) one(table, first_slot + i, form, control_name(prefix, first_number + i), font_height);
    }
    void one(TableId table, int slot, FormId form, std::string name, int font_height) {
        steps.push_back({BindStep::Kind::Bind, table, slot, {form, std::move(name)}, font_height});
    }
    void show_main() { steps.push_back({BindStep::Kind::ShowMain, TableId::Button, 0, {}, 0}); }

    std::vector<BindStep> steps;
};

std::vector<BindStep> build(EditionId id) {
    const Edition& ed = edition(id);
    PlanWriter w;
    if (!ed.is_131()) return w.steps;
    const int entrants = ed.entrant_count;
    constexpr FormId kMain = FormId::MainForm, kNames = FormId::Form3, kSetup = FormId::Form4,
                     kAbout = FormId::Form2, kHelp = FormId::Form5;
    using enum TableId;

    // 1. Lap buttons, command bar, clear buttons.
    w.run(Button, 0, kMain, "BUTTON", 1, entrants, 12);
    w.run(Button, 25, kMain, "BUTTON", 26, 9, 12);
    if (ed.clear_buttons) w.run(Button, 50, kMain, "BUTTON", 51, 24, 12);

    // 2. Per entrant: lap list, split, best and position boxes, then the
    // Name/ID window's name and ID edits, so those are bound before the
    // main window shows.
    for (int n = 1; n <= entrants; ++n) {
        w.one(Edit, n - 1, kMain, control_name("EDIT", n), 12);
        w.one(Edit, n + 24, kMain, control_name("EDIT", n + 25), 14);
        w.one(Edit, n + 49, kMain, control_name("EDIT", n + 50), 14);
        w.one(Edit, n + 74, kMain, control_name("EDIT", n + 75), 14);
        w.one(Edit, n + 99, kNames, control_name("EDIT", n), 14);
        w.one(Edit, n + 124, kNames, control_name("EDIT", n + 25), 14);
    }

    // 3. Name labels, the race-time value and its two captions.
    w.run(Text, 0, kMain, "TEXT", 1, entrants, 14);
    w.one(Text, 24, kMain, "TEXT25", 16);
    w.run(Text, 25, kMain, "TEXT", 26, 2, 14);

    // 4. Group boxes.
    w.one(Other, 0, kMain, "GROUP4", 11);
    if (entrants == 24) w.one(Other, 62, kMain, "GROUP5", 11);
    if (ed.clear_buttons) w.one(Other, 63, kMain, "GROUP6", 11);

    // 5.
    w.show_main();

    // 6. Name/ID: row labels, the received-ID display, group and buttons.
    w.run(Other, 1, kNames, "TEXT", 1, entrants, 14);
    w.one(Other, 25, kNames, "TEXT25", 14);
    w.one(Other, 26, kNames, "EDIT25", 14);
    w.one(Other, 27, kNames, "GROUP1", 14);
    w.run(Other, 28, kNames, "BUTTON", 36, 3, 12);

    // 7. Setup.
    w.run(Other, 31, kSetup, "TEXT", 1, 6, 12);
    w.run(Other, 37, kSetup, "EDIT", 1, 3, 14);
    w.run(Other, 40, kSetup, "GROUP", 2, 2, 14);
    w.run(Other, 42, kSetup, "RADIO", 1, 3, 12);
    w.run(Other, 45, kSetup, "CHECK", 1, 4, 12);
    w.run(Other, 53, kSetup, "BUTTON", 39, 2, 12);

    // 8. About's texts.
    w.one(Other, 55, kAbout, "TEXT1", 18);
    w.one(Other, 56, kAbout, "TEXT2", 12);
    w.one(Other, 57, kAbout, "TEXT3", 12);
    w.one(Other, 59, kAbout, "TEXT5", 12);

    // 9. Help, then 10. About's Close button.
    w.one(Other, 61, kHelp, "LIST1", 12);
    w.one(Button, 34, kHelp, "BUTTON35", 12);
    w.one(Button, 40, kAbout, "BUTTON41", 12);
    return w.steps;
}

}  // namespace

const std::vector<BindStep>& binding_plan(EditionId id) {
    static const PerEdition<std::vector<BindStep>> all(build);
    return all[id];
}

TableSizes table_sizes(EditionId id) {
    const Edition& ed = edition(id);
    if (!ed.is_131()) return {};
    if (ed.clear_buttons) return {75, 151, 27, 64};
    return {42, 151, 27, ed.entrant_count == 24 ? 63 : 62};
}

}  // namespace kvel
