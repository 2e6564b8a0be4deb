// What the simulated platform records and keeps: controls, the text grid,
// dialog answers, clipboard and sound, platform failures, modal forms.
#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace kvel::sim::testing {
namespace {

using SimOutputs = SimTest;

TEST_F(SimOutputs, FormsStartFromTheirLayoutAndControlsMatchAnyCase) {
    EXPECT_EQ(sim.get_text(main("text1")), "Machine0");
    // The form keeps its own copy of the layout, so changing main_layout afterwards cannot reach
    // it.
    EXPECT_FALSE(sim.form(FormId::MainForm).layout == &main_layout);  // a copy of its own

    sim.create_form(FormId::Form4, dialog_layout);
    EXPECT_TRUE(sim.form_exists(FormId::Form4));
    // Created without kFormShownAtCreation the dialog stays hidden, and EDIT9 stays hidden from
    // its kHidden flag.
    EXPECT_FALSE(sim.form(FormId::Form4).visible);
    EXPECT_FALSE(sim.control(FormId::Form4, "edit9").visible);
    FormLayout shown = dialog_layout;
    shown.flags = kFormShownAtCreation;
    // Creating Form4 a second time, now with the shown flag, gives a visible form.
    sim.create_form(FormId::Form4, shown);
    EXPECT_TRUE(sim.form(FormId::Form4).visible);

    sim.set_text(main("Button1"), "Stop(S+)");
    sim.set_enabled(main("BUTTON2"), false);
    sim.set_font_height(main("edit1"), 16);
    EXPECT_EQ(sim.text(FormId::MainForm, "BUTTON1"), "Stop(S+)");
    EXPECT_FALSE(sim.enabled(FormId::MainForm, "button2"));
    EXPECT_EQ(sim.control(FormId::MainForm, "EDIT1").font_height, 16);

    // Records are found by kind and target in any case; each holds the value set and the clock at
    // that moment.
    const auto texts = sim.find("text", "mainform.button1");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].value, "Stop(S+)");
    EXPECT_EQ(texts[0].ms, sim.now_ms());
    // Enabled states are recorded as "0" or "1" text.
    EXPECT_EQ(sim.find("enabled", "MAINFORM.BUTTON2")[0].value, "0");
}

TEST_F(SimOutputs, PrintIsRecordedOnlyWhenTheCellsChange) {
    // The grid has 20 columns, so of these 21 characters the last is dropped.
    sim.print_at(0, 2, " Time :   00:00:00'00");  // cut at column 19
    // These cells already hold "00:00" in the same colour, so no record follows; prints[1] is the
    // "00:01" that changes them.
    sim.print_at(10, 2, "00:00");
    sim.process_messages(WakeUp::right_away());
    sim.print_at(10, 2, "00:01");
    sim.set_text_colour(1);
    // Setting the same colour twice records it once.
    sim.set_text_colour(1);
    // Same text, but the cells change to colour 1, so this print is recorded with number 1.
    sim.print_at(10, 2, "00:01");

    EXPECT_EQ(sim.grid_row(2), " Time :   00:01:00'0");
    EXPECT_EQ(sim.grid_colour(10, 2), 1);
    // Colour 1 starts at column 10, where the print began; column 9 keeps colour 0.
    EXPECT_EQ(sim.grid_colour(9, 2), 0);
    const auto prints = sim.find("print");
    ASSERT_EQ(prints.size(), 3u);
    EXPECT_EQ(prints[0].value, " Time :   00:00:00'0");
    EXPECT_EQ(prints[1].target, "10,2");
    EXPECT_EQ(prints[1].value, "00:01");
    EXPECT_EQ(prints[1].number, 0);
    EXPECT_EQ(prints[2].number, 1);
    EXPECT_EQ(sim.find("colour").size(), 1u);

    sim.draw_box(56, 32, 180, 53, 15);
    sim.clear_drawing();
    sim.draw_line(55, 32, 182, 32, 0);
    // clear_drawing also empties the text grid and drops the box from drawing(), though its record
    // stays in find.
    EXPECT_EQ(sim.grid_row(2), "");
    EXPECT_EQ(sim.drawing(), std::vector<std::string>{"line 55,32,182,32 colour 0"});
    EXPECT_EQ(sim.find("box")[0].value, "56,32,180,53");
    EXPECT_EQ(sim.find("box")[0].number, 15);
}

