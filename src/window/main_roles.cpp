#include "window/main_roles.h"

#include "shared/per_edition.h"

namespace kvel {

std::string control_name(std::string_view prefix, int number) {
    return std::string(prefix) + std::to_string(number);
}

namespace {

MainRoleNames roles_131(const Edition& ed) {
    MainRoleNames r;
    for (int i = 0; i < kCommandBarButtons; ++i) r.command_bar[i] = control_name("BUTTON", 26 + i);
    r.race_time_caption = "TEXT26";
    r.race_time_value = "TEXT25";
    r.race_time_unit = "TEXT27";
    for (int k = 0; k < ed.entrant_count; ++k) {
        r.columns.push_back({
            .name_label = control_name("TEXT", 1 + k),
            .position = control_name("EDIT", 76 + k),
            .lap_button = control_name("BUTTON", 1 + k),
            .clear_button = ed.clear_buttons ? control_name("BUTTON", 51 + k) : std::string(),
            .split = control_name("EDIT", 26 + k),
            .best = control_name("EDIT", 51 + k),
            .lap_list = control_name("EDIT", 1 + k),
        });
    }
    return r;
}

// Version 1.21b: entrants 0 to 9 in one numbered run per role, entrants 10
// and 11 (12-entrant edition only) in a second run.
MainRoleNames roles_121(const Edition& ed) {
    MainRoleNames r;
    r.command_bar = {"BUTTON1", "BUTTON19", "BUTTON18", "BUTTON17", "BUTTON2",
                     "BUTTON23", "BUTTON5", "BUTTON6", "BUTTON3"};
    r.race_time_caption = "TEXT34";
    r.race_time_value = "TEXT36";
    r.race_time_unit = "TEXT35";
    struct Run { int name, position, lap_button, split, best, lap_list; };
    constexpr Run kFirstTen{24, 54, 7, 14, 24, 44};
    constexpr Run kLastTwo{37, 71, 26, 67, 69, 65};
    // The 8-entrant form still carries ten columns.
    const int columns = ed.entrant_count == 12 ? 12 : 10;
    for (int k = 0; k < columns; ++k) {
        // Column k takes the first run for k below 10 and the second run from k - 10 on. For
        // example, k = 11 gives TEXT38, EDIT72, BUTTON27, EDIT68, EDIT70 and EDIT66.
        const Run& run = k < 10 ? kFirstTen : kLastTwo;
        const int i = k < 10 ? k : k - 10;
        r.columns.push_back({
            .name_label = control_name("TEXT", run.name + i),
            .position = control_name("EDIT", run.position + i),
            .lap_button = control_name("BUTTON", run.lap_button + i),
            .clear_button = std::string(),
            .split = control_name("EDIT", run.split + i),
            .best = control_name("EDIT", run.best + i),
            .lap_list = control_name("EDIT", run.lap_list + i),
        });
    }
    return r;
}

MainRoleNames build(EditionId id) {
    const Edition& ed = edition(id);
    return ed.is_131() ? roles_131(ed) : roles_121(ed);
}

}  // namespace

const MainRoleNames& main_role_names(EditionId id) {
    // The function-local static is built from build on the first call, and every later call
    // returns a reference into that same table.
    static const PerEdition<MainRoleNames> all(build);
    return all[id];
}

}  // namespace kvel
