#include "window/button_procedures.h"


#include "shared/per_edition.h"
#include "shared/race_types.h"
#include "window/main_roles.h"

namespace kvel {

namespace {

struct DialogButton {
    FormId form;
    const char* control;
    std::string_view code;
};

// Close on Help and About, OK / Cancell / All Clear on Name/ID, OK /
// Cancell on Setup.
constexpr DialogButton kDialogButtons131[] = {
    {FormId::Form5, "BUTTON35", cmd::kOk},     {FormId::Form3, "BUTTON36", cmd::kOk},
    {FormId::Form3, "BUTTON37", cmd::kCancel}, {FormId::Form3, "BUTTON38", cmd::kAllClear},
    {FormId::Form4, "BUTTON39", cmd::kOk},     {FormId::Form4, "BUTTON40", cmd::kCancel},
    {FormId::Form2, "BUTTON41", cmd::kOk},
};

// Version 1.21b closes Help and About with their close boxes.
constexpr DialogButton kDialogButtons121[] = {
    {FormId::Form3, "BUTTON20", cmd::kOk},       {FormId::Form3, "BUTTON21", cmd::kCancel},
    {FormId::Form3, "BUTTON22", cmd::kAllClear}, {FormId::Form4, "BUTTON24", cmd::kOk},
    {FormId::Form4, "BUTTON25", cmd::kCancel},
};

std::vector<ButtonProcedure> build(EditionId id) {
    const MainRoleNames& roles = main_role_names(id);
    std::vector<ButtonProcedure> table;
    auto main_button = [&table](const std::string& control, std::string code) {
        table.push_back({FormId::MainForm, control, std::move(code), true});
    };
    for (int i = 0; i < kCommandBarButtons; ++i)
        main_button(roles.command_bar[i], std::string(kCommandBarCodes[i]));
    // A lap button posts its entrant's index, a clear button that index
    // plus the clear code base.
    for (std::size_t k = 0; k < roles.columns.size(); ++k)
        main_button(roles.columns[k].lap_button, std::to_string(k));
    for (std::size_t k = 0; k < roles.columns.size(); ++k)
        if (!roles.columns[k].clear_button.empty())
            main_button(roles.columns[k].clear_button, std::to_string(CLEAR_CODE_BASE + k));

    auto add_dialogs = [&table](const auto& buttons) {
        for (const DialogButton& b : buttons)
            table.push_back({b.form, b.control, std::string(b.code), false});
    };
    if (edition(id).is_131())
        add_dialogs(kDialogButtons131);
    else
        add_dialogs(kDialogButtons121);
    return table;
}

}  // namespace

const std::vector<ButtonProcedure>& button_procedures(EditionId id) {
    static const PerEdition<std::vector<ButtonProcedure>> all(build);
    return all[id];
}

}  // namespace kvel
