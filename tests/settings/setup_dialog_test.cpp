// The Setup dialog: the fill, the read-back, the ways out, and the
// settings file written after OK and Cancel only.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "settings/dialog_rig.h"

namespace kvel::test {
namespace {

using Steps = std::vector<std::string>;

// One edition of each program version, 131 and 121; the tests that loop over it check behaviour
// both versions share, and only the Enter test looks at the button table, where is_131 holds.
constexpr EditionId kOneOfEachVersion[] = {EditionId::E131_24c, EditionId::E121_8};

// Opens Setup; a few passes in, the action runs on the open dialog (it
// must end the dialog).
void run_setup_with(DialogRig& rig, std::function<void(sim::SimPlatform&)> action) {
    // The action is put on the simulator's timeline before run_setup_dialog runs, because every
    // test reads the options, files and steps only after that call has returned.
    rig.sim.at(rig.soon(), std::move(action));
    run_setup_dialog(rig.prog);
}

TEST(SetupDialog, FillShowsTheOptions) {
    struct Case {
        float race_time, low_limit, com_port;
        const char *edit1, *edit2, *edit3;
    };
    // Race time is held in seconds and shown in minutes with a blank before a non-negative number:
    // 600 shows " 10", 90 shows " 1.5", 100 shows " 1.66666666666667" and 604799 shows "
    // 10079.9833333333", while 604800 shows "--"; a zero port shows "--" too, and 0.5 shows " .5"
    // without its leading zero.
    const Case cases[] = {
        {600, 5, 3, " 10", " 5", " 3"},
        {90, 2.5f, 0, " 1.5", " 2.5", "--"},
        {100, 0.5f, 7, " 1.66666666666667", " .5", " 7"},
        {604800, 0, 0.5f, "--", " 0", " .5"},
        {604799, -1, 5, " 10079.9833333333", "-1", " 5"},
    };
    // Every edition is checked here, not just one of each version.
    for (EditionId id : kAllEditions) {
        // One window for all cases: every opening fills it anew.
        DialogRig rig(id);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(edition(id).program_name) + " race_time " + std::to_string(c.race_time));
            rig.prog.opt.race_time = c.race_time;
            rig.prog.opt.low_limit = c.low_limit;
            rig.prog.opt.com_port = c.com_port;
            const DialogNames& n = rig.names();
            std::string e1, e2, e3;
            // The three fields are read while the dialog is open, then Cancel ends it, so no
            // option changes between one case and the next.
            run_setup_with(rig, [&](sim::SimPlatform& s) {
                e1 = s.text(FormId::Form4, n.race_time_edit);
                e2 = s.text(FormId::Form4, n.low_limit_edit);
                e3 = s.text(FormId::Form4, n.com_port_edit);
                s.click(FormId::Form4, n.setup_cancel);
            });
            EXPECT_EQ(e1, c.edit1);
            EXPECT_EQ(e2, c.edit2);
            EXPECT_EQ(e3, c.edit3);
        }
    }
}

