// Which buttons have an event procedure, and the command code each stores:
// a table per edition, which the program's button procedures read.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "shared/edition.h"

namespace kvel {

struct ButtonProcedure {
    FormId form;
    std::string control;  // upper case, as laid out
    std::string code;     // the constant text it stores in command_code
    bool focus_main;      // main-window procedures refocus the main window
};

// Every procedure of an edition: main window first (command bar, lap
// buttons, clear buttons), then the dialogs'.
const std::vector<ButtonProcedure>& button_procedures(EditionId edition);

}  // namespace kvel
