// Hand-made layouts and event procedures for the simulated platform's tests.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"

namespace kvel::sim::testing {

inline ControlLayout control_layout(std::string name, ControlKind kind, std::uint32_t flags,
                                    std::string caption = {}) {
    ControlLayout c;
    c.name = std::move(name);
    c.kind = kind;
    c.x = c.y = 0;
    c.w = 40;
    c.h = 20;
    c.caption = caption.empty() ? c.name : std::move(caption);
    c.font_points = 10;
    c.flags = flags;
    return c;
}

inline FormLayout form_layout_named(std::string name) {
    FormLayout f;
    f.name = std::move(name);
    f.x = f.y = 0;
    f.w = 400;
    f.h = 300;
    return f;
}

// MAINFORM: a 20 x 5 text grid; BUTTON1, BUTTON2 (procedures, tab stops),
// BUTTON3 (no procedure), read-only EDIT1, label TEXT1.
inline FormLayout small_main_layout() {
    FormLayout f = form_layout_named("MAINFORM");
    f.grid_columns = 20;
    f.grid_rows = 5;
    f.controls = {control_layout("BUTTON1", ControlKind::PushButton, kTabStop),
                  control_layout("BUTTON2", ControlKind::PushButton, kTabStop),
                  control_layout("BUTTON3", ControlKind::PushButton, kTabStop),
                  control_layout("EDIT1", ControlKind::Edit, kReadOnly, " "),
                  control_layout("TEXT1", ControlKind::Label, 0, "Machine0")};
    return f;
}

// FORM4: a dialog with OK (BUTTON39), a check box, a radio group and a
// hidden edit box.
inline FormLayout small_dialog_layout() {
    FormLayout f = form_layout_named("FORM4");
    f.controls = {control_layout("BUTTON39", ControlKind::PushButton, kTabStop),
                  control_layout("CHECK1", ControlKind::CheckBox, kTabStop),
                  control_layout("RADIO3", ControlKind::RadioButton, kTabStop | kGroupStart),
                  control_layout("RADIO1", ControlKind::RadioButton, kTabStop),
                  control_layout("RADIO2", ControlKind::RadioButton, kTabStop),
                  control_layout("EDIT9", ControlKind::Edit, kHidden)};
    return f;
}

// Procedures for the named buttons; each logs its run and, on the main
// window, gives the focus back to the main window as the program's do.
class FakeProcedures final : public EventProcedures {
public:
    FakeProcedures(SimPlatform& sim, std::set<std::string> names) : sim_(sim), names_(std::move(names)) {}
    bool has_procedure(FormId, std::string_view control) const override {
        return names_.count(std::string(control)) != 0;
    }
    void run_procedure(FormId form, std::string_view control) override {
        ran.emplace_back(control);
        if (form == FormId::MainForm) sim_.focus_form(FormId::MainForm);
    }
    std::vector<std::string> ran;

private:
    SimPlatform& sim_;
    std::set<std::string> names_;
};

// Exit code of the ProgramEnd that `body` throws; -99 if it throws none.
inline int end_code(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramEnd& end) {
        return end.exit_code;
    }
    return -99;
}

}  // namespace kvel::sim::testing

namespace kvel::sim::testing {

// A platform with the small main window shown and procedures for BUTTON1,
// BUTTON2 and the dialog's BUTTON39.
class SimTest : public ::testing::Test {
protected:
    SimTest() {
        sim.set_event_procedures(&procedures);
        sim.create_form(FormId::MainForm, main_layout);
        sim.show_form(FormId::MainForm, true);
    }
    // Main-window control reference.
    static ControlRef main(std::string name) { return ControlRef{FormId::MainForm, std::move(name)}; }

    const FormLayout main_layout = small_main_layout();
    const FormLayout dialog_layout = small_dialog_layout();
    SimPlatform sim;
    FakeProcedures procedures{sim, {"BUTTON1", "BUTTON2", "BUTTON39"}};
};

}  // namespace kvel::sim::testing