TEST(SetupDialog, OkReadsTheFieldsBack) {
    enum Field { RaceTime, LowLimit, ComPort };
    struct Case {
        Field field;
        const char* typed;
        float expected;
    };
    // Typed minutes are stored times 60 and held to at least 60: "1.5" gives 90, while "-5",
    // "abc", "-- " or " 0" give 60; exactly "0" or "--" means 604800, as does anything above it,
    // so "20000" minutes, 1200000 seconds, gives 604800. The low limit takes any value and clamps
    // overflow to plus or minus FLT_MAX. The port is 0 only for exactly "0" or "--"; otherwise it
    // is held between 1 and 5, so " 0" and "0 " give 1, "9" gives 5 and 2.5 stays as typed.
    const Case cases[] = {
        {RaceTime, " 10", 600},
        {RaceTime, "1.5", 90},
        {RaceTime, "0", 604800},
        {RaceTime, "--", 604800},
        {RaceTime, " 0", 60},
        {RaceTime, "", 60},
        {RaceTime, "0.5", 60},
        {RaceTime, "-5", 60},
        {RaceTime, "abc", 60},
        {RaceTime, "-- ", 60},
        {RaceTime, "20000", 604800},  // the race-time label bounds it
        {RaceTime, "1e39", 604800},
        {RaceTime, "1D400", 604800},
        {RaceTime, "-1e39", 60},
        {LowLimit, "", 0},
        {LowLimit, "-1", -1},
        {LowLimit, "2.5", 2.5f},
        {LowLimit, "1e39", FLT_MAX},
        {LowLimit, "-1D400", -FLT_MAX},
        {ComPort, "0", 0},
        {ComPort, "--", 0},
        {ComPort, "", 1},
        {ComPort, " 0", 1},
        {ComPort, "0 ", 1},
        {ComPort, "9", 5},
        {ComPort, "-2", 1},
        {ComPort, "2.5", 2.5f},
        {ComPort, " 3", 3},
        {ComPort, "1e39", 5},
    };
    for (EditionId id : kOneOfEachVersion) {
        DialogRig rig(id);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(edition(id).program_name) + " field " + std::to_string(c.field) +
                         " typed \"" + c.typed + "\"");
            // Each case starts from the same options, since the rig and its options carry over
            // from the case before.
            rig.prog.opt.race_time = 600;
            rig.prog.opt.low_limit = 5;
            rig.prog.opt.com_port = 2;
            const DialogNames& n = rig.names();
            const char* edit[] = {n.race_time_edit, n.low_limit_edit, n.com_port_edit};
            run_setup_with(rig, [&](sim::SimPlatform& s) {
                // Only the field under test is retyped; the other two keep the text the fill put
                // there.
                s.set_control_text(FormId::Form4, edit[c.field], c.typed);
                s.click(FormId::Form4, n.setup_ok);
            });
            const float got[] = {rig.prog.opt.race_time, rig.prog.opt.low_limit, rig.prog.opt.com_port};
            EXPECT_EQ(got[c.field], c.expected);
            // The other two fields come back as they were filled.
            const float untouched[] = {600, 5, 2};
            for (int f = 0; f < 3; ++f) {
                if (f != c.field) {
                    EXPECT_EQ(got[f], untouched[f]) << "field " << f;
                }
            }
        }
    }
}

