// The Name/ID dialog: rows per edition, the read-back, All Clear, the
// received-ID display, the ways out, and the names it refuses to store.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "link/serial_link.h"
#include "settings/dialog_rig.h"
#include "settings/settings_file.h"

namespace kvel::test {
namespace {

using Steps = std::vector<std::string>;

// Opens Name/ID; a few passes in, the action runs on the open dialog (it
// must end the dialog).
void run_names_with(DialogRig& rig, std::function<void(sim::SimPlatform&)> action) {
    rig.sim.at(rig.soon(), std::move(action));
    run_name_id_dialog(rig.prog);
}

// Every row of the settings file gets a name and an ID of its own.
void give_every_row_a_name(Program& prog) {
    for (int r = 0; r < kSettingsRows; ++r) {
        prog.ent.entrant_name[r] = "Row" + std::to_string(r);
        prog.ent.entrant_id[r] = static_cast<float>(r + 1);
    }
}

TEST(NameIdDialog, FillsAndStoresItsRowsInEveryEdition) {
    for (EditionId id : kAllEditions) {
        const Edition& ed = edition(id);
        SCOPED_TRACE(std::string(ed.program_name));
        DialogRig rig(id);
        give_every_row_a_name(rig.prog);
        rig.prog.ent.entrant_name[1] = "\x83\x5E\x83\x8D\x83\x45";  // a name in code page 932
        rig.prog.ent.entrant_id[2] = 3.5f;
        rig.prog.ent.entrant_id[3] = -3;
        const int rows = dialog_rows_of(ed);

        std::vector<std::string> shown_names, shown_ids;
        run_names_with(rig, [&](sim::SimPlatform& s) {
            for (int r = 0; r < rows; ++r) {
                shown_names.push_back(s.text(FormId::Form3, name_edit_of(ed, r)));
                shown_ids.push_back(s.text(FormId::Form3, id_edit_of(ed, r)));
                s.set_control_text(FormId::Form3, name_edit_of(ed, r), "New" + std::to_string(r));
                s.set_control_text(FormId::Form3, id_edit_of(ed, r), std::to_string(100 + r));
            }
            s.click(FormId::Form3, rig.names().names_ok);
        });

        ASSERT_EQ(static_cast<int>(shown_names.size()), rows);
        EXPECT_EQ(shown_names[0], "Row0");
        EXPECT_EQ(shown_names[1], "\x83\x5E\x83\x8D\x83\x45");
        EXPECT_EQ(shown_ids[0], " 1");
        EXPECT_EQ(shown_ids[2], " 3.5");
        EXPECT_EQ(shown_ids[3], "-3");
        EXPECT_EQ(shown_names[rows - 1], "Row" + std::to_string(rows - 1));

        for (int r = 0; r < kSettingsRows; ++r) {
            if (r < rows) {
                EXPECT_EQ(rig.prog.ent.entrant_name[r], "New" + std::to_string(r));
                EXPECT_EQ(rig.prog.ent.entrant_id[r], 100 + r);
            } else {
                // Rows the dialog does not show keep their names and IDs.
                EXPECT_EQ(rig.prog.ent.entrant_name[r], "Row" + std::to_string(r));
                EXPECT_EQ(rig.prog.ent.entrant_id[r], r + 1);
            }
        }
        EXPECT_EQ(rig.sim.text(FormId::MainForm, name_caption_of(ed, 0)), "New0");
        EXPECT_EQ(rig.sim.text(FormId::MainForm, name_caption_of(ed, ed.entrant_count - 1)),
                  "New" + std::to_string(ed.entrant_count - 1));
        EXPECT_EQ(rig.prog.command_code, "O");
        EXPECT_TRUE(rig.settings_written());
    }
}

TEST(NameIdDialog, OkReadsIdsAsNumbers) {
    struct Case {
        const char* typed;
        float id;
    };
    const Case cases[] = {
        {"", 0},          {"abc", 0},       {" 7", 7},     {"12ab", 12},          {"3.5", 3.5f},
        {"-1", -1},       {"1 2", 1},       {"&H1F", 31},  {"1e39", FLT_MAX},    {"-1D400", -FLT_MAX},
    };
    DialogRig rig(EditionId::E131_24c);
    run_names_with(rig, [&](sim::SimPlatform& s) {
        for (int r = 0; r < static_cast<int>(std::size(cases)); ++r)
            s.set_control_text(FormId::Form3, id_edit_of(rig.prog.ed, r), cases[r].typed);
        s.click(FormId::Form3, "BUTTON36");
    });
    for (int r = 0; r < static_cast<int>(std::size(cases)); ++r)
        EXPECT_EQ(rig.prog.ent.entrant_id[r], cases[r].id) << "typed \"" << cases[r].typed << "\"";
}

TEST(NameIdDialog, AllClearEmptiesOnlyTheNameEdits) {
    for (bool then_ok : {true, false}) {
        SCOPED_TRACE(then_ok ? "All Clear, then OK" : "All Clear, then Cancel");
        DialogRig rig(EditionId::E121_12);
        give_every_row_a_name(rig.prog);
        const Edition& ed = rig.prog.ed;
        const DialogNames& n = rig.names();
        rig.sim.set_control_text(FormId::Form3, n.rx_display, "007");
        std::string name_after_clear, id_after_clear, display_after_clear;
        rig.sim.click_at(rig.soon(), FormId::Form3, n.names_all_clear);
        rig.sim.at(rig.soon(10), [&](sim::SimPlatform& s) {
            name_after_clear = s.text(FormId::Form3, name_edit_of(ed, 11));
            id_after_clear = s.text(FormId::Form3, id_edit_of(ed, 11));
            display_after_clear = s.text(FormId::Form3, n.rx_display);
            s.click(FormId::Form3, then_ok ? n.names_ok : n.names_cancel);
        });
        run_name_id_dialog(rig.prog);

        EXPECT_EQ(name_after_clear, "");
        EXPECT_EQ(id_after_clear, " 12");
        EXPECT_EQ(display_after_clear, "007");
        for (int r = 0; r < kSettingsRows; ++r) {
            const bool cleared = then_ok && r < 12;
            EXPECT_EQ(rig.prog.ent.entrant_name[r], cleared ? "" : "Row" + std::to_string(r));
            EXPECT_EQ(rig.prog.ent.entrant_id[r], r + 1);
        }
        EXPECT_EQ(rig.sim.text(FormId::MainForm, name_caption_of(ed, 11)), then_ok ? "" : "Row11");
        EXPECT_EQ(rig.prog.command_code, then_ok ? "O" : "I");
        ASSERT_TRUE(rig.settings_written());
        EXPECT_EQ(rig.settings_bytes().find("Row0,") == std::string::npos, then_ok);
    }
}

TEST(NameIdDialog, ShowsReceivedIdsUpTo128WithoutActingOnThem) {
    struct Frame {
        const char* bytes;
        const char* display_after;
    };
    const Frame frames[] = {
        {" 005", "005"},  // the blank before a frame is not part of it
        {"129", "005"},   // above 128: not shown
        {"201", "005"},   // the start code starts nothing here
        {"202", "005"},   // the receiver check sounds nothing here
        {"ABC", "ABC"},   // no number counts as 0 and is shown as received
        {"128", "128"},
    };
    for (EditionId id : {EditionId::E131_24, EditionId::E121_10}) {
        SCOPED_TRACE(std::string(edition(id).program_name));
        DialogRig rig(id);
        rig.prog.opt.com_port = 1;
        open_serial_port(rig.prog);
        ASSERT_TRUE(rig.prog.p.serial().is_open());
        const DialogNames& n = rig.names();

        std::vector<std::string> displayed;
        std::int64_t t = rig.soon();
        for (const Frame& f : frames) {
            rig.sim.serial_at(t, f.bytes);
            rig.sim.at(t + 10, [&](sim::SimPlatform& s) { displayed.push_back(s.text(FormId::Form3, n.rx_display)); });
            t += 20;
        }
        rig.sim.click_at(t, FormId::Form3, n.names_cancel);
        run_name_id_dialog(rig.prog);

        ASSERT_EQ(displayed.size(), std::size(frames));
        for (std::size_t i = 0; i < std::size(frames); ++i)
            EXPECT_EQ(displayed[i], frames[i].display_after) << "after frame \"" << frames[i].bytes << "\"";
        EXPECT_EQ(rig.sim.beeps, 0);
        EXPECT_TRUE(rig.sim.mci.empty());
        EXPECT_EQ(rig.prog.command_code, "I");

        // The display keeps its last text into the next opening.
        std::string at_next_opening;
        run_names_with(rig, [&](sim::SimPlatform& s) {
            at_next_opening = s.text(FormId::Form3, n.rx_display);
            s.click(FormId::Form3, n.names_cancel);
        });
        EXPECT_EQ(at_next_opening, "128");
    }
}

// The dialog's passes take a frame's bytes as they come: a frame in pieces
// is shown once whole, and a stray byte left alone on the line is dropped
// rather than taken as the start of the next frame.
TEST(NameIdDialog, AFrameInPiecesIsShownWhenWholeAndAStrayByteIsDropped) {
    DialogRig rig(EditionId::E131_24c);
    rig.prog.opt.com_port = 1;
    open_serial_port(rig.prog);
    const DialogNames& n = rig.names();
    const std::int64_t t = rig.soon();
    rig.sim.serial_at(t, "0");
    rig.sim.serial_at(t + 30, "42");
    rig.sim.serial_at(t + 100, "7");
    rig.sim.serial_at(t + 400, "005");
    std::vector<std::string> displayed;
    for (std::int64_t look : {t + 20, t + 40, t + 390, t + 410})
        rig.sim.at(look, [&](sim::SimPlatform& s) { displayed.push_back(s.text(FormId::Form3, n.rx_display)); });
    rig.sim.click_at(t + 500, FormId::Form3, n.names_cancel);
    run_name_id_dialog(rig.prog);

    EXPECT_EQ(displayed, (std::vector<std::string>{"", "042", "042", "005"}));
}

TEST(NameIdDialog, WithoutAPortTheDisplayNeverChanges) {
    DialogRig rig(EditionId::E131_12);
    rig.prog.opt.com_port = 1;
    open_serial_port(rig.prog);
    rig.prog.opt.com_port = 0;  // the port is still open, but none is configured
    rig.sim.serial_at(rig.soon(), "005");
    rig.sim.click_at(rig.soon(20), FormId::Form3, "BUTTON37");
    run_name_id_dialog(rig.prog);
    EXPECT_EQ(rig.sim.text(FormId::Form3, "EDIT25"), "");
    EXPECT_EQ(rig.sim.port.waiting_count(), 3) << "the frame is left unread";
}

TEST(NameIdDialog, WindowClosedThroughThePlatformStoresNothingAndIsBuiltAnew) {
    for (EditionId id : {EditionId::E131_24c, EditionId::E121_8}) {
        const Edition& ed = edition(id);
        SCOPED_TRACE(std::string(ed.program_name));
        DialogRig rig(id);
        give_every_row_a_name(rig.prog);
        rig.prog.opt.com_port = 1;
        open_serial_port(rig.prog);
        const DialogNames& n = rig.names();

        rig.sim.serial_at(rig.soon(), "042");
        rig.sim.at(rig.soon(10), [&](sim::SimPlatform& s) {
            s.set_control_text(FormId::Form3, name_edit_of(ed, 0), "Typed");
            s.close_form(FormId::Form3);
        });
        const std::size_t from = rig.sim.records.size();
        run_name_id_dialog(rig.prog);

        EXPECT_EQ(rig.prog.ent.entrant_name[0], "Row0");
        EXPECT_FALSE(rig.settings_written());
        EXPECT_TRUE(rig.sim.find("text", "MAINFORM." + name_caption_of(ed, 0)).empty())
            << "the name captions are not refreshed";
        const Steps steps = window_steps(rig.sim, from);
        ASSERT_GE(steps.size(), 3u);
        EXPECT_EQ(Steps(steps.end() - 3, steps.end()),
                  (Steps{"destroy FORM3", "activate MAINFORM", "enabled MAINFORM 1"}));

        // Opened again: a new window filled from the table, its display
        // empty; OK stores what the new window holds.
        std::string refilled, display;
        const std::size_t again = rig.sim.records.size();
        run_names_with(rig, [&](sim::SimPlatform& s) {
            refilled = s.text(FormId::Form3, name_edit_of(ed, 0));
            display = s.text(FormId::Form3, n.rx_display);
            s.set_control_text(FormId::Form3, name_edit_of(ed, 9), "Nine");
            s.set_control_text(FormId::Form3, id_edit_of(ed, 9), "99");
            s.click(FormId::Form3, n.names_ok);
        });
        EXPECT_EQ(window_steps(rig.sim, again).front(), "create FORM3");
        EXPECT_EQ(refilled, "Row0");
        EXPECT_EQ(display, "");
        EXPECT_EQ(rig.prog.ent.entrant_name[9], "Nine");
        EXPECT_EQ(rig.prog.ent.entrant_id[9], 99);
        EXPECT_TRUE(rig.settings_written());
    }
}

TEST(NameIdDialog, EnterAtOnceMeansOkAndLeavesInOrder) {
    DialogRig rig(EditionId::E131_12);
    give_every_row_a_name(rig.prog);
    const std::size_t from = rig.sim.records.size();
    run_names_with(rig, [](sim::SimPlatform& s) { s.type("\r"); });

    EXPECT_EQ(rig.prog.command_code, "O");
    EXPECT_EQ(rig.prog.ent.entrant_name[5], "Row5");
    EXPECT_TRUE(rig.settings_written());
    // The captions are refreshed between the focus and the activation of
    // the main window.
    const Steps steps = window_steps(rig.sim, from);
    EXPECT_EQ(steps, (Steps{"activate FORM3", "show FORM3 1", "enabled MAINFORM 0", "focus FORM3.BUTTON36",
                            "show FORM3 0", "focus MAINFORM", "activate MAINFORM", "enabled MAINFORM 1"}));
    std::size_t focus_at = 0, caption_at = 0, activate_at = 0;
    for (std::size_t i = from; i < rig.sim.records.size(); ++i) {
        const sim::Record& r = rig.sim.records[i];
        if (r.what == "focus" && r.target == "MAINFORM") focus_at = i;
        if (r.what == "text" && r.target == "MAINFORM.TEXT1") caption_at = i;
        if (r.what == "activate" && r.target == "MAINFORM") activate_at = i;
    }
    EXPECT_LT(focus_at, caption_at);
    EXPECT_LT(caption_at, activate_at);
    EXPECT_TRUE(rig.prog.tables.button_table.at(35).empty());
}

TEST(NameIdDialog, MainWindowClickQueuedBeforeOpeningIsLostInside) {
    DialogRig rig(EditionId::E131_24c);
    rig.sim.click(FormId::MainForm, "BUTTON27");  // Start
    bool still_open = false;
    rig.sim.at(rig.soon(20), [&](sim::SimPlatform& s) {
        still_open = s.form(FormId::Form3).visible;
        s.click(FormId::Form3, "BUTTON37");
    });
    run_name_id_dialog(rig.prog);
    EXPECT_EQ(rig.sim.find("event", "MAINFORM.BUTTON27").size(), 1u);
    EXPECT_TRUE(still_open);
    EXPECT_EQ(rig.prog.command_code, "I");
}

// OK stores a typed name as typed, a tab or another control character
// included, unless the program's files cannot keep it: a line break (the
// results file writes names unquoted), a double quote in a name that the
// settings file can only keep in double quotes, or a character that code
// page 932 cannot hold. Otherwise it stores nothing and names the row by its
// label. What it stores the settings file gives back, without the blanks
// at its ends where it is unquoted.
TEST(NameIdDialog, RefusesOnlyNamesTheFilesCannotKeep) {
    struct Case {
        std::string name;
        const char* hint;       // none: stored
        std::string read_back;  // from the settings file, when stored
        bool outside_code_page = false;  // typed with such characters, each a "?" in the name's bytes
    };
    constexpr const char* kQuote = "cannot begin with a double quote (after any blanks), nor hold one together with";
    constexpr const char* kLineBreak = "holds a line break";
    constexpr const char* kOutside = "holds a character that Korvik Vimo cannot store";
    const Case cases[] = {
        {"A,B", nullptr, "A,B"},
        {" 1: 2 ", nullptr, " 1: 2 "},
        {"Ann \"X\"", nullptr, "Ann \"X\""},
        {"Tom's", nullptr, "Tom's"},
        {" Tom ", nullptr, "Tom"},
        {" To\"m", nullptr, "To\"m"},
        {"Tom \"T\" ", nullptr, "Tom \"T\""},
        {"   ", nullptr, ""},
        {"\x83\x5C\x81\x40", nullptr, "\x83\x5C\x81\x40"},  // a double-byte character and the full-width blank
        {"A\tB", nullptr, "A\tB"},
        {" \tTom\t ", nullptr, "\tTom\t"},
        {std::string("\0Tom", 4), nullptr, std::string("\0Tom", 4)},  // quoted: the reader skips a NUL first
        {"A\x7F", nullptr, "A\x7F"},
        {"\x1B[2J\x1A", nullptr, "\x1B[2J\x1A"},
        {"\"Tom", kQuote, ""},
        {" \"Tom\"", kQuote, ""},
        {"A,\"B\"", kQuote, ""},
        {"a:b\"", kQuote, ""},
        {"Taro\r\nYamada", "(\"Taro<0D><0A>Yamada\") holds a line break", ""},
        {"Taro\rYamada", kLineBreak, ""},
        {"\tTaro\n", "(\"<09>Taro<0A>\") holds a line break", ""},
        {"Tom?", kOutside, "", true},
        {"?", kOutside, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name " + ::testing::PrintToString(c.name));
        DialogRig rig(EditionId::E131_24c);
        give_every_row_a_name(rig.prog);
        std::string focus_after_ok;
        rig.sim.at(rig.soon(), [&](sim::SimPlatform& s) {
            s.set_control_text(FormId::Form3, "EDIT1", "Changed");
            if (c.outside_code_page) s.set_control_text_outside_code_page(FormId::Form3, "EDIT3", c.name);
            else s.set_control_text(FormId::Form3, "EDIT3", c.name);
            s.click(FormId::Form3, "BUTTON36");
        });
        rig.sim.at(rig.soon(20), [&](sim::SimPlatform& s) {
            focus_after_ok = s.focus_control();
            if (s.form(FormId::Form3).visible) s.click(FormId::Form3, "BUTTON37");
        });
        run_name_id_dialog(rig.prog);

        const std::vector<sim::Record> messages = rig.sim.find("message");
        if (!c.hint) {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(rig.prog.ent.entrant_name[0], "Changed");
            EXPECT_EQ(rig.prog.ent.entrant_name[2], c.name);
            rig.prog.ent.entrant_name.fill("");
            load_settings(rig.prog);
            EXPECT_EQ(rig.prog.ent.entrant_name[2], c.read_back);
            EXPECT_EQ(rig.prog.ent.entrant_name[0], "Changed");
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].target, "Korvik Vimo");
            EXPECT_EQ(messages[0].number, 1) << "modal: a second OK cannot raise a second hint";
            EXPECT_EQ(messages[0].tone, "notice") << "a hint, not a failure";
            // The row by its label, the full-width digit "２".
            EXPECT_EQ(messages[0].value.find("Name in row \"\x82\x51\""), 0u) << messages[0].value;
            EXPECT_NE(messages[0].value.find(c.hint), std::string::npos) << messages[0].value;
            EXPECT_EQ(focus_after_ok, "EDIT3");
            // Nothing stored, not even the good row; Cancel then left.
            EXPECT_EQ(rig.prog.ent.entrant_name[0], "Row0");
            EXPECT_EQ(rig.prog.ent.entrant_name[2], "Row2");
            EXPECT_EQ(rig.prog.command_code, "I");
        }
    }
}

// The hint names the row by the label the dialog shows beside it, in every
// edition's layout.
TEST(NameIdDialog, TheHintNamesTheRowByItsLabel) {
    struct Case {
        EditionId edition;
        int row;
        const char* label;
    };
    const Case cases[] = {
        {EditionId::E131_24c, 0, "\x82\x4F"},  // "０"
        {EditionId::E131_24c, 10, "/"},
        {EditionId::E131_24c, 11, "*"},
        {EditionId::E131_24c, 12, "A"},
        {EditionId::E131_24, 23, "L"},
        {EditionId::E131_12, 10, "/"},
        {EditionId::E121_12, 11, "*"},
        {EditionId::E121_10, 9, "\x82\x58"},  // "９"
        {EditionId::E121_8, 7, "\x82\x56"},   // "７"
    };
    for (const Case& c : cases) {
        DialogRig rig(c.edition);
        const Edition& ed = rig.prog.ed;
        SCOPED_TRACE(std::string(ed.program_name) + " row " + std::to_string(c.row));
        rig.sim.at(rig.soon(), [&](sim::SimPlatform& s) {
            s.set_control_text(FormId::Form3, name_edit_of(ed, c.row), "Car\r\n");
            s.click(FormId::Form3, rig.names().names_ok);
        });
        rig.sim.at(rig.soon(20), [&](sim::SimPlatform& s) { s.click(FormId::Form3, rig.names().names_cancel); });
        run_name_id_dialog(rig.prog);
        const std::vector<sim::Record> messages = rig.sim.find("message");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].value,
                  "Name in row \"" + std::string(c.label) +
                      "\" (\"Car<0D><0A>\") holds a line break. Type the name anew. Nothing was stored.");
    }
}

