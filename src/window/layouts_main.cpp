// MAINFORM of every edition: command bar, race-time row, lap buttons and
// one column of boxes per entrant.
#include <array>
#include <vector>

#include "window/cp932_texts.h"
#include "window/form_builders.h"
#include "window/layout_builders.h"
#include "window/main_roles.h"

namespace kvel {

namespace {

constexpr int kBarY = 2, kBarHeight = 22, kBarPoints = 10;
constexpr int kLapButtonPoints = 11;
constexpr const char* kSplitBestCaption = " Split / Best ";

// Lap button of entrant k: "０" to "９", "/", "＊", then the entrant's index.
std::string lap_button_caption(int k) {
    if (k < 10) return cp932::full_width_digit(k);
    if (k == 10) return "/";
    if (k == 11) return std::string(cp932::kFullWidthStar);
    return std::to_string(k);
}

// Name captions until the names are loaded; the 12-entrant forms show the
// keys of entrants 10 and 11 instead of their numbers.
std::string name_caption(int k, int columns) {
    if (columns == 12 && k == 10) return "Machine/";
    if (columns == 12 && k == 11) return "Machine*";
    return "Machine" + std::to_string(k);
}

FormLayout main_frame(const Edition& ed, Box outer, int grid_columns, int grid_rows) {
    FormLayout f{};
    f.name = "MAINFORM";
    f.caption = std::string(ed.main_title);
    f.x = outer.x;
    f.y = outer.y;
    f.w = outer.w;
    f.h = outer.h;
    f.flags = kFormCloseBox | kFormMinimizeBox;
    f.font_face = "FixedSys";
    f.font_pixels = 18;
    f.grid_columns = grid_columns;
    f.grid_rows = grid_rows;
    // The 1.31b window waits hidden until start-up shows it.
    if (!ed.is_131()) f.flags |= kFormShownAtCreation;
    return f;
}

void add_command_bar(FormLayout& f, const MainRoleNames& roles, const std::array<int, 9>& x,
                     const std::array<int, 9>& w) {
    for (int i = 0; i < kCommandBarButtons; ++i)
        f.controls.push_back(push_button(roles.command_bar[i], {x[i], kBarY, w[i], kBarHeight},
                                         kCommandBarCaptions[i], kBarPoints));
}

ControlLayout sound_control() { return sound_device("MCI1", {441, 26, 48, 30}); }

// ---- version 1.31b ----

constexpr int kColumnPitch = 84;
constexpr int kBottomHalf = 340;  // entrants 12 to 23 stand this much lower

bool narrow_clear_button(int k) {
    constexpr int kNarrow[] = {52, 58, 62, 64, 71, 74};
    for (int n : kNarrow)
        if (51 + k == n) return true;
    return false;
}

// Where the lap buttons stand in the columns, BUTTON2 and BUTTON14 are
// one pixel narrower.
bool narrow_column_lap_button(int k) { return k == 1 || k == 13; }

void add_race_time_row_131(FormLayout& f, const MainRoleNames& roles) {
    f.controls.push_back(label(roles.race_time_caption, {231, 38, 77, 18}, "Race Time", 12, Align::Right));
    ControlLayout value = label(roles.race_time_value, {315, 34, 70, 20}, "", 14, Align::Right);
    value.bg = kWhite;
    value.flags |= kBorder;
    f.controls.push_back(value);
    f.controls.push_back(label(roles.race_time_unit, {392, 38, 35, 18}, "min", 12, Align::Left));
}

// The clear-button edition carries the lap buttons in a strip at the top.
void add_lap_button_strip(FormLayout& f, const MainRoleNames& roles) {
    f.controls.push_back(group_box("GROUP6", {427, 24, 581, 34}, "M.Count", 10));
    for (std::size_t k = 0; k < roles.columns.size(); ++k) {
        const int n = static_cast<int>(k);
        f.controls.push_back(push_button(roles.columns[k].lap_button, {497 + 21 * n, 34, 21, 20},
                                         lap_button_caption(n), kLapButtonPoints));
    }
}

void add_entrant_column_131(FormLayout& f, const Edition& ed, const EntrantColumnNames& names, int k,
                            int lap_list_height) {
    const int entrants = ed.entrant_count;
    const int x0 = 7 + kColumnPitch * (k % 12);
    const int dy = k < 12 ? 0 : kBottomHalf;
    Box name_at{x0, 60 + dy, 77, 18};
    if (k == 0 && !ed.clear_buttons && entrants == 24) name_at = {14, 60, 70, 18};
    f.controls.push_back(name_label(names.name_label, name_at, name_caption(k, entrants), 11));
    f.controls.push_back(read_only_box(names.position, {x0, 82 + dy, 42, 22}, 12));
    if (ed.clear_buttons) {
        const int w = narrow_clear_button(k) ? 28 : 29;
        f.controls.push_back(push_button(names.clear_button, {x0 + 49, 84 + dy, w, 20}, "Cr", 11));
    } else {
        const int w = narrow_column_lap_button(k) ? 28 : 29;
        f.controls.push_back(push_button(names.lap_button, {x0 + 49, 84 + dy, w, 20},
                                         lap_button_caption(k), kLapButtonPoints));
    }
    f.controls.push_back(read_only_box(names.split, {x0, 120 + dy, 70, 22}, 12));
    f.controls.push_back(read_only_box(names.best, {x0, 142 + dy, 70, 22}, 12));
    f.controls.push_back(lap_list_box(names.lap_list, {x0, 170 + dy, kColumnPitch, lap_list_height}, 10));
}

FormLayout main_131(const Edition& ed) {
    const MainRoleNames& roles = main_role_names(ed.id);
    Box outer{0, 0, 1023, 767};
    if (ed.id == EditionId::E131_24) outer = {1, 0, 1023, 767};
    if (ed.id == EditionId::E131_12) outer = {1, 1, 1023, 709};
    FormLayout f = main_frame(ed, outer, 130, 50);

    add_command_bar(f, roles, {7, 91, 259, 427, 511, 679, 763, 847, 931},
                    {77, 161, 161, 77, 161, 77, 77, 77, 77});
    add_race_time_row_131(f, roles);
    if (ed.clear_buttons) add_lap_button_strip(f, roles);
    f.controls.push_back(group_box("GROUP4", {0, 106, 1008, 62}, kSplitBestCaption, 10));
    if (ed.entrant_count == 24)
        f.controls.push_back(group_box("GROUP5", {0, 106 + kBottomHalf, 1008, 62}, kSplitBestCaption, 10));
    const int lap_list_height = ed.entrant_count == 24 ? 225 : 506;
    for (std::size_t k = 0; k < roles.columns.size(); ++k)
        add_entrant_column_131(f, ed, roles.columns[k], static_cast<int>(k), lap_list_height);
    f.controls.push_back(sound_control());
    return f;
}

// ---- version 1.21b ----

struct Window121 {
    Box outer;
    int grid_columns, grid_rows;
    std::array<int, 9> bar_x, bar_w;
    std::vector<int> label_x;       // name label and position box
    std::vector<int> lap_button_x;
    std::vector<int> box_x;         // split, best and lap list boxes
    int lap_list_height;
    int group_width;
};

const Window121& window_121(EditionId id) {
    static const Window121 k12{
        {1, 1, 946, 709}, 118, 38,
        {7, 84, 238, 392, 476, 630, 707, 784, 861}, {70, 147, 147, 70, 147, 70, 70, 70, 70},
        {7, 84, 161, 238, 315, 392, 476, 553, 630, 707, 784, 861},
        {49, 126, 203, 280, 357, 434, 518, 595, 672, 749, 826, 903},
        {14, 91, 168, 245, 322, 399, 476, 553, 630, 707, 784, 861},
        506, 924};
    static const Window121 k10{
        {1, 0, 792, 590}, 100, 32,
        {7, 84, 196, 315, 399, 476, 553, 630, 707}, {70, 105, 112, 70, 70, 70, 70, 70, 70},
        {7, 84, 161, 238, 315, 399, 476, 553, 630, 707},
        {49, 126, 203, 280, 357, 441, 518, 595, 672, 749},
        {14, 91, 168, 245, 322, 399, 476, 553, 630, 707},
        386, 770};
    static const Window121 k8{
        {1, 0, 638, 470}, 100, 32,
        {7, 70, 140, 252, 322, 392, 455, 511, 567}, {63, 70, 112, 70, 70, 63, 56, 56, 56},
        {7, 84, 161, 238, 322, 399, 476, 553, 658, 707},
        {49, 126, 203, 280, 364, 441, 518, 595, 672, 749},
        {14, 91, 168, 245, 322, 399, 476, 553, 658, 707},
        266, 616};
    if (id == EditionId::E121_12) return k12;
    if (id == EditionId::E121_10) return k10;
    return k8;
}

void add_race_time_row_121(FormLayout& f, const MainRoleNames& roles) {
    f.controls.push_back(label(roles.race_time_caption, {231, 38, 77, 18}, "Race Time", 11, Align::Right));
    ControlLayout value = label(roles.race_time_value, {315, 32, 70, 20}, "", 12, Align::Left);
    value.bg = kWhite;
    value.flags |= kBorder;
    f.controls.push_back(value);
    f.controls.push_back(label(roles.race_time_unit, {392, 38, 35, 18}, "min", 11, Align::Left));
}

FormLayout main_121(const Edition& ed) {
    const MainRoleNames& roles = main_role_names(ed.id);
    const Window121& w = window_121(ed.id);
    FormLayout f = main_frame(ed, w.outer, w.grid_columns, w.grid_rows);

    add_command_bar(f, roles, w.bar_x, w.bar_w);
    add_race_time_row_121(f, roles);
    f.controls.push_back(group_box("GROUP4", {7, 106, w.group_width, 62}, kSplitBestCaption, 10));
    const int columns = static_cast<int>(roles.columns.size());
    for (int k = 0; k < columns; ++k) {
        const EntrantColumnNames& names = roles.columns[k];
        // The 8-entrant form keeps two further columns beyond its client
        // area, out of reach of Tab.
        const bool beyond_entrants = k >= ed.entrant_count;
        f.controls.push_back(name_label(names.name_label, {w.label_x[k], 60, 70, 18}, name_caption(k, columns), 11));
        f.controls.push_back(read_only_box(names.position, {w.label_x[k], 82, 35, 22}, 12));
        ControlLayout lap = push_button(names.lap_button, {w.lap_button_x[k], 84, k == 1 ? 28 : 29, 20},
                                        lap_button_caption(k), kLapButtonPoints);
        if (beyond_entrants) lap.flags &= ~kTabStop;
        f.controls.push_back(lap);
        f.controls.push_back(read_only_box(names.split, {w.box_x[k], 120, 64, 22}, 12));
        f.controls.push_back(read_only_box(names.best, {w.box_x[k], 142, 64, 22}, 12));
        const int list_h = beyond_entrants ? 390 : w.lap_list_height;
        f.controls.push_back(lap_list_box(names.lap_list, {w.box_x[k], 170, 77, list_h}, beyond_entrants ? 10 : 11));
    }
    f.controls.push_back(sound_control());
    return f;
}

}  // namespace

FormLayout build_main_layout(EditionId id) {
    const Edition& ed = edition(id);
    return ed.is_131() ? main_131(ed) : main_121(ed);
}

}  // namespace kvel