TEST(SetupDialog, OkRefreshesTheRaceTimeLabel) {
    struct Case {
        EditionId edition;
        const char* typed;
        const char* label;
    };
    // The 131 editions put a blank on both sides of the label text and the 121 editions only
    // before it; "0", "20000" and "1e39" all store 604800 and so show "--".
    const Case cases[] = {
        {EditionId::E131_24c, "0", " -- "},   {EditionId::E131_12, "20000", " -- "},
        {EditionId::E131_24, "1.5", " 1.5 "}, {EditionId::E121_12, "0", " --"},
        {EditionId::E121_10, "1e39", " --"},  {EditionId::E121_8, "1.5", " 1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(edition(c.edition).program_name) + " " + c.typed);
        DialogRig rig(c.edition);
        const DialogNames& n = rig.names();
        run_setup_with(rig, [&](sim::SimPlatform& s) {
            s.set_control_text(FormId::Form4, n.race_time_edit, c.typed);
            s.click(FormId::Form4, n.setup_ok);
        });
        // The label is read on the main form after the dialog has ended, so it is OK that brought
        // it up to date.
        EXPECT_EQ(rig.sim.text(FormId::MainForm, n.race_time_label), c.label);
    }
}

TEST(SetupDialog, FlagsFillTheBoxesAndComeBackFromThem) {
    DialogRig rig(EditionId::E131_24);
    Options& o = rig.prog.opt;
    o.say_name = 1;
    o.sound_beep = 1;
    o.sound_mci = 1;  // both sound flags set, as a hand-made file may hold
    o.say_lap_time = 2;  // not a flag value: shown clear, stored 0
    std::vector<bool> filled;
    run_setup_with(rig, [&](sim::SimPlatform& s) {
        // The seven boxes are read as the fill left them, before any is changed.
        for (const char* box : {"CHECK1", "CHECK2", "CHECK3", "CHECK4", "RADIO1", "RADIO2", "RADIO3"})
            filled.push_back(s.checked(FormId::Form4, box));
        s.set_control_checked(FormId::Form4, "CHECK1", true);
        s.set_control_checked(FormId::Form4, "CHECK2", false);
        s.click(FormId::Form4, "BUTTON39");
    });
    // Of the four check boxes only CHECK2 shows set, because say_name is the only check flag
    // holding 1, and RADIO1 and RADIO2 both show set because both sound flags hold 1.
    EXPECT_EQ(filled, (std::vector<bool>{false, true, false, false, true, true, false}));
    // CHECK1 set gives say_position 1 and CHECK2 cleared gives say_name 0, so the BUTTON39 click
    // stores the boxes; the sound flags, whose buttons were left alone, come back both set.
    EXPECT_EQ(o.say_position, 1);
    EXPECT_EQ(o.say_name, 0);
    EXPECT_EQ(o.say_lap, 0);
    EXPECT_EQ(o.say_lap_time, 0);
    EXPECT_EQ(o.sound_beep, 1);
    EXPECT_EQ(o.sound_mci, 1);
    EXPECT_EQ(o.sound_none, 0);
}

TEST(SetupDialog, EnterAtOnceMeansOkAndRewritesTheFile) {
    for (EditionId id : kOneOfEachVersion) {
        SCOPED_TRACE(std::string(edition(id).program_name));
        DialogRig rig(id);
        rig.prog.opt.com_port = 1;
        // Records from before the opening are skipped, so the step list covers this dialog alone.
        const std::size_t from = rig.sim.records.size();
        // Enter goes to the focused default button.
        run_setup_with(rig, [](sim::SimPlatform& s) { s.type("\r"); });

        // Enter stores the fields as they were filled, so the options come back unchanged: 600
        // seconds, a low limit of 5 and port 1.
        EXPECT_EQ(rig.prog.opt.race_time, 600);
        EXPECT_EQ(rig.prog.opt.low_limit, 5);
        EXPECT_EQ(rig.prog.opt.com_port, 1);
        EXPECT_EQ(rig.prog.command_code, "");
        ASSERT_TRUE(rig.settings_written());
        // The race time and low limit share one line, each with a blank before and after it,
        // separated by a comma.
        EXPECT_NE(rig.settings_bytes().find("\r\n 600 , 5 \r\n"), std::string::npos);
        const std::string ok = std::string("FORM4.") + rig.names().setup_ok;
        // On the way in the dialog is shown, the main window disabled and the OK button focused;
        // on the way out the dialog is only hidden, and the main window is focused, activated and
        // enabled last.
        EXPECT_EQ(window_steps(rig.sim, from),
                  (Steps{"activate FORM4", "show FORM4 1", "enabled MAINFORM 0", "focus " + ok,
                         "show FORM4 0", "focus MAINFORM", "activate MAINFORM", "enabled MAINFORM 1"}));
        if (rig.prog.ed.is_131()) {
            EXPECT_TRUE(rig.prog.tables.button_table.at(38).empty());
        }
    }
}

TEST(SetupDialog, CancelKeepsTheOptionsAndStillRewritesTheFile) {
    DialogRig rig(EditionId::E131_12);
    rig.prog.opt.com_port = 3;
    rig.prog.opt.say_lap = 1;
    // A known text goes into the main form's TEXT25 before opening, so that it can be found
    // unchanged afterwards.
    rig.sim.set_control_text(FormId::MainForm, "TEXT25", "label");
    run_setup_with(rig, [](sim::SimPlatform& s) {
        s.set_control_text(FormId::Form4, "EDIT1", "30");
        s.set_control_text(FormId::Form4, "EDIT2", "9");
        s.set_control_text(FormId::Form4, "EDIT3", "--");
        s.set_control_checked(FormId::Form4, "CHECK3", false);
        s.set_control_checked(FormId::Form4, "RADIO3", true);
        // Every field and two boxes are changed before BUTTON40 is clicked; the checks below show
        // none of it reaches the options.
        s.click(FormId::Form4, "BUTTON40");
    });
    EXPECT_EQ(rig.prog.opt.race_time, 600);
    EXPECT_EQ(rig.prog.opt.low_limit, 5);
    EXPECT_EQ(rig.prog.opt.com_port, 3);
    EXPECT_EQ(rig.prog.opt.say_lap, 1);
    EXPECT_EQ(rig.prog.opt.sound_none, 0);
    EXPECT_EQ(rig.prog.command_code, "");
    EXPECT_EQ(rig.sim.text(FormId::MainForm, "TEXT25"), "label") << "Cancel leaves the label alone";
    ASSERT_TRUE(rig.settings_written());
    EXPECT_NE(rig.settings_bytes().find("\r\n 600 , 5 \r\n"), std::string::npos);
    // The file is still written from the options as they stood: the port, 3, starts a line with a
    // comma after it.
    EXPECT_NE(rig.settings_bytes().find("\r\n 3 ,"), std::string::npos);
}

TEST(SetupDialog, WindowClosedThroughThePlatformStoresNothingAndIsBuiltAnew) {
    for (EditionId id : kOneOfEachVersion) {
        SCOPED_TRACE(std::string(edition(id).program_name));
        DialogRig rig(id);
        const DialogNames& n = rig.names();
        const std::size_t from = rig.sim.records.size();
        // OK clicked and the window closed before the next pass: the window
        // check comes first, so the OK is not acted on.
        run_setup_with(rig, [&](sim::SimPlatform& s) {
            s.set_control_text(FormId::Form4, n.race_time_edit, "30");
            s.click(FormId::Form4, n.setup_ok);
            s.close_form(FormId::Form4);
        });
        EXPECT_EQ(rig.prog.opt.race_time, 600);
        EXPECT_EQ(rig.prog.command_code, "O") << "left as the last procedure set it";
        EXPECT_FALSE(rig.settings_written());
        const Steps steps = window_steps(rig.sim, from);
        ASSERT_GE(steps.size(), 3u);
        // Closing through the platform destroys the window, where the Enter case above only hides
        // it, and the main window is then activated and enabled again.
        EXPECT_EQ(Steps(steps.end() - 3, steps.end()),
                  (Steps{"destroy FORM4", "activate MAINFORM", "enabled MAINFORM 1"}));

        // The next opening builds a new window and fills it from the options.
        std::string refilled;
        const std::size_t again = rig.sim.records.size();
        run_setup_with(rig, [&](sim::SimPlatform& s) {
            refilled = s.text(FormId::Form4, n.race_time_edit);
            s.set_control_text(FormId::Form4, n.race_time_edit, "30");
            s.click(FormId::Form4, n.setup_ok);
        });
        // The first window was destroyed, so the second opening's first window step is its
        // creation.
        EXPECT_EQ(window_steps(rig.sim, again).front(), "create FORM4");
        // The race time stayed 600 seconds, so the new window shows " 10".
        EXPECT_EQ(refilled, " 10");
        // Typed 30 minutes are stored as 1800 seconds.
        EXPECT_EQ(rig.prog.opt.race_time, 1800);
        EXPECT_TRUE(rig.settings_written());
    }
}

TEST(SetupDialog, MainWindowClickQueuedBeforeOpeningIsLostInside) {
    DialogRig rig(EditionId::E121_12);
    // The click on the main window's Name/ID button is queued before the dialog opens.
    rig.sim.click(FormId::MainForm, rig.names().main_name_id_button);
    bool still_open = false;
    rig.sim.at(rig.soon(20), [&](sim::SimPlatform& s) {
        still_open = s.form(FormId::Form4).visible;
        s.click(FormId::Form4, rig.names().setup_cancel);
    });
    run_setup_dialog(rig.prog);

    // The click is recorded as a single event yet sets nothing going: the dialog is still open
    // twenty passes on and the command code stays empty.
    EXPECT_EQ(rig.sim.find("event", std::string("MAINFORM.") + rig.names().main_name_id_button).size(), 1u);
    EXPECT_TRUE(still_open);
    EXPECT_EQ(rig.prog.command_code, "");
    EXPECT_TRUE(rig.settings_written());
}

}  // namespace
}  // namespace kvel::test