// A name pasted with its line end comes in as the name: the edit takes the
// pasted text up to its line break and keeps the text around it. OK stores
// it and the settings file holds it.
TEST(NameIdDialog, ANamePastedWithItsLineEndIsStored) {
    DialogRig rig(EditionId::E131_12);
    give_every_row_a_name(rig.prog);
    const Edition& ed = rig.prog.ed;
    run_names_with(rig, [&](sim::SimPlatform& s) {
        s.set_control_text(FormId::Form3, name_edit_of(ed, 0), "");
        s.paste_into(FormId::Form3, name_edit_of(ed, 0), "Taro Yamada\r\nHanako\r\n");
        s.set_control_text(FormId::Form3, name_edit_of(ed, 10), "Car 5");
        s.paste_into(FormId::Form3, name_edit_of(ed, 10), "X\nY", 4);
        s.click(FormId::Form3, rig.names().names_ok);
    });
    EXPECT_TRUE(rig.sim.find("message").empty());
    EXPECT_EQ(rig.prog.ent.entrant_name[0], "Taro Yamada");
    EXPECT_EQ(rig.prog.ent.entrant_name[10], "Car X5");
    EXPECT_EQ(rig.prog.command_code, "O");
    ASSERT_TRUE(rig.settings_written());
    EXPECT_EQ(rig.settings_bytes().find("Taro Yamada, 1 \r\n"), 0u);
    EXPECT_NE(rig.settings_bytes().find("\r\nCar X5, 11 \r\n"), std::string::npos);
}

