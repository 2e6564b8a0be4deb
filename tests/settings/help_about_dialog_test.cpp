// The dialog windows at start-up, and Help and About: the dialog frame in
// version 1.31b, the platform's modal-form routine in 1.21b.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/dialog_rig.h"

namespace kvel::test {
namespace {

using Steps = std::vector<std::string>;

// Creates the dialog forms on a bare platform for each edition. 1.31b builds FORM2 to FORM5 up
// front, while 1.21b builds only FORM3 and FORM4. has_form skips forms that were not built, and
// every form that was built must start hidden.
TEST(DialogForms, CreatesTheDialogWindowsHiddenPerVersion) {
    for (EditionId id : kAllEditions) {
        SCOPED_TRACE(std::string(edition(id).program_name));
        sim::SimPlatform sim;
        Program prog(sim, edition(id));
        create_dialog_forms(prog);

        std::vector<std::string> created;
        for (const sim::Record& r : sim.find("create")) created.push_back(r.target);
        if (edition(id).is_131()) {
            EXPECT_EQ(created, (Steps{"FORM2", "FORM3", "FORM4", "FORM5"}));
        } else {
            // Help and About are built by the modal-form routine at each use.
            EXPECT_EQ(created, (Steps{"FORM3", "FORM4"}));
        }
        for (FormId form : {FormId::Form2, FormId::Form3, FormId::Form4, FormId::Form5})
            if (sim.has_form(form)) {
                EXPECT_FALSE(sim.form(form).visible);
            }
    }
}

// One dialog whose only way out is its close button: a label that also names the test instance,
// the routine that runs the dialog, its form, the form's name as it appears in records, and the
// close button.
struct CloseOnlyDialog {
    const char* what;
    void (*run)(Program&);
    FormId form;
    const char* form_name;
    const char* close_button;
};

const CloseOnlyDialog kCloseOnlyDialogs[] = {
    {"Help", run_help_dialog, FormId::Form5, "FORM5", "BUTTON35"},
    {"About", run_about_dialog, FormId::Form2, "FORM2", "BUTTON41"},
};

class HelpAboutDialog : public ::testing::TestWithParam<CloseOnlyDialog> {};

// The scheduled action runs while the dialog polls. It notes whether the dialog is shown while the
// main window is disabled, then clicks close. Steps are taken from the records after `from`, which
// leaves out those made when the rig bound its windows. Afterwards the form still exists, because
// it was hidden and not destroyed.
TEST_P(HelpAboutDialog, CloseLeavesOAndGivesTheMainWindowBack) {
    const CloseOnlyDialog& d = GetParam();
    DialogRig rig(EditionId::E131_24c);
    const std::size_t from = rig.sim.records.size();
    bool main_disabled_while_open = false;
    rig.sim.at(rig.soon(), [&](sim::SimPlatform& s) {
        main_disabled_while_open = s.form(d.form).visible && !s.form(FormId::MainForm).enabled;
        s.click(d.form, d.close_button);
    });
    d.run(rig.prog);

    EXPECT_TRUE(main_disabled_while_open);
    EXPECT_EQ(rig.prog.command_code, "O");
    const std::string f = d.form_name;
    // No control of its own gets the focus on opening; leaving hides the
    // window, then focuses, activates and enables the main window.
    EXPECT_EQ(window_steps(rig.sim, from),
              (Steps{"activate " + f, "show " + f + " 1", "enabled MAINFORM 0", "show " + f + " 0",
                     "focus MAINFORM", "activate MAINFORM", "enabled MAINFORM 1"}));
    EXPECT_TRUE(rig.sim.form(d.form).exists);
    EXPECT_EQ(rig.sim.focus_form_id(), FormId::MainForm);
}

TEST_P(HelpAboutDialog, WindowClosedThroughThePlatformIsBuiltAnewAtTheNextOpening) {
    const CloseOnlyDialog& d = GetParam();
    DialogRig rig(EditionId::E131_24);
    // The control as first built (LIST1 for Help, TEXT2 for About), kept to compare with the
    // window rebuilt at the next opening.
    const auto original = rig.sim.control(d.form, d.form == FormId::Form5 ? "LIST1" : "TEXT2");

    rig.sim.close_form_at(rig.soon(), d.form);
    const std::size_t from = rig.sim.records.size();
    d.run(rig.prog);

    // Short path: only the main window is activated and enabled again.
    const Steps steps = window_steps(rig.sim, from);
    const std::string f = d.form_name;
    // Guards the slice of the last three steps below.
    ASSERT_GE(steps.size(), 5u);
    EXPECT_EQ(Steps(steps.end() - 3, steps.end()),
              (Steps{"destroy " + f, "activate MAINFORM", "enabled MAINFORM 1"}));
    // When the window is closed through the platform, command_code stays empty, unlike the "O" set
    // by the close button.
    EXPECT_EQ(rig.prog.command_code, "");
    EXPECT_TRUE(rig.sim.form(FormId::MainForm).enabled);

    rig.sim.click_at(rig.soon(), d.form, d.close_button);
    const std::size_t again = rig.sim.records.size();
    d.run(rig.prog);
    EXPECT_EQ(window_steps(rig.sim, again).front(), "create " + f);
    const auto rebuilt = rig.sim.control(d.form, d.form == FormId::Form5 ? "LIST1" : "TEXT2");
    EXPECT_EQ(rebuilt.text, original.text);
    EXPECT_EQ(rebuilt.lines, original.lines);
    EXPECT_EQ(rig.prog.command_code, "O");
}

// The typed key stays in the key buffer and is not counted as an event, so the queue holds only
// the Exit click. That click is handled inside the dialog: its event is recorded once, the dialog
// is still open, and the key is still waiting afterwards.
TEST_P(HelpAboutDialog, MainWindowClickQueuedBeforeOpeningIsLostInside) {
    const CloseOnlyDialog& d = GetParam();
    DialogRig rig(EditionId::E131_12);
    // A key typed into the main window before the dialog waits for the
    // calling loop; a click still queued runs inside the dialog and is lost.
    rig.sim.type("s");
    rig.sim.click(FormId::MainForm, rig.names().main_exit_button);
    ASSERT_EQ(rig.sim.event_queue_size(), 1u);

    bool still_open = false;
    rig.sim.at(rig.soon(20), [&](sim::SimPlatform& s) {
        still_open = s.form(d.form).visible;
        s.click(d.form, d.close_button);
    });
    d.run(rig.prog);

    EXPECT_EQ(rig.sim.find("event", "MAINFORM.BUTTON32").size(), 1u);
    EXPECT_TRUE(still_open);
    EXPECT_EQ(rig.prog.command_code, "O");
    EXPECT_EQ(rig.sim.key_buffer_size(), 1u);
}

// Names each instance by its label, giving Help and About.
INSTANTIATE_TEST_SUITE_P(Version131, HelpAboutDialog, ::testing::ValuesIn(kCloseOnlyDialogs),
                         [](const auto& info) { return std::string(info.param.what); });

// Version 1.21b: the modal-form routine, the main window left usable, and
// command_code as the opener or a main-window button left it.
TEST(HelpAboutDialog121, ModalFormKeepsCommandCodeOfTheMainWindow) {
    // Each case sets the opener's command_code ("H" for Help, "I" for About) before the dialog
    // runs. An Exit click on the main window during the first pass must leave "E"; with no click
    // the code stays as the opener set it. The fifth pass closes the form.
    struct Case {
        EditionId edition;
        const CloseOnlyDialog* dialog;
        bool click_exit_meanwhile;
        const char* code_after;
    };
    const Case cases[] = {
        {EditionId::E121_12, &kCloseOnlyDialogs[0], false, "H"},
        {EditionId::E121_10, &kCloseOnlyDialogs[0], true, "E"},
        {EditionId::E121_8, &kCloseOnlyDialogs[1], false, "I"},
        {EditionId::E121_12, &kCloseOnlyDialogs[1], true, "E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(edition(c.edition).program_name) + " " + c.dialog->what);
        DialogRig rig(c.edition);
        rig.prog.command_code = c.dialog->form == FormId::Form5 ? "H" : "I";
        std::string shown_text;
        int passes = 0;
        rig.sim.on_modal_form = [&](sim::SimPlatform& s, FormId form) {
            ASSERT_EQ(form, c.dialog->form);
            ++passes;
            if (passes == 1) {
                // About's TEXT3 is read while the dialog is shown and must hold the version text.
                shown_text = form == FormId::Form2 ? s.text(form, "TEXT3") : "";
                if (c.click_exit_meanwhile) s.click(FormId::MainForm, rig.names().main_exit_button);
            }
            if (passes == 5) s.close_form(form);
        };
        const std::size_t from = rig.sim.records.size();
        c.dialog->run(rig.prog);

        EXPECT_EQ(rig.sim.find("modal", c.dialog->form_name).size(), 1u);
        EXPECT_EQ(rig.prog.command_code, c.code_after);
        if (c.dialog->form == FormId::Form2) {
            EXPECT_EQ(shown_text, "Version1.21b");
        }
        // In 1.21b the main window is never disabled while the dialog is open.
        for (const std::string& step : window_steps(rig.sim, from))
            EXPECT_NE(step, "enabled MAINFORM 0") << "the main window stays usable";
    }
}

}  // namespace
}  // namespace kvel::test
