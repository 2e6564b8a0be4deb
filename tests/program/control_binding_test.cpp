/*
 * Checks what bind_control_tables does for each edition. In the 131 editions every control of
 * every form except MCI1 gets one font height, in a fixed order, with the main window shown once
 * partway through. The button, edit, text and other tables get fixed sizes and hold given controls
 * in given slots, and MainControls, name_id_controls and setup_controls name controls that the
 * forms lay out. The 121 editions bind no tables, set no fonts and show nothing. It also checks
 * show_entrant_names, rebind_name_id_rows, and that a control missing from a form ends the program
 * with one error record. Every case uses a fresh WindowRig, and most checks read the order and
 * count of the platform's "font" and "show" records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "program/control_binding.h"
#include "window/binding_plan.h"
#include "window/controls.h"
#include "window/window_rig.h"

namespace kvel {
namespace {

using test::edition_name;
using test::kAllForms;
using test::WindowRig;
using E = EditionId;
using F = FormId;

// The 131 editions bind tables and set font heights; the 121 editions set none, as checked at 685.
constexpr E k131[] = {E::E131_24c, E::E131_24, E::E131_12};
constexpr E k121[] = {E::E121_12, E::E121_10, E::E121_8};

// Names prefix followed by each number from first to last inclusive; ("TEXT", 24, 33) gives ten
// names, TEXT24 to TEXT33, and first above last gives none.
std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) out.push_back(prefix + std::to_string(n));
    return out;
}

// Index of the one "show" record among the "font" records: how many font
// heights were set before the main window appeared.
std::size_t fonts_before_show(const sim::SimPlatform& sim) {
    // Walks the records in order, counting font records until the first show. npos means no show
    // was recorded, and then no count check can pass.
    std::size_t fonts = 0;
    for (const sim::Record& r : sim.records) {
        if (r.what == "show") return fonts;
        if (r.what == "font") ++fonts;
    }
    return std::string::npos;
}

TEST(ControlTables, EveryControlButTheSoundDeviceIsBoundOnceWithAFontHeight) {
    for (E id : k131) {
        SCOPED_TRACE(edition_name(id));
        WindowRig rig(id);
        bind_control_tables(rig.prog);
        std::map<std::string, int> bound;
        for (const std::string& target : rig.targets("font")) ++bound[target];
        std::size_t controls = 0;
        for (F form : kAllForms) {
            const FormLayout& l = form_layout(id, form);
            for (const ControlLayout& c : l.controls) {
                // MCI1 is skipped both in this loop and in the total, so it must get no font
                // record at all.
                if (c.name == "MCI1") continue;
                ++controls;
                // Exactly 1: 0 would mean the control was never bound, and 2 that it was bound
                // twice.
                EXPECT_EQ(bound[l.name + "." + c.name], 1) << l.name << "." << c.name;
            }
        }
        // Equal totals also rule out font heights set on controls that no layout lists.
        EXPECT_EQ(rig.targets("font").size(), controls);
        EXPECT_EQ(bound.count("MAINFORM.MCI1"), 0u);
    }
}

TEST(ControlTables, BindingOrderOfTheClearButtonEdition) {
    WindowRig rig(E::E131_24c);
    bind_control_tables(rig.prog);
    const std::vector<std::string> fonts = rig.targets("font");
    // 288 font records in all for 131-24c.
    ASSERT_EQ(fonts.size(), 288u);

    std::vector<std::string> head;
    // BUTTON1-24 (24), BUTTON26-34 (9), BUTTON51-74 (24), then seven edits: 64 names, with
    // BUTTON25 absent.
    for (const std::string& n : numbered("BUTTON", 1, 24)) head.push_back("MAINFORM." + n);
    for (const std::string& n : numbered("BUTTON", 26, 34)) head.push_back("MAINFORM." + n);
    for (const std::string& n : numbered("BUTTON", 51, 74)) head.push_back("MAINFORM." + n);
    head.insert(head.end(), {"MAINFORM.EDIT1", "MAINFORM.EDIT26", "MAINFORM.EDIT51", "MAINFORM.EDIT76",
                             "FORM3.EDIT1", "FORM3.EDIT26", "MAINFORM.EDIT2"});
    // Only the first head.size() = 64 fonts are compared here; the middle of the order is checked
    // only around the show.
    EXPECT_EQ(std::vector<std::string>(fonts.begin(), fonts.begin() + head.size()), head);

    // Name labels, the race-time row and the group boxes close the main
    // window's part; the window shows; then the dialogs' other controls.
    const std::vector<std::string> around_show = {
        "MAINFORM.TEXT24", "MAINFORM.TEXT25", "MAINFORM.TEXT26", "MAINFORM.TEXT27",
        "MAINFORM.GROUP4", "MAINFORM.GROUP5", "MAINFORM.GROUP6", "FORM3.TEXT1"};
    // Indices 224-230 are seven main-window controls and 231 is FORM3.TEXT1, so exactly 231 fonts
    // precede the show.
    EXPECT_EQ(std::vector<std::string>(fonts.begin() + 224, fonts.begin() + 232), around_show);
    EXPECT_EQ(fonts_before_show(rig.sim), 231u);
    EXPECT_EQ(rig.sim.find("show").size(), 1u);
    EXPECT_EQ(rig.sim.find("show", "MAINFORM")[0].value, "1");

    std::vector<std::string> tail;
    for (const std::string& n : numbered("TEXT", 1, 25)) tail.push_back("FORM3." + n);
    tail.insert(tail.end(), {"FORM3.EDIT25", "FORM3.GROUP1", "FORM3.BUTTON36", "FORM3.BUTTON37", "FORM3.BUTTON38"});
    for (const std::string& n : numbered("TEXT", 1, 6)) tail.push_back("FORM4." + n);
    tail.insert(tail.end(), {"FORM4.EDIT1",  "FORM4.EDIT2",  "FORM4.EDIT3",  "FORM4.GROUP2", "FORM4.GROUP3",
                             "FORM4.RADIO1", "FORM4.RADIO2", "FORM4.RADIO3", "FORM4.CHECK1", "FORM4.CHECK2",
                             "FORM4.CHECK3", "FORM4.CHECK4", "FORM4.BUTTON39", "FORM4.BUTTON40",
                             "FORM2.TEXT1",  "FORM2.TEXT2",  "FORM2.TEXT3",  "FORM2.TEXT5",  "FORM5.LIST1",
                             "FORM5.BUTTON35", "FORM2.BUTTON41"});
    // The tail runs from index 231 to the end: 25+5+6+21 = 57 names, and 231+57 = 288, so every
    // font after the show is pinned in order.
    EXPECT_EQ(std::vector<std::string>(fonts.begin() + 231, fonts.end()), tail);
}

TEST(ControlTables, SmallerEditionsBindFewerSlotsAndStillShowBeforeTheDialogs) {
    struct Row { E edition; std::size_t fonts, before_show; };
    // 131-24: no clear buttons, no GROUP6. 131-12: twelve entrants, GROUP4 only.
    const Row rows[] = {{E::E131_24, 263, 206}, {E::E131_12, 154, 109}};
    for (const Row& r : rows) {
        SCOPED_TRACE(edition_name(r.edition));
        WindowRig rig(r.edition);
        bind_control_tables(rig.prog);
        // 131-24 binds 25 fewer fonts than 131-24c (288 - 263), and all 25 fall before the show
        // (231 - 206).
        EXPECT_EQ(rig.targets("font").size(), r.fonts);
        EXPECT_EQ(fonts_before_show(rig.sim), r.before_show);
    }
}

TEST(ControlTables, FontHeightsInPixels) {
    struct Row { E edition; const char* target; const char* pixels; };
    const Row rows[] = {
        {E::E131_24c, "MAINFORM.BUTTON27", "12"}, {E::E131_24c, "MAINFORM.BUTTON51", "12"},
        {E::E131_24c, "MAINFORM.EDIT1", "12"},    {E::E131_24c, "MAINFORM.EDIT26", "14"},
        {E::E131_24c, "MAINFORM.EDIT74", "14"},   {E::E131_24c, "MAINFORM.EDIT99", "14"},
        {E::E131_24c, "MAINFORM.TEXT1", "14"},    {E::E131_24c, "MAINFORM.TEXT25", "16"},
        {E::E131_24c, "MAINFORM.TEXT27", "14"},   {E::E131_24c, "MAINFORM.GROUP6", "11"},
        {E::E131_24c, "FORM3.EDIT49", "14"},      {E::E131_24c, "FORM3.TEXT25", "14"},
        {E::E131_24c, "FORM3.GROUP1", "14"},      {E::E131_24c, "FORM3.BUTTON37", "12"},
        {E::E131_24c, "FORM4.TEXT6", "12"},       {E::E131_24c, "FORM4.EDIT3", "14"},
        {E::E131_24c, "FORM4.GROUP2", "14"},      {E::E131_24c, "FORM4.RADIO3", "12"},
        {E::E131_24c, "FORM4.CHECK4", "12"},      {E::E131_24c, "FORM4.BUTTON40", "12"},
        {E::E131_24c, "FORM2.TEXT1", "18"},       {E::E131_24c, "FORM2.TEXT5", "12"},
        {E::E131_24c, "FORM5.LIST1", "12"},       {E::E131_24c, "FORM5.BUTTON35", "12"},
        {E::E131_24c, "FORM2.BUTTON41", "12"},    {E::E131_12, "MAINFORM.EDIT87", "14"},
        {E::E131_12, "FORM3.EDIT37", "14"},       {E::E131_12, "MAINFORM.GROUP4", "11"},
    };
    for (const Row& r : rows) {
        WindowRig rig(r.edition);
        bind_control_tables(rig.prog);
        const std::vector<sim::Record> found = rig.sim.find("font", r.target);
        ASSERT_EQ(found.size(), 1u) << edition_name(r.edition) << " " << r.target;
        // The value holds the height in pixels as text. Heights differ within a kind:
        // MAINFORM.TEXT25 gets 16 while TEXT1 and TEXT27 get 14, so rows pin single controls
        // rather than a rule per kind.
        EXPECT_EQ(found[0].value, r.pixels) << edition_name(r.edition) << " " << r.target;
    }
}

TEST(ControlTables, SlotsHoldTheirControls) {
    struct Row { E edition; TableId table; int slot; F form; const char* name; };  // "" = empty slot
    // On 131-24c button slot n holds BUTTON n+1, so slot 26 holds BUTTON27 and slot 73 BUTTON74,
    // while slot 24 stays empty. Edit slots from 100 hold Form3 edits, EDIT1 at 100.
    const Row rows[] = {
        {E::E131_24c, TableId::Button, 0, F::MainForm, "BUTTON1"},
        {E::E131_24c, TableId::Button, 24, F::MainForm, ""},
        {E::E131_24c, TableId::Button, 26, F::MainForm, "BUTTON27"},
        {E::E131_24c, TableId::Button, 34, F::Form5, "BUTTON35"},
        {E::E131_24c, TableId::Button, 35, F::MainForm, ""},
        {E::E131_24c, TableId::Button, 38, F::MainForm, ""},
        {E::E131_24c, TableId::Button, 40, F::Form2, "BUTTON41"},
        {E::E131_24c, TableId::Button, 73, F::MainForm, "BUTTON74"},
        {E::E131_24c, TableId::Button, 74, F::MainForm, ""},
        {E::E131_24c, TableId::Edit, 23, F::MainForm, "EDIT24"},
        {E::E131_24c, TableId::Edit, 24, F::MainForm, ""},
        {E::E131_24c, TableId::Edit, 98, F::MainForm, "EDIT99"},
        {E::E131_24c, TableId::Edit, 100, F::Form3, "EDIT1"},
        {E::E131_24c, TableId::Edit, 148, F::Form3, "EDIT49"},
        {E::E131_24c, TableId::Edit, 150, F::MainForm, ""},
        {E::E131_24c, TableId::Text, 24, F::MainForm, "TEXT25"},
        {E::E131_24c, TableId::Other, 0, F::MainForm, "GROUP4"},
        {E::E131_24c, TableId::Other, 26, F::Form3, "EDIT25"},
        {E::E131_24c, TableId::Other, 41, F::Form4, "GROUP3"},
        {E::E131_24c, TableId::Other, 52, F::MainForm, ""},
        {E::E131_24c, TableId::Other, 54, F::Form4, "BUTTON40"},
        {E::E131_24c, TableId::Other, 58, F::MainForm, ""},
        {E::E131_24c, TableId::Other, 59, F::Form2, "TEXT5"},
        {E::E131_24c, TableId::Other, 61, F::Form5, "LIST1"},
        {E::E131_24c, TableId::Other, 63, F::MainForm, "GROUP6"},
        {E::E131_24, TableId::Other, 62, F::MainForm, "GROUP5"},
        {E::E131_12, TableId::Edit, 111, F::Form3, "EDIT12"},
        {E::E131_12, TableId::Edit, 112, F::MainForm, ""},
        {E::E131_12, TableId::Edit, 136, F::Form3, "EDIT37"},
        {E::E131_12, TableId::Text, 12, F::MainForm, ""},
        {E::E131_12, TableId::Other, 12, F::Form3, "TEXT12"},
        {E::E131_12, TableId::Other, 13, F::MainForm, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(edition_name(r.edition) + " slot " + std::to_string(r.slot) + " " + r.name);
        WindowRig rig(r.edition);
        bind_control_tables(rig.prog);
        const ControlTables& t = rig.prog.tables;
        // TableId picks which of the four tables the row reads; Other falls through to
        // other_control_table.
        const std::vector<ControlRef>& table = r.table == TableId::Button ? t.button_table
                                               : r.table == TableId::Edit ? t.edit_table
                                               : r.table == TableId::Text ? t.text_table
                                                                          : t.other_control_table;
        // Stops the row before indexing if an edition's table is shorter than the slot.
        ASSERT_LT(static_cast<std::size_t>(r.slot), table.size());
        EXPECT_EQ(table[r.slot].name, r.name);
        // An empty name means an empty slot, whose form is not checked.
        if (*r.name) {
            EXPECT_EQ(table[r.slot].form, r.form);
        }
    }
}

TEST(ControlTables, TableSizesPerEdition) {
    struct Row { E edition; std::size_t button, edit, text, other; };
    // All three 131 editions keep 151 edit and 27 text slots whatever their entrant count, so
    // unused slots stay empty; the 121 editions bind none.
    const Row rows[] = {
        {E::E131_24c, 75, 151, 27, 64}, {E::E131_24, 42, 151, 27, 63}, {E::E131_12, 42, 151, 27, 62},
        {E::E121_12, 0, 0, 0, 0},       {E::E121_10, 0, 0, 0, 0},      {E::E121_8, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        WindowRig rig(r.edition);
        bind_control_tables(rig.prog);
        const ControlTables& t = rig.prog.tables;
        EXPECT_EQ(t.button_table.size(), r.button) << edition_name(r.edition);
        EXPECT_EQ(t.edit_table.size(), r.edit) << edition_name(r.edition);
        EXPECT_EQ(t.text_table.size(), r.text) << edition_name(r.edition);
        EXPECT_EQ(t.other_control_table.size(), r.other) << edition_name(r.edition);
    }
}

TEST(ControlTables, OlderVersionSetsNoFontHeightsAndShowsNothing) {
    for (E id : k121) {
        WindowRig rig(id);
        bind_control_tables(rig.prog);
        EXPECT_TRUE(rig.sim.find("font").empty()) << edition_name(id);
        EXPECT_TRUE(rig.sim.find("show").empty()) << edition_name(id);
    }
}

TEST(ControlTables, MainControlsByRole) {
    struct Row {
        E edition;
        const char *save, *start, *count, *help, *race_time;
        std::size_t columns;
        const char *lap_list_last, *split_last, *best_last, *position_last, *name_last;
    };
    // Last-column edits are 25 apart: on 131-24c lap list EDIT24, split EDIT49, best EDIT74,
    // position EDIT99. On 131-12 the same pattern gives 12, 37, 62, 87.
    const Row rows[] = {
        {E::E131_24c, "BUTTON26", "BUTTON27", "BUTTON28", "BUTTON34", "TEXT25", 24, "EDIT24", "EDIT49", "EDIT74",
         "EDIT99", "TEXT24"},
        {E::E131_12, "BUTTON26", "BUTTON27", "BUTTON28", "BUTTON34", "TEXT25", 12, "EDIT12", "EDIT37", "EDIT62",
         "EDIT87", "TEXT12"},
        {E::E121_12, "BUTTON1", "BUTTON19", "BUTTON18", "BUTTON3", "TEXT36", 12, "EDIT66", "EDIT68", "EDIT70",
         "EDIT72", "TEXT38"},
        {E::E121_10, "BUTTON1", "BUTTON19", "BUTTON18", "BUTTON3", "TEXT36", 10, "EDIT53", "EDIT23", "EDIT33",
         "EDIT63", "TEXT33"},
        // Ten columns on the 8-entrant form.
        {E::E121_8, "BUTTON1", "BUTTON19", "BUTTON18", "BUTTON3", "TEXT36", 10, "EDIT53", "EDIT23", "EDIT33",
         "EDIT63", "TEXT33"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(edition_name(r.edition));
        WindowRig rig(r.edition);
        bind_control_tables(rig.prog);
        const MainControls& ctl = rig.prog.ctl;
        EXPECT_EQ(ctl.save.name, r.save);
        EXPECT_EQ(ctl.start.name, r.start);
        EXPECT_EQ(ctl.count.name, r.count);
        EXPECT_EQ(ctl.help.name, r.help);
        EXPECT_EQ(ctl.race_time_label.name, r.race_time);
        // Only the lap list, name and position sizes are asserted against the column count.
        ASSERT_EQ(ctl.lap_list.size(), r.columns);
        ASSERT_EQ(ctl.name_label.size(), r.columns);
        ASSERT_EQ(ctl.position.size(), r.columns);
        EXPECT_EQ(ctl.lap_list.back().name, r.lap_list_last);
        EXPECT_EQ(ctl.split.back().name, r.split_last);
        EXPECT_EQ(ctl.best.back().name, r.best_last);
        EXPECT_EQ(ctl.position.back().name, r.position_last);
        EXPECT_EQ(ctl.name_label.back().name, r.name_last);
        // Every reference names a control of the main window.
        for (const ControlRef& ref : ctl.bar_without_start_count()) EXPECT_TRUE(rig.sim.has_control(ref)) << ref.name;
        for (const ControlRef& ref : ctl.split) EXPECT_TRUE(rig.sim.has_control(ref)) << ref.name;
        for (const ControlRef& ref : ctl.name_label) EXPECT_TRUE(rig.sim.has_control(ref)) << ref.name;
    }
}

TEST(ControlTables, AMissingControlEndsTheProgramWithItsPlace) {
    struct Row { E edition; F form; const char* missing; bool shown_before; };
    const Row rows[] = {
        {E::E131_24c, F::Form4, "RADIO2", true},  // after the main window showed
        {E::E131_12, F::MainForm, "EDIT87", false},
        {E::E121_8, F::MainForm, "EDIT44", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(edition_name(r.edition) + " " + r.missing);
        WindowRig rig(r.edition);
        // Copies the layout, removes one control and recreates the form from the copy, so only
        // that form lacks it.
        FormLayout damaged = form_layout(r.edition, r.form);
        std::erase_if(damaged.controls, [&](const ControlLayout& c) { return c.name == r.missing; });
        rig.sim.create_form(r.form, damaged);
        // Drops the records left by setup, so the error and show counts below come from binding
        // alone.
        rig.sim.records.clear();

        // Before ProgramEnd is thrown, one error record is left that names bind_control_tables,
        // contains the missing control's name and carries a number above zero.
        EXPECT_THROW(bind_control_tables(rig.prog), ProgramEnd);
        const std::vector<sim::Record> errors = rig.sim.find("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].target, "bind_control_tables");
        EXPECT_NE(errors[0].value.find(r.missing), std::string::npos);
        EXPECT_GT(errors[0].number, 0);
        // RADIO2 is on Form4, which 131-24c binds after the main window shows, so one show is
        // recorded. The 131-12 row fails on a main-window control before the show, and the 121
        // editions never show.
        EXPECT_EQ(rig.sim.find("show").size(), r.shown_before ? 1u : 0u);
    }
}

TEST(NameCaptions, EntrantNamesGoToTheEditionsLabels) {
    struct Row { E edition; std::vector<std::string> labels; };
    const Row rows[] = {
        {E::E131_24c, numbered("TEXT", 1, 24)},
        {E::E131_24, numbered("TEXT", 1, 24)},
        {E::E131_12, numbered("TEXT", 1, 12)},
        {E::E121_12, [] {
             // 121-12 uses TEXT24-TEXT33, then TEXT37 and TEXT38 for its last two entrants.
             std::vector<std::string> v = numbered("TEXT", 24, 33);
             v.insert(v.end(), {"TEXT37", "TEXT38"});
             return v;
         }()},
        {E::E121_10, numbered("TEXT", 24, 33)},
        // The 8-entrant edition fills its two hidden columns' labels too.
        {E::E121_8, numbered("TEXT", 24, 33)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(edition_name(r.edition));
        WindowRig rig(r.edition);
        // Names are set for all 24 entrants, but only as many labels as the edition has are
        // written, in entrant order.
        for (int e = 0; e < 24; ++e) rig.prog.ent.entrant_name[e] = "Car" + std::to_string(e);
        rig.prog.ent.entrant_name[1] = "";                      // empties its label
        rig.prog.ent.entrant_name[2] = " \x83\x4a\x81\x40 ";  // " カ　 " passed as it stands
        show_entrant_names(rig.prog);

        std::vector<std::string> written;
        // The text records give the order of writes, which must match the label list with no
        // extras.
        for (const sim::Record& rec : rig.sim.find("text")) written.push_back(rec.target);
        std::vector<std::string> expected;
        for (const std::string& l : r.labels) expected.push_back("MAINFORM." + l);
        EXPECT_EQ(written, expected);
        for (std::size_t e = 0; e < r.labels.size(); ++e)
            EXPECT_EQ(rig.sim.text(F::MainForm, r.labels[e]), rig.prog.ent.entrant_name[e]) << r.labels[e];
    }
}

TEST(NameIdRows, RebindingRefillsTheRowSlotsWithoutFontHeights) {
    WindowRig rig(E::E131_24c);
    bind_control_tables(rig.prog);
    std::vector<ControlRef>& edits = rig.prog.tables.edit_table;
    // Blanks every edit slot, so anything non-empty afterwards was filled by the rebind.
    for (ControlRef& slot : edits) slot = ControlRef{};
    rig.sim.records.clear();

    rebind_name_id_rows(rig.prog);
    // Rebinding sets no font heights, unlike bind_control_tables.
    EXPECT_TRUE(rig.sim.find("font").empty());
    // Slots 100-123 get Form3 EDIT1-24 and slots 125-148 get EDIT26-49; slot 124, between them,
    // stays empty.
    for (int r = 0; r < 24; ++r) {
        EXPECT_EQ(edits[100 + r].form, F::Form3);
        EXPECT_EQ(edits[100 + r].name, "EDIT" + std::to_string(r + 1));
        EXPECT_EQ(edits[125 + r].name, "EDIT" + std::to_string(r + 26));
    }
    EXPECT_TRUE(edits[124].empty());
    EXPECT_TRUE(edits[0].empty());  // the main window's slots are not touched
}

TEST(DialogControls, EveryReferenceNamesALaidOutControl) {
    struct Row { E edition; int rows; const char *first_id, *last_name, *last_id, *rx, *ok, *race_time; };
    const Row rows[] = {
        {E::E131_24c, 24, "EDIT26", "EDIT24", "EDIT49", "EDIT25", "BUTTON36", "EDIT1"},
        {E::E131_24, 24, "EDIT26", "EDIT24", "EDIT49", "EDIT25", "BUTTON36", "EDIT1"},
        {E::E131_12, 12, "EDIT26", "EDIT12", "EDIT37", "EDIT25", "BUTTON36", "EDIT1"},
        {E::E121_12, 12, "EDIT54", "EDIT74", "EDIT76", "EDIT64", "BUTTON20", "EDIT11"},
        {E::E121_10, 10, "EDIT54", "EDIT10", "EDIT63", "EDIT64", "BUTTON20", "EDIT11"},
        {E::E121_8, 10, "EDIT54", "EDIT10", "EDIT63", "EDIT64", "BUTTON20", "EDIT11"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(edition_name(r.edition));
        WindowRig rig(r.edition);
        // Looked up by edition, not through the rig's program; the rig supplies only the forms to
        // check the names against.
        const NameIdControls& n = name_id_controls(r.edition);
        // 121-8 has 10 rows, the same as 121-10.
        EXPECT_EQ(name_id_rows(r.edition), r.rows);
        ASSERT_EQ(n.name_edit.size(), static_cast<std::size_t>(r.rows));
        ASSERT_EQ(n.id_edit.size(), static_cast<std::size_t>(r.rows));
        EXPECT_EQ(n.id_edit.front().name, r.first_id);
        EXPECT_EQ(n.name_edit.back().name, r.last_name);
        EXPECT_EQ(n.id_edit.back().name, r.last_id);
        EXPECT_EQ(n.rx_display.name, r.rx);
        EXPECT_EQ(n.ok_button.name, r.ok);
        std::vector<ControlRef> all = n.name_edit;
        all.insert(all.end(), n.id_edit.begin(), n.id_edit.end());
        all.push_back(n.rx_display);
        all.push_back(n.ok_button);

        const SetupControls& s = setup_controls(r.edition);
        EXPECT_EQ(s.race_time.name, r.race_time);
        all.insert(all.end(), {s.race_time, s.low_limit, s.com_port, s.check_position, s.check_name, s.check_lap,
                               s.check_lap_time, s.radio_beep, s.radio_mci, s.radio_none, s.ok_button});
        // Every name and id edit, the rx display, both OK buttons and all eleven setup controls
        // must exist on the rig's forms.
        for (const ControlRef& ref : all) EXPECT_TRUE(rig.sim.has_control(ref)) << ref.name;
    }
    // Single names checked outside the rows: the setup's RADIO3 on 131-24c and the OK button
    // BUTTON24 on 121-8.
    EXPECT_EQ(setup_controls(E::E131_24c).radio_none.name, "RADIO3");
    EXPECT_EQ(setup_controls(E::E121_8).ok_button.name, "BUTTON24");
}

}  // namespace
}  // namespace kvel