// A hand-edited settings file may hold a name with a quoted line break: the
// dialog fills it in whole, and OK refuses it, since the results file
// could not keep it; Cancel writes it back as it was.
TEST(NameIdDialog, ALineBreakFromTheFileIsShownWholeAndRefusedAtOk) {
    DialogRig rig(EditionId::E131_24c);
    give_every_row_a_name(rig.prog);
    rig.prog.ent.entrant_name[12] = "Taro\r\nYamada";
    ASSERT_TRUE(save_settings(rig.prog));
    const std::string file_before = rig.settings_bytes();
    ASSERT_NE(file_before.find("\"Taro\r\nYamada\", 13 \r\n"), std::string::npos);
    rig.prog.ent.entrant_name.fill("");
    load_settings(rig.prog);

    std::string shown;
    rig.sim.at(rig.soon(), [&](sim::SimPlatform& s) {
        shown = s.text(FormId::Form3, "EDIT13");
        s.click(FormId::Form3, "BUTTON36");
    });
    rig.sim.at(rig.soon(20), [&](sim::SimPlatform& s) { s.click(FormId::Form3, "BUTTON37"); });
    run_name_id_dialog(rig.prog);
    EXPECT_EQ(shown, "Taro\r\nYamada");
    const std::vector<sim::Record> messages = rig.sim.find("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].value.find("Name in row \"A\" (\"Taro<0D><0A>Yamada\") holds a line break"), 0u)
        << messages[0].value;
    EXPECT_EQ(rig.prog.ent.entrant_name[12], "Taro\r\nYamada");
    EXPECT_EQ(rig.settings_bytes(), file_before);
}

