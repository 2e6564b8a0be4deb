// The dialogs opened from the ready state of the whole program.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"

namespace kvel::test {
namespace {

// Returns the index of the first record of the given kind, also matching the target when one is
// given; an empty target matches any target. When nothing matches it returns records.size(), so
// callers check the result with ASSERT_LT before comparing the order of two records.
std::size_t first_record(const sim::SimPlatform& sim, std::string_view what, std::string_view target = {}) {
    for (std::size_t i = 0; i < sim.records.size(); ++i)
        if (sim.records[i].what == what && (target.empty() || sim.records[i].target == target)) return i;
    return sim.records.size();
}

// The key "n" opens Name/ID in the running program; half a time unit later row 0's name and ID are
// typed and OK is clicked, and the main window is closed at 3.0. The main window caption and the
// first settings line, which ends in "\r", must both show the new values.
TEST(DialogsInProgram, NameIdOkRefreshesCaptionsAndSettingsFile) {
    Scenario s(EditionId::E131_24c);
    s.write_settings(sample_settings());
    s.sim.key_at(s.ms(1.0), "n");
    s.sim.at(s.ms(1.5), [](sim::SimPlatform& sim) {
        sim.set_control_text(FormId::Form3, "EDIT1", "Zed");
        sim.set_control_text(FormId::Form3, "EDIT26", "77");
        sim.click(FormId::Form3, "BUTTON36");
    });
    s.sim.close_main_at(s.ms(3.0));
    EXPECT_EQ(s.run(), 0);

    EXPECT_EQ(s.sim.find("text", "MAINFORM.TEXT1").back().value, "Zed");
    EXPECT_EQ(s.settings().substr(0, 9), "Zed, 77 \r");
}

// A race time of 0 typed in Setup shows " -- " in the race-time caption and is written to the file
// as 604800, next to the low limit 5 on the same line.
TEST(DialogsInProgram, SetupOkWithZeroMinutesGivesNoLimit) {
    Scenario s(EditionId::E131_12);
    s.write_settings(sample_settings());
    s.sim.key_at(s.ms(1.0), "t");
    s.sim.at(s.ms(1.5), [](sim::SimPlatform& sim) {
        sim.set_control_text(FormId::Form4, "EDIT1", "0");
        sim.click(FormId::Form4, "BUTTON39");
    });
    s.sim.close_main_at(s.ms(3.0));
    EXPECT_EQ(s.run(), 0);

    EXPECT_EQ(s.sim.find("text", "MAINFORM.TEXT25").back().value, " -- ");
    EXPECT_NE(s.settings().find("\r\n 604800 , 5 \r\n"), std::string::npos);
}

// Version 1.21b: Exit clicked on the main window while Help is open; when
// Help closes, the ready loop meets "E" and asks.
TEST(DialogsInProgram, ExitClickedWhileHelpIsOpenAsksAfterItCloses) {
    Scenario s(EditionId::E121_10);
    s.write_settings(sample_settings());
    s.sim.key_at(s.ms(1.0), "h");
    int passes = 0;
    // Runs on each pass of the modal loop: the first pass clicks the main window's Exit button,
    // and the tenth closes Help. The single true answer then confirms the exit, so run returns 0.
    s.sim.on_modal_form = [&passes](sim::SimPlatform& sim, FormId form) {
        if (++passes == 1) sim.click(FormId::MainForm, "BUTTON5");
        if (passes == 10) sim.close_form(form);
    };
    s.sim.message_box_answers.push_back(true);
    EXPECT_EQ(s.run(), 0);

    // Help's modal record and its destroy must both come before the exit question, so the question
    // is asked only after Help has closed.
    const std::size_t modal = first_record(s.sim, "modal", "FORM5");
    const std::size_t ask = first_record(s.sim, "ask");
    ASSERT_LT(modal, s.sim.records.size());
    ASSERT_LT(ask, s.sim.records.size());
    EXPECT_LT(modal, ask);
    EXPECT_LT(first_record(s.sim, "destroy", "FORM5"), ask);
}

}  // namespace
}  // namespace kvel::test
