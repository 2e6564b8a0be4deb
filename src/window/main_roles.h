// The main window's control names by role, per edition. Version 1.31b and
// version 1.21b number the same roles differently; the layouts, the control
// bindings, the name captions and the button procedures all read this map.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shared/edition.h"

namespace kvel {

// One entrant column of the main window.
struct EntrantColumnNames {
    std::string name_label;
    std::string position;
    std::string lap_button;
    std::string clear_button;  // empty where the edition has none
    std::string split;
    std::string best;
    std::string lap_list;
};

inline constexpr int kCommandBarButtons = 9;

struct MainRoleNames {
    // Save, Start, CountStart, Reset, Name/ID, Setup, Exit, Info, Help.
    std::array<std::string, kCommandBarButtons> command_bar;
    std::string race_time_caption;  // "Race Time"
    std::string race_time_value;
    std::string race_time_unit;     // "min"
    std::vector<EntrantColumnNames> columns;  // one per column of the form
};

// The captions and codes of the command bar, in the order of command_bar.
inline constexpr std::array<std::string_view, kCommandBarButtons> kCommandBarCaptions = {
    "Save(A)", "Start(S+)", "CountStart(C.)", "Reset(R-)", "Name/ID(N)",
    "Setup(T)", "Exit(E)", "Info(I)", "Help(H)"};
inline constexpr std::array<std::string_view, kCommandBarButtons> kCommandBarCodes = {
    "A", "S", "C", "R", "N", "T", "E", "I", "H"};

const MainRoleNames& main_role_names(EditionId edition);

// "BUTTON" and 7 give "BUTTON7".
std::string control_name(std::string_view prefix, int number);

}  // namespace kvel
