/*
 * Checks each edition's table of button procedures: how many sit on the main window and on
 * dialogs, which command code each button posts, and whether it hands focus back to the main
 * window. It also checks which buttons have no procedure, that every procedure names a laid-out
 * push button, and the full path from a simulated click through the event queue to the posted
 * code. Every row builds a fresh WindowRig and a ButtonProcedures over that rig's program, so no
 * state passes between rows. command_code is primed with "x", so an unchanged value shows that no
 * procedure ran.
 */
#include <gtest/gtest.h>

#include "program/button_events.h"
#include "window/window_rig.h"

namespace kvel {
namespace {

using test::edition_name;
using test::WindowRig;
using E = EditionId;
using F = FormId;

// Counts procedures on the main window when main_window is true, and otherwise those on every
// other form, so the two counts add up to the edition's whole list.
int count_procedures(E id, bool main_window) {
    int n = 0;
    for (const ButtonProcedure& p : button_procedures(id))
        if ((p.form == F::MainForm) == main_window) ++n;
    return n;
}

TEST(ButtonProcedures, HowManyEachEditionHas) {
    struct Row { E edition; int main_window, dialogs; };
    // Counts are exact, so adding or dropping a single procedure in any edition's table fails its
    // row.
    const Row rows[] = {
        {E::E131_24c, 57, 7}, {E::E131_24, 33, 7}, {E::E131_12, 21, 7},
        {E::E121_12, 21, 5},  {E::E121_10, 19, 5}, {E::E121_8, 19, 5},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(count_procedures(r.edition, true), r.main_window) << edition_name(r.edition);
        EXPECT_EQ(count_procedures(r.edition, false), r.dialogs) << edition_name(r.edition);
    }
}

TEST(ButtonProcedures, CodesAndFocusPerButton) {
    struct Row { E edition; F form; const char* control; const char* code; bool focus_main; };
    // Number buttons post a number as text. In the 131 editions it is one less than the button's
    // own number (BUTTON24 posts 23). The 121 editions use other buttons (BUTTON7 posts 0,
    // BUTTON26 posts 10). Only main-window procedures hand the focus back.
    const Row rows[] = {
        {E::E131_24c, F::MainForm, "BUTTON26", "A", true},  {E::E131_24c, F::MainForm, "BUTTON27", "S", true},
        {E::E131_24c, F::MainForm, "BUTTON28", "C", true},  {E::E131_24c, F::MainForm, "BUTTON29", "R", true},
        {E::E131_24c, F::MainForm, "BUTTON30", "N", true},  {E::E131_24c, F::MainForm, "BUTTON31", "T", true},
        {E::E131_24c, F::MainForm, "BUTTON32", "E", true},  {E::E131_24c, F::MainForm, "BUTTON33", "I", true},
        {E::E131_24c, F::MainForm, "BUTTON34", "H", true},  {E::E131_24c, F::MainForm, "BUTTON1", "0", true},
        {E::E131_24c, F::MainForm, "BUTTON11", "10", true}, {E::E131_24c, F::MainForm, "BUTTON12", "11", true},
        {E::E131_24c, F::MainForm, "BUTTON24", "23", true}, {E::E131_24c, F::MainForm, "BUTTON51", "50", true},
        {E::E131_24c, F::MainForm, "BUTTON74", "73", true}, {E::E131_24, F::MainForm, "BUTTON24", "23", true},
        {E::E131_12, F::MainForm, "BUTTON12", "11", true},  {E::E131_24c, F::Form5, "BUTTON35", "O", false},
        {E::E131_24c, F::Form3, "BUTTON36", "O", false},    {E::E131_24c, F::Form3, "BUTTON37", "I", false},
        {E::E131_24c, F::Form3, "BUTTON38", "U", false},    {E::E131_12, F::Form4, "BUTTON39", "O", false},
        {E::E131_12, F::Form4, "BUTTON40", "I", false},     {E::E131_24, F::Form2, "BUTTON41", "O", false},
        {E::E121_12, F::MainForm, "BUTTON1", "A", true},    {E::E121_12, F::MainForm, "BUTTON19", "S", true},
        {E::E121_12, F::MainForm, "BUTTON18", "C", true},   {E::E121_12, F::MainForm, "BUTTON17", "R", true},
        {E::E121_12, F::MainForm, "BUTTON2", "N", true},    {E::E121_12, F::MainForm, "BUTTON23", "T", true},
        {E::E121_12, F::MainForm, "BUTTON5", "E", true},    {E::E121_12, F::MainForm, "BUTTON6", "I", true},
        {E::E121_12, F::MainForm, "BUTTON3", "H", true},    {E::E121_12, F::MainForm, "BUTTON7", "0", true},
        {E::E121_12, F::MainForm, "BUTTON16", "9", true},   {E::E121_12, F::MainForm, "BUTTON26", "10", true},
        {E::E121_12, F::MainForm, "BUTTON27", "11", true},  {E::E121_8, F::MainForm, "BUTTON16", "9", true},
        {E::E121_10, F::Form3, "BUTTON20", "O", false},     {E::E121_10, F::Form3, "BUTTON21", "I", false},
        {E::E121_10, F::Form3, "BUTTON22", "U", false},     {E::E121_8, F::Form4, "BUTTON24", "O", false},
        {E::E121_8, F::Form4, "BUTTON25", "I", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(edition_name(r.edition) + " " + r.control);
        WindowRig rig(r.edition);
        ButtonProcedures procedures(rig.prog);
        ASSERT_TRUE(procedures.has_procedure(r.form, r.control));
        // Primed with a value no procedure posts, so the check below shows that this run set the
        // code.
        rig.prog.command_code = "x";
        procedures.run_procedure(r.form, r.control);
        EXPECT_EQ(rig.prog.command_code, r.code);
        // targets("focus") lists the forms focused; a dialog button must leave it empty.
        EXPECT_EQ(rig.targets("focus"), r.focus_main ? std::vector<std::string>{"MAINFORM"}
                                                     : std::vector<std::string>{});
    }
}

TEST(ButtonProcedures, NoProcedureWhereTheEditionHasNone) {
    struct Row { E edition; F form; const char* control; };
    const Row rows[] = {
        {E::E131_24, F::MainForm, "BUTTON51"}, {E::E131_12, F::MainForm, "BUTTON13"},
        {E::E131_24c, F::MainForm, "BUTTON25"}, {E::E131_24c, F::MainForm, "BUTTON36"},
        {E::E131_24c, F::Form3, "BUTTON26"},   {E::E131_24c, F::MainForm, "EDIT1"},
        {E::E121_10, F::MainForm, "BUTTON26"}, {E::E121_12, F::MainForm, "BUTTON4"},
        {E::E121_12, F::Form5, "BUTTON35"},    {E::E121_12, F::Form2, "BUTTON41"},
        {E::E121_12, F::Form4, "BUTTON39"},    {E::E121_12, F::Form3, "BUTTON36"},
    };
    for (const Row& r : rows) {
        WindowRig rig(r.edition);
        ButtonProcedures procedures(rig.prog);
        // An absent procedure must do nothing when run: the code stays "x" and no focus record
        // appears.
        EXPECT_FALSE(procedures.has_procedure(r.form, r.control)) << edition_name(r.edition) << " " << r.control;
        rig.prog.command_code = "x";
        procedures.run_procedure(r.form, r.control);
        EXPECT_EQ(rig.prog.command_code, "x");
        EXPECT_TRUE(rig.sim.find("focus").empty());
    }
}

// Every procedure names a push button that its edition's form lays out.
TEST(ButtonProcedures, EveryProcedureBelongsToALaidOutButton) {
    for (E id : kAllEditions) {
        for (const ButtonProcedure& p : button_procedures(id)) {
            // A null result from find means the procedure names a control that the edition's form
            // lacks.
            const ControlLayout* c = form_layout(id, p.form).find(p.control);
            ASSERT_NE(c, nullptr) << edition_name(id) << " " << p.control;
            EXPECT_EQ(c->kind, ControlKind::PushButton) << edition_name(id) << " " << p.control;
        }
    }
}

// The whole road: a click queues an event, the one-event poll runs the
// procedure, and the focus that the click took goes back to the window.
TEST(ButtonProcedures, AClickedButtonPostsItsCodeAndReturnsTheFocus) {
    WindowRig rig(E::E131_24c);
    ButtonProcedures procedures(rig.prog);
    rig.sim.set_event_procedures(&procedures);
    rig.sim.show_form(F::MainForm, true);

    rig.sim.click(F::MainForm, "BUTTON27");
    rig.sim.click(F::MainForm, "button60");  // names match in any case
    rig.sim.click(F::MainForm, "EDIT1");     // no procedure: nothing queued
    // Two clicks queued events. EDIT1's click queued nothing, yet it still took the focus, as the
    // next check shows.
    EXPECT_EQ(rig.sim.event_queue_size(), 2u);
    EXPECT_EQ(rig.sim.focus_control(), "EDIT1");

    // Each do_events takes one event. This one runs BUTTON27's procedure, which posts S and
    // focuses the main window itself, leaving no control focused.
    rig.sim.do_events();
    EXPECT_EQ(rig.prog.command_code, "S");
    EXPECT_EQ(rig.sim.focus_form_id(), F::MainForm);
    EXPECT_EQ(rig.sim.focus_control(), "");
    // The second call runs the procedure for button60, which posts 59.
    rig.sim.do_events();
    EXPECT_EQ(rig.prog.command_code, "59");
    // procedures is destroyed before rig, so the pointer is cleared first and sim never holds one
    // to a destroyed object.
    rig.sim.set_event_procedures(nullptr);
}

}  // namespace
}  // namespace kvel
