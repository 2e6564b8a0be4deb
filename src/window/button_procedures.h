// The button event procedures: each only stores its command code, and a
// main-window button's procedure gives the keyboard focus back to the main
// window. Which buttons have one, and which code, is a table per edition.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kvel {

struct Program;

struct ButtonProcedure {
    FormId form;
    std::string control;  // upper case, as laid out
    std::string code;     // the constant text it stores in command_code
    bool focus_main;      // main-window procedures refocus the main window
};

// Every procedure of an edition: main window first (command bar, lap
// buttons, clear buttons), then the dialogs'.
const std::vector<ButtonProcedure>& button_procedures(EditionId edition);

class ButtonProcedures final : public EventProcedures {
public:
    explicit ButtonProcedures(Program& prog);

    bool has_procedure(FormId form, std::string_view control) const override;
    void run_procedure(FormId form, std::string_view control) override;

private:
    const ButtonProcedure* find(FormId form, std::string_view control) const;

    Program& prog_;
    const std::vector<ButtonProcedure>& table_;
};

}  // namespace kvel
