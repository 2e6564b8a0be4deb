// The button event procedures: each only stores its command code, and a
// main-window button's procedure gives the keyboard focus back to the main
// window. Which buttons have one, and which code, is the window layer's
// table per edition.
#pragma once

#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "window/button_procedures.h"

namespace kvel {

struct Program;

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