// The 8-entrant edition's rows 8 and 9 stand below the buttons, where the
// operator cannot reach them: a line break there from a hand-edited file
// never keeps OK from closing the dialog, and OK stores those rows as they
// were filled in, while a row the operator sees is still refused.
TEST(NameIdDialog, ARowOutOfSightNeverHoldsUpOk) {
    DialogRig rig(EditionId::E121_8);
    give_every_row_a_name(rig.prog);
    rig.prog.ent.entrant_name[8] = "Ts\nubasa";
    rig.prog.ent.entrant_id[8] = 109;
    rig.prog.ent.entrant_name[9] = "\tAnn\r\nLee ";
    ASSERT_TRUE(save_settings(rig.prog));
    rig.prog.ent.entrant_name.fill("");
    load_settings(rig.prog);
    ASSERT_EQ(rig.prog.ent.entrant_name[8], "Ts\nubasa");
    ASSERT_EQ(rig.prog.ent.entrant_name[9], "\tAnn\r\nLee ");
    const DialogNames& n = rig.names();

    // A visible row with a line break: refused, then Cancel.
    rig.sim.at(rig.soon(), [&](sim::SimPlatform& s) {
        s.set_control_text(FormId::Form3, name_edit_of(rig.prog.ed, 3), "Car\n3");
        s.click(FormId::Form3, n.names_ok);
    });
    rig.sim.at(rig.soon(20), [&](sim::SimPlatform& s) { s.click(FormId::Form3, n.names_cancel); });
    run_name_id_dialog(rig.prog);
    ASSERT_EQ(rig.sim.find("message").size(), 1u);
    EXPECT_EQ(rig.sim.find("message")[0].value.find("Name in row \"\x82\x52\""), 0u);  // "３"

    // OK as the dialog opens: stored, the hidden rows as they were.
    std::string shown_id;
    run_names_with(rig, [&](sim::SimPlatform& s) {
        shown_id = s.text(FormId::Form3, id_edit_of(rig.prog.ed, 8));
        s.set_control_text(FormId::Form3, name_edit_of(rig.prog.ed, 0), "Kaze");
        s.click(FormId::Form3, n.names_ok);
    });
    EXPECT_EQ(rig.sim.find("message").size(), 1u) << "no hint for a row out of sight";
    EXPECT_EQ(rig.prog.command_code, "O");
    EXPECT_FALSE(rig.sim.form(FormId::Form3).visible);
    EXPECT_EQ(shown_id, " 109");
    EXPECT_EQ(rig.prog.ent.entrant_name[0], "Kaze");
    EXPECT_EQ(rig.prog.ent.entrant_name[8], "Ts\nubasa");
    EXPECT_EQ(rig.prog.ent.entrant_id[8], 109);
    EXPECT_EQ(rig.prog.ent.entrant_name[9], "\tAnn\r\nLee ");
    rig.prog.ent.entrant_name.fill("");
    load_settings(rig.prog);
    EXPECT_EQ(rig.prog.ent.entrant_name[0], "Kaze");
    EXPECT_EQ(rig.prog.ent.entrant_name[8], "Ts\nubasa");
    EXPECT_EQ(rig.prog.ent.entrant_name[9], "\tAnn\r\nLee ");
}