TEST_F(SimOutputs, PlatformFailuresRecordAnErrorAndEndWithOne) {
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // Each failure throws ProgramEnd with code 1 and adds one error record; the count is taken
    // before each case because earlier cases leave their own records.
    const Case cases[] = {
        {"missing control", [&] { sim.set_text(main("BUTTON99"), "x"); }},
        {"missing window", [&] { sim.show_form(FormId::Form5, true); }},
        {"control of a closed dialog", [&] {
             sim.create_form(FormId::Form4, dialog_layout);
             sim.close_form(FormId::Form4);
             sim.is_checked(ControlRef{FormId::Form4, "CHECK1"});
         }},
        {"column past the grid", [&] { sim.print_at(20, 0, "x"); }},
        {"row past the grid", [&] { sim.print_at(0, 5, "x"); }},
        {"read from a closed port", [&] {
             std::uint8_t b;
             LineError e;
             sim.port.read_byte(b, e);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t errors = sim.find("error").size();
        EXPECT_EQ(end_code(c.call), 1);
        EXPECT_EQ(sim.find("error").size(), errors + 1);
    }
    // The failed set_text does not create the control it named.
    EXPECT_FALSE(sim.has_control(main("BUTTON99")));
}

TEST_F(SimOutputs, DialogsTakeTheScriptedAnswersThenCancel) {
    // Answers are taken in order; once they run out, a message box answers false and a save dialog
    // answers "\x1B".
    sim.message_box_answers = {true, false};
    sim.save_dialog_answers = {"/tmp/race.csv"};
    EXPECT_TRUE(sim.ask_ok_cancel("Exit", "Korvik Vimo Exit ?"));
    EXPECT_FALSE(sim.ask_ok_cancel("Exit", "again"));
    EXPECT_FALSE(sim.ask_ok_cancel("Exit", "default"));
    EXPECT_EQ(sim.save_file_dialog("kvel000.csv", "CSV (*.csv)"), "/tmp/race.csv");
    EXPECT_EQ(sim.save_file_dialog("kvel000.csv", "CSV (*.csv)"), "\x1B");

    const auto asks = sim.find("ask");
    ASSERT_EQ(asks.size(), 3u);
    EXPECT_EQ(asks[0].value, "Korvik Vimo Exit ?");
    // An ask record's number holds the answer, 1 for OK and 0 for Cancel.
    EXPECT_EQ(asks[0].number, 1);
    EXPECT_EQ(asks[2].number, 0);
    const auto saves = sim.find("save_dialog", "kvel000.csv");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].answer, "\x1B");

    // report_error records the number and the failing call as target but lets the run go on.
    sim.report_error(60, "open_serial_port", "COM1 is missing");  // no throw
    const auto errors = sim.find("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number, 60);
    EXPECT_EQ(errors[0].target, "open_serial_port");
}

TEST_F(SimOutputs, MessagesKeepTheirKindAndToneAndOneReceiverMessageIsShown) {
    sim.show_message(MessageKind::Receiver, MessageTone::Failure, "Link", "lost");
    // A modal message is answered at once and leaves receiver_message as it was.
    sim.show_message(MessageKind::Modal, MessageTone::Notice, "Note", "read me");  // answered at once
    EXPECT_EQ(sim.receiver_message, "lost");
    sim.show_message(MessageKind::Receiver, MessageTone::Notice, "Link", "back");
    EXPECT_EQ(sim.receiver_message, "back") << "in place of the one still shown";
    // Clearing the shown receiver message stands for the operator closing it.
    sim.receiver_message.reset();  // the operator's OK
    sim.show_message(MessageKind::Receiver, MessageTone::Failure, "Link", "lost again");
    EXPECT_EQ(sim.receiver_message, "lost again");

    std::vector<std::string> recorded;
    // number is 1 for a modal message and 0 for a receiver one, and tone is its lower-case name.
    for (const Record& r : sim.find("message"))
        recorded.push_back(r.target + ":" + r.value + ":" + std::to_string(r.number) + ":" + r.tone);
    EXPECT_EQ(recorded, (std::vector<std::string>{"Link:lost:0:failure", "Note:read me:1:notice", "Link:back:0:notice",
                                                  "Link:lost again:0:failure"}));
}

TEST_F(SimOutputs, ClipboardSoundAndBeepsAreKeptWithTheirTimes) {
    const std::int64_t t0 = sim.now_ms();
    // Both clipboard texts are kept in clipboard_history with their times; the second is cut at
    // the NUL.
    sim.set_clipboard("\x83\x5E 1");  // code page 932 bytes pass unchanged
    sim.mci_command("play  kvels01.wav");
    sim.beep();
    // One 10 ms pause separates the two beeps and clipboard sets, giving t0 and t0 + 10.
    sim.pause_10ms(1);
    sim.set_clipboard(std::string_view("second\0rest", 11));  // a plain text ends at a NUL
    sim.beep();

    EXPECT_EQ(sim.clipboard, "second");
    ASSERT_EQ(sim.clipboard_history.size(), 2u);
    EXPECT_EQ(sim.clipboard_history[0].text, "\x83\x5E 1");
    EXPECT_EQ(sim.clipboard_history[1].ms, t0 + 10);
    // The command text is kept exactly, its double blank included.
    EXPECT_EQ(sim.mci, std::vector<std::string>{"play  kvels01.wav"});
    EXPECT_EQ(sim.find("mci")[0].ms, t0);
    EXPECT_EQ(sim.beeps, 2);
    EXPECT_EQ(sim.beep_times, (std::vector<std::int64_t>{t0, t0 + 10}));
}

TEST_F(SimOutputs, ModalFormRunsQueuedEventsUntilItIsClosed) {
    const std::int64_t t0 = sim.now_ms();
    // The click falls at t0 + 5 inside the modal loop and still runs BUTTON2's procedure.
    sim.click_at(t0 + 5, FormId::MainForm, "BUTTON2");  // main window stays usable
    sim.close_form_at(t0 + 20, FormId::Form5);
    int passes = 0;
    sim.on_modal_form = [&](SimPlatform& s, FormId form) {
        EXPECT_EQ(form, FormId::Form5);
        EXPECT_TRUE(s.form(FormId::Form5).visible);
        ++passes;
    };
    sim.run_modal_form(FormId::Form5, dialog_layout);

    EXPECT_EQ(procedures.ran, std::vector<std::string>{"BUTTON2"});
    EXPECT_EQ(sim.now_ms(), t0 + 20);
    // The loop takes one 1 ms step per pass and calls on_modal_form each time, so t0 + 1 to t0 +
    // 20 make 20 passes.
    EXPECT_EQ(passes, 20);
    EXPECT_FALSE(sim.form_exists(FormId::Form5));
    EXPECT_EQ(sim.find("modal", "FORM5").size(), 1u);
    // Once the modal form closes, the focus returns to the main window.
    EXPECT_EQ(sim.focus_form_id(), FormId::MainForm);
}

}  // namespace
}  // namespace kvel::sim::testing