// A name with a character that code page 932 cannot hold is stored once
// the operator has typed it anew; the next opening fills the row afresh.
TEST(NameIdDialog, ANameRefusedForItsCharactersIsStoredOnceTypedAnew) {
    DialogRig rig(EditionId::E121_10);
    give_every_row_a_name(rig.prog);
    const Edition& ed = rig.prog.ed;
    const DialogNames& n = rig.names();
    rig.sim.at(rig.soon(), [&](sim::SimPlatform& s) {
        s.set_control_text_outside_code_page(FormId::Form3, name_edit_of(ed, 4), "Car ?");
        s.click(FormId::Form3, n.names_ok);
    });
    rig.sim.at(rig.soon(20), [&](sim::SimPlatform& s) { s.click(FormId::Form3, n.names_cancel); });
    run_name_id_dialog(rig.prog);
    ASSERT_EQ(rig.sim.find("message").size(), 1u);
    EXPECT_EQ(rig.prog.ent.entrant_name[4], "Row4");

    run_names_with(rig, [&](sim::SimPlatform& s) { s.click(FormId::Form3, n.names_ok); });
    EXPECT_EQ(rig.sim.find("message").size(), 1u) << "the row was filled afresh";
    EXPECT_EQ(rig.prog.ent.entrant_name[4], "Row4");

    rig.sim.at(rig.soon(), [&](sim::SimPlatform& s) {
        s.set_control_text_outside_code_page(FormId::Form3, name_edit_of(ed, 4), "Car ?");
        s.click(FormId::Form3, n.names_ok);
    });
    rig.sim.at(rig.soon(20), [&](sim::SimPlatform& s) {
        s.set_control_text(FormId::Form3, name_edit_of(ed, 4), "Car 5");
        s.click(FormId::Form3, n.names_ok);
    });
    run_name_id_dialog(rig.prog);
    EXPECT_EQ(rig.sim.find("message").size(), 2u);
    EXPECT_EQ(rig.prog.ent.entrant_name[4], "Car 5");
    EXPECT_EQ(rig.prog.command_code, "O");
}

}  // namespace
}  // namespace kvel::test
