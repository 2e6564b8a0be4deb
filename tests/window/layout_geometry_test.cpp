/*
 * Pins the generated form layouts of each edition to expected values: positions, sizes and
 * captions of sample controls, controls that must be missing, fonts, colours, alignment and style
 * flags, window frames, rules every form keeps, control counts of the older forms, and tab order.
 * Every test reads layouts through form_layout(edition, form) and finds controls by name, getting
 * null when a control is not laid out. Expected values sit in tables walked by a loop, with
 * SCOPED_TRACE naming edition and control so a failure points at its entry.
 */
#include <gtest/gtest.h>

#include <set>

#include "window/form_layouts.h"
#include "window_rig.h"

namespace kvel {
namespace {

using test::edition_name;
using test::kAllForms;
using E = EditionId;
using F = FormId;

// One expected control: found by name in that edition's form, it must match these four numbers
// exactly and carry this caption byte for byte, so an empty caption here demands an empty one in
// the layout.
struct Spot {
    E edition;
    F form;
    const char* name;
    int x, y, w, h;
    const char* caption;
};

// A few controls per edition and form, chosen where a generator could slip:
// column and half offsets, narrow buttons, the last columns, the hidden
// columns of the 8-entrant form, the two-column Name/ID rows.
const Spot kSpots[] = {
    {E::E131_24c, F::MainForm, "BUTTON27", 91, 2, 161, 22, "Start(S+)"},
    {E::E131_24c, F::MainForm, "BUTTON34", 931, 2, 77, 22, "Help(H)"},
    {E::E131_24c, F::MainForm, "BUTTON1", 497, 34, 21, 20, "\x82\x4f"},  // ０
    {E::E131_24c, F::MainForm, "BUTTON12", 728, 34, 21, 20, "\x81\x96"},  // ＊
    {E::E131_24c, F::MainForm, "BUTTON24", 980, 34, 21, 20, "23"},
    {E::E131_24c, F::MainForm, "GROUP6", 427, 24, 581, 34, "M.Count"},
    {E::E131_24c, F::MainForm, "TEXT13", 7, 400, 77, 18, "Machine12"},
    {E::E131_24c, F::MainForm, "BUTTON52", 140, 84, 28, 20, "Cr"},
    {E::E131_24c, F::MainForm, "BUTTON73", 896, 424, 29, 20, "Cr"},
    {E::E131_24c, F::MainForm, "BUTTON74", 980, 424, 28, 20, "Cr"},
    {E::E131_24c, F::MainForm, "EDIT99", 931, 422, 42, 22, ""},
    {E::E131_24c, F::MainForm, "EDIT49", 931, 460, 70, 22, ""},
    {E::E131_24c, F::MainForm, "EDIT74", 931, 482, 70, 22, ""},
    {E::E131_24c, F::MainForm, "EDIT24", 931, 510, 84, 225, ""},
    {E::E131_24c, F::MainForm, "GROUP5", 0, 446, 1008, 62, " Split / Best "},
    {E::E131_24c, F::MainForm, "TEXT25", 315, 34, 70, 20, ""},
    {E::E131_24c, F::MainForm, "TEXT26", 231, 38, 77, 18, "Race Time"},
    {E::E131_24c, F::MainForm, "MCI1", 441, 26, 48, 30, ""},
    {E::E131_24, F::MainForm, "TEXT1", 14, 60, 70, 18, "Machine0"},
    {E::E131_24, F::MainForm, "TEXT2", 91, 60, 77, 18, "Machine1"},
    {E::E131_24, F::MainForm, "BUTTON2", 140, 84, 28, 20, "\x82\x50"},  // １
    {E::E131_24, F::MainForm, "BUTTON14", 140, 424, 28, 20, "13"},
    {E::E131_24, F::MainForm, "BUTTON15", 224, 424, 29, 20, "14"},
    {E::E131_12, F::MainForm, "TEXT12", 931, 60, 77, 18, "Machine*"},
    {E::E131_12, F::MainForm, "BUTTON11", 896, 84, 29, 20, "/"},
    {E::E131_12, F::MainForm, "EDIT12", 931, 170, 84, 506, ""},
    {E::E121_12, F::MainForm, "BUTTON19", 84, 2, 147, 22, "Start(S+)"},
    {E::E121_12, F::MainForm, "BUTTON3", 861, 2, 70, 22, "Help(H)"},
    {E::E121_12, F::MainForm, "BUTTON8", 126, 84, 28, 20, "\x82\x50"},  // １
    {E::E121_12, F::MainForm, "BUTTON27", 903, 84, 29, 20, "\x81\x96"},  // ＊
    {E::E121_12, F::MainForm, "TEXT38", 861, 60, 70, 18, "Machine*"},
    {E::E121_12, F::MainForm, "EDIT72", 861, 82, 35, 22, ""},
    {E::E121_12, F::MainForm, "EDIT66", 861, 170, 77, 506, ""},
    {E::E121_12, F::MainForm, "TEXT36", 315, 32, 70, 20, ""},
    {E::E121_12, F::MainForm, "GROUP4", 7, 106, 924, 62, " Split / Best "},
    {E::E121_10, F::MainForm, "BUTTON18", 196, 2, 112, 22, "CountStart(C.)"},
    {E::E121_10, F::MainForm, "EDIT23", 707, 120, 64, 22, ""},
    {E::E121_10, F::MainForm, "EDIT53", 707, 170, 77, 386, ""},
    {E::E121_8, F::MainForm, "BUTTON5", 455, 2, 56, 22, "Exit(E)"},
    {E::E121_8, F::MainForm, "BUTTON15", 672, 84, 29, 20, "\x82\x57"},  // ８
    {E::E121_8, F::MainForm, "EDIT51", 553, 170, 77, 266, ""},
    {E::E121_8, F::MainForm, "EDIT52", 658, 170, 77, 390, ""},
    {E::E121_8, F::MainForm, "EDIT33", 707, 142, 64, 22, ""},
    {E::E121_8, F::MainForm, "TEXT32", 658, 60, 70, 18, "Machine8"},
    {E::E131_24c, F::Form3, "TEXT21", 184, 312, 8, 16, "I"},
    {E::E131_24c, F::Form3, "TEXT12", 24, 408, 8, 16, "*"},
    {E::E131_24c, F::Form3, "TEXT13", 176, 56, 16, 16, "A"},
    {E::E131_24c, F::Form3, "EDIT49", 288, 408, 40, 24, ""},
    {E::E131_24c, F::Form3, "BUTTON37", 248, 456, 80, 24, "Cancell"},
    {E::E131_12, F::Form3, "TEXT7", 176, 56, 16, 16, "\x82\x55"},  // ６
    {E::E131_12, F::Form3, "TEXT11", 184, 184, 8, 16, "/"},
    {E::E131_12, F::Form3, "EDIT37", 288, 216, 40, 24, ""},
    {E::E131_12, F::Form3, "GROUP1", 8, 32, 328, 216, "Name/ ID"},
    {E::E131_12, F::Form3, "BUTTON36", 72, 256, 80, 24, "OK"},
    {E::E121_12, F::Form3, "TEXT39", 184, 216, 8, 16, "*"},
    {E::E121_12, F::Form3, "EDIT76", 288, 216, 40, 24, ""},
    {E::E121_12, F::Form3, "EDIT64", 288, 8, 40, 24, ""},
    {E::E121_12, F::Form3, "TEXT33", 64, 16, 208, 16, "ComPort ID Check"},
    {E::E121_10, F::Form3, "EDIT59", 288, 56, 40, 24, ""},
    {E::E121_10, F::Form3, "GROUP1", 8, 32, 328, 184, "Name/ ID"},
    {E::E121_10, F::Form3, "BUTTON22", 160, 224, 80, 24, "All Clear"},
    {E::E121_8, F::Form3, "EDIT58", 288, 56, 40, 24, ""},
    {E::E121_8, F::Form3, "EDIT9", 40, 224, 88, 24, ""},
    {E::E121_8, F::Form3, "EDIT63", 280, 224, 32, 24, ""},
    {E::E121_8, F::Form3, "TEXT17", 168, 224, 16, 16, "\x82\x58"},  // ９
    {E::E121_8, F::Form3, "BUTTON21", 248, 192, 80, 24, "Cancell"},
    {E::E131_24c, F::Form4, "BUTTON39", 112, 160, 80, 24, "\x82\x6e\x82\x6a"},  // ＯＫ
    {E::E131_24c, F::Form4, "RADIO3", 16, 128, 96, 16, "Non Sound"},
    {E::E131_24c, F::Form4, "CHECK4", 208, 128, 72, 16, " LapTime"},
    {E::E121_10, F::Form4, "EDIT13", 80, 88, 64, 24, ""},
    {E::E121_10, F::Form4, "TEXT23", 152, 96, 24, 16, "port"},
    {E::E121_10, F::Form4, "BUTTON24", 112, 160, 80, 24, "\x82\x6e\x82\x6a"},  // ＯＫ
    {E::E121_10, F::Form4, "BUTTON25", 208, 160, 80, 24, "Cancell"},
    {E::E131_24c, F::Form5, "LIST1", 7, 7, 357, 210, ""},
    {E::E131_12, F::Form5, "BUTTON35", 301, 217, 49, 18, "Close"},
    {E::E121_8, F::Form5, "LIST1", 14, 7, 343, 210, ""},
    {E::E131_24c, F::Form2, "TEXT1", 40, 8, 256, 16, "Korvik Vimo for Windows"},
    {E::E131_24, F::Form2, "TEXT2", 112, 32, 112, 16, "Version1.31b"},
    {E::E131_24, F::Form2, "TEXT3", 72, 48, 192, 16, "Windows 98,2000,Xp,Vista"},
    {E::E131_12, F::Form2, "BUTTON41", 280, 104, 48, 16, "Close"},
    {E::E121_12, F::Form2, "TEXT2", 48, 8, 240, 16, "Korvik Vimo for Windows98,2000"},
    {E::E121_12, F::Form2, "TEXT3", 112, 24, 112, 16, "Version1.21b"},
    {E::E121_8, F::Form2, "TEXT7", 120, 80, 96, 16, "2008/05/11"},
};

TEST(WindowLayout, ControlsStandWhereLaidOutWithTheirCaptions) {
    for (const Spot& s : kSpots) {
        SCOPED_TRACE(edition_name(s.edition) + " " + s.name);
        const ControlLayout* c = form_layout(s.edition, s.form).find(s.name);
        // ASSERT_NE inside the loop ends the whole test at the first control not found, so the
        // spots after it go unchecked until it is laid out; for a found control every mismatched
        // field is reported.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->x, s.x);
        EXPECT_EQ(c->y, s.y);
        EXPECT_EQ(c->w, s.w);
        EXPECT_EQ(c->h, s.h);
        EXPECT_EQ(c->caption, s.caption);
    }
}

// Each entry is a name laid out elsewhere but missing here; for instance GROUP6 is spotted on
// E131_24c's main window, BUTTON35 on E131_12's help window and BUTTON39 on E131_24c's setup
// window, while the entries below must find none.
TEST(WindowLayout, ControlsAbsentFromAnEditionAreNotLaidOut) {
    struct Absent { E edition; F form; const char* name; };
    const Absent absent[] = {
        {E::E131_24, F::MainForm, "BUTTON51"}, {E::E131_24, F::MainForm, "GROUP6"},
        {E::E131_12, F::MainForm, "GROUP5"},   {E::E131_12, F::MainForm, "BUTTON13"},
        {E::E131_12, F::MainForm, "EDIT13"},   {E::E131_12, F::Form3, "EDIT13"},
        {E::E131_24c, F::MainForm, "EDIT25"},  {E::E131_24c, F::MainForm, "EDIT50"},
        {E::E121_10, F::MainForm, "BUTTON26"}, {E::E121_10, F::MainForm, "TEXT37"},
        {E::E121_10, F::Form3, "EDIT73"},      {E::E121_12, F::Form5, "BUTTON35"},
        {E::E121_12, F::Form2, "TEXT1"},       {E::E121_12, F::Form2, "TEXT5"},
        {E::E121_12, F::Form2, "BUTTON41"},    {E::E121_12, F::Form4, "BUTTON39"},
    };
    // EXPECT rather than ASSERT, so every control that is laid out when it should not be is
    // reported, not just the first.
    for (const Absent& a : absent)
        EXPECT_EQ(form_layout(a.edition, a.form).find(a.name), nullptr) << edition_name(a.edition) << " " << a.name;
}

TEST(WindowLayout, FontsColoursAndStylesByKind) {
    struct Style {
        E edition;
        F form;
        const char* name;
        ControlKind kind;
        const char* face;
        int points;
        Rgb fg, bg;
        Align align;
        std::uint32_t flags;  // all of these must be set
    };
    const char* pgothic = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ Ｐゴシック
    const char* gothic = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";           // ＭＳ ゴシック
    // A flags value of 0 asks for no flag at all, so entries such as TEXT27 and the 1.21b group
    // box pass whatever flags they carry; the sound control expects an empty face and 0 points and
    // must carry kHidden.
    const Style styles[] = {
        {E::E131_24c, F::MainForm, "TEXT1", ControlKind::Label, pgothic, 11, kBlack, kAqua, Align::Centre, kBorder},
        {E::E131_24c, F::MainForm, "EDIT1", ControlKind::MultiEdit, pgothic, 10, kBlack, kWhite, Align::Left,
         kReadOnly | kVScroll | kBorder | kSunken},
        {E::E131_24c, F::MainForm, "EDIT26", ControlKind::Edit, pgothic, 12, kBlack, kWhite, Align::Left,
         kReadOnly | kBorder | kSunken | kAutoHScroll},
        {E::E131_24c, F::MainForm, "TEXT25", ControlKind::Label, pgothic, 14, kBlack, kWhite, Align::Right, kBorder},
        {E::E131_24c, F::MainForm, "TEXT27", ControlKind::Label, pgothic, 12, kBlack, kSilver, Align::Left, 0},
        {E::E131_24c, F::MainForm, "BUTTON26", ControlKind::PushButton, pgothic, 10, kBlack, kSilver, Align::Centre,
         kTabStop},
        {E::E131_24c, F::MainForm, "MCI1", ControlKind::SoundDevice, "", 0, kBlack, kSilver, Align::Left, kHidden},
        {E::E131_24c, F::Form5, "LIST1", ControlKind::ListBox, gothic, 11, kBlack, kWhite, Align::Left,
         kBorder | kVScroll | kSunken},
        {E::E131_24c, F::Form5, "BUTTON35", ControlKind::PushButton, pgothic, 11, kBlack, kTeal, Align::Centre,
         kTabStop},
        {E::E131_24c, F::Form2, "TEXT1", ControlKind::Label, pgothic, 16, kRed, kTeal, Align::Centre, kBold | kItalic},
        {E::E121_12, F::Form2, "TEXT7", ControlKind::Label, pgothic, 11, kYellow, kTeal, Align::Centre, 0},
        {E::E131_24c, F::Form3, "BUTTON36", ControlKind::PushButton, pgothic, 11, kBlack, kWhite, Align::Centre,
         kTabStop},
        {E::E131_24c, F::Form3, "BUTTON38", ControlKind::PushButton, pgothic, 11, kBlack, kSilver, Align::Centre,
         kTabStop},
        {E::E131_24c, F::Form3, "TEXT1", ControlKind::Label, pgothic, 12, kBlack, kSilver, Align::Right, 0},
        {E::E131_24c, F::Form3, "EDIT26", ControlKind::Edit, pgothic, 11, kBlack, kWhite, Align::Left,
         kTabStop | kKeepSelection | kBorder | kSunken},
        {E::E131_24c, F::Form3, "EDIT25", ControlKind::Edit, pgothic, 12, kBlack, kWhite, Align::Left, kKeepSelection},
        {E::E121_12, F::Form3, "TEXT8", ControlKind::Label, pgothic, 11, kBlack, kSilver, Align::Right, 0},
        {E::E121_12, F::Form3, "GROUP1", ControlKind::GroupBox, pgothic, 11, kBlack, kSilver, Align::Left, 0},
        {E::E131_24c, F::Form4, "EDIT1", ControlKind::Edit, pgothic, 12, kBlack, kWhite, Align::Left,
         kTabStop | kKeepSelection},
        {E::E131_24c, F::Form4, "RADIO3", ControlKind::RadioButton, pgothic, 11, kBlack, kSilver, Align::Left,
         kTabStop | kGroupStart},
        {E::E121_8, F::MainForm, "EDIT52", ControlKind::MultiEdit, pgothic, 10, kBlack, kWhite, Align::Left, kReadOnly},
        {E::E121_8, F::MainForm, "EDIT51", ControlKind::MultiEdit, pgothic, 11, kBlack, kWhite, Align::Left, kReadOnly},
        {E::E121_8, F::MainForm, "TEXT36", ControlKind::Label, pgothic, 12, kBlack, kWhite, Align::Left, kBorder},
    };
    for (const Style& s : styles) {
        SCOPED_TRACE(edition_name(s.edition) + " " + s.name);
        const ControlLayout* c = form_layout(s.edition, s.form).find(s.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, s.kind);
        EXPECT_EQ(c->font_face, s.face);
        EXPECT_EQ(c->font_points, s.points);
        EXPECT_EQ(c->fg, s.fg);
        EXPECT_EQ(c->bg, s.bg);
        EXPECT_EQ(c->align, s.align);
        // Subset test: for RADIO3, s.flags is kTabStop | kGroupStart, so a layout value with those
        // two bits and any others passes, while one missing kGroupStart masks to kTabStop alone
        // and fails.
        EXPECT_EQ(c->flags & s.flags, s.flags);
    }
    // Read-only boxes and the two windows' lists that take no Tab.
    EXPECT_FALSE(form_layout(E::E131_24c, F::Form3).find("EDIT25")->flags & kTabStop);
    EXPECT_FALSE(form_layout(E::E131_24c, F::Form5).find("LIST1")->flags & kTabStop);
    EXPECT_TRUE(form_layout(E::E121_12, F::Form5).find("LIST1")->flags & kTabStop);
    EXPECT_FALSE(form_layout(E::E131_24c, F::MainForm).find("EDIT76")->flags & kTabStop);
}

TEST(WindowLayout, WindowFramesPerEdition) {
    // Frame flags are compared whole, unlike the subset test for controls, so an extra form flag
    // fails; every dialog row has grid_columns and grid_rows 0, only main windows have a grid.
    struct Frame {
        E edition;
        F form;
        int x, y, w, h;
        const char* caption;
        std::uint32_t flags;
        int grid_columns, grid_rows;
        Rgb bg;
    };
    // The two main-window sets differ only in kFormShownAtCreation, which the 1.21b main windows
    // must carry and the 1.31b ones must not.
    constexpr std::uint32_t kMain131 = kFormCloseBox | kFormMinimizeBox;
    constexpr std::uint32_t kMain121 = kFormCloseBox | kFormMinimizeBox | kFormShownAtCreation;
    // In this table each 1.31b dialog has no form flags and each 1.21b dialog has kFormCloseBox;
    // the 1.21b Machine Name window is 312, 280 and 248 high for the 12-, 10- and 8-ID editions.
    const Frame frames[] = {
        {E::E131_24c, F::MainForm, 0, 0, 1023, 767, "Korvik Vimo Ver1.31b (24-ID)", kMain131, 130, 50, kSilver},
        {E::E131_24, F::MainForm, 1, 0, 1023, 767, "Korvik Vimo Ver1.31b (24-ID)", kMain131, 130, 50, kSilver},
        {E::E131_12, F::MainForm, 1, 1, 1023, 709, "Korvik Vimo Ver1.31b (12-ID)", kMain131, 130, 50, kSilver},
        {E::E121_12, F::MainForm, 1, 1, 946, 709, "Korvik Vimo Ver1.21b (12-ID)", kMain121, 118, 38, kSilver},
        {E::E121_10, F::MainForm, 1, 0, 792, 590, "Korvik Vimo Ver1.21b (10-ID)", kMain121, 100, 32, kSilver},
        {E::E121_8, F::MainForm, 1, 0, 638, 470, "Korvik Vimo Ver1.21b (8-ID)", kMain121, 100, 32, kSilver},
        {E::E131_24c, F::Form2, 143, 198, 345, 154, "Korvik Vimo", 0, 0, 0, kTeal},
        {E::E131_12, F::Form2, 142, 197, 345, 154, "Korvik Vimo", 0, 0, 0, kTeal},
        {E::E121_10, F::Form2, 142, 197, 345, 154, "Quilmo", kFormCloseBox, 0, 0, kTeal},
        {E::E131_24, F::Form3, 147, 105, 349, 515, "Machine Name", 0, 0, 0, kSilver},
        {E::E131_12, F::Form3, 152, 133, 349, 312, "Machine Name", 0, 0, 0, kSilver},
        {E::E121_12, F::Form3, 152, 133, 349, 312, "Machine Name", kFormCloseBox, 0, 0, kSilver},
        {E::E121_10, F::Form3, 152, 133, 349, 280, "Machine Name", kFormCloseBox, 0, 0, kSilver},
        {E::E121_8, F::Form3, 152, 133, 349, 248, "Machine Name", kFormCloseBox, 0, 0, kSilver},
        {E::E131_24c, F::Form4, 161, 168, 309, 219, "Setup", 0, 0, 0, kSilver},
        {E::E131_12, F::Form4, 160, 167, 309, 219, "Setup", 0, 0, 0, kSilver},
        {E::E121_8, F::Form4, 160, 167, 309, 219, "Setup", kFormCloseBox, 0, 0, kSilver},
        {E::E131_24c, F::Form5, 131, 124, 375, 269, "Help", 0, 0, 0, kSilver},
        {E::E131_12, F::Form5, 130, 123, 375, 269, "Help", 0, 0, 0, kSilver},
        {E::E121_12, F::Form5, 130, 123, 375, 250, "Help", kFormCloseBox, 0, 0, kSilver},
    };
    for (const Frame& f : frames) {
        const FormLayout& l = form_layout(f.edition, f.form);
        // The trace takes the window's name from the layout itself, not from the FormId, so a
        // failure shows what the layout calls that form.
        SCOPED_TRACE(edition_name(f.edition) + " " + l.name);
        EXPECT_EQ(l.x, f.x);
        EXPECT_EQ(l.y, f.y);
        EXPECT_EQ(l.w, f.w);
        EXPECT_EQ(l.h, f.h);
        EXPECT_EQ(l.caption, f.caption);
        EXPECT_EQ(l.flags, f.flags);
        EXPECT_EQ(l.grid_columns, f.grid_columns);
        EXPECT_EQ(l.grid_rows, f.grid_rows);
        EXPECT_EQ(l.bg, f.bg);
        // Every frame listed, in all editions and forms, is expected to report an 18-pixel font.
        EXPECT_EQ(l.font_pixels, 18);
    }
}

// Hidden: the sound control, and the 8-entrant Name/ID rows 8 and 9 that lie
// below its buttons, outside the client area.
bool hidden_by_layout(E id, F form, const ControlLayout& c) {
    // The sound control is hidden wherever it appears; the test below allows it only on main
    // windows.
    if (c.name == "MCI1") return true;
    // Any control at y 224 on the 8-ID Name/ID window counts as hidden, such as EDIT9, EDIT63 and
    // TEXT17 from the spots table, whose frame there is 248 high.
    return id == E::E121_8 && form == F::Form3 && c.y == 224;
}

// Walks every edition and every form; the hidden check works both ways, so kHidden on a control
// the predicate does not name fails just as a missing kHidden does.
TEST(WindowLayout, EveryFormHasUniqueUpperCaseNamesAndOneHiddenSoundControl) {
    for (E id : kAllEditions) {
        for (F form : kAllForms) {
            const FormLayout& l = form_layout(id, form);
            SCOPED_TRACE(edition_name(id) + " " + l.name);
            std::set<std::string> seen;
            for (const ControlLayout& c : l.controls) {
                // set::insert returns false in second when the name was already present, which is
                // how a duplicate name is caught.
                EXPECT_TRUE(seen.insert(c.name).second) << "twice: " << c.name;
                // Only lowercase ASCII letters fail; digits, underscores and other bytes pass.
                for (char ch : c.name) EXPECT_FALSE(ch >= 'a' && ch <= 'z') << c.name;
                EXPECT_EQ((c.flags & kHidden) != 0, hidden_by_layout(id, form, c)) << c.name;
                // On the main window only push buttons take the focus by Tab.
                if (form == F::MainForm && c.kind != ControlKind::PushButton) {
                    EXPECT_FALSE(c.flags & kTabStop) << c.name;
                }
                if (form == F::MainForm && (c.kind == ControlKind::Edit || c.kind == ControlKind::MultiEdit)) {
                    EXPECT_TRUE(c.flags & kReadOnly) << c.name;
                }
            }
            // seen is a set, so count gives 0 or 1; this requires MCI1 on every main window and on
            // no dialog.
            EXPECT_EQ(seen.count("MCI1"), form == F::MainForm ? 1u : 0u);
        }
        // Lookup ignores case, as the program's bindings rely on.
        EXPECT_NE(form_layout(id, F::Form4).find("check1"), nullptr);
    }
}

// Version 1.21b forms are not bound to tables, so counting their controls is
// what catches one too many or too few.
TEST(WindowLayout, ControlCountsOfTheOlderForms) {
    // The 10- and 8-ID editions expect equal counts, 74 on the main window and 36 on the Name/ID
    // window, so the 8-ID layouts hold as many controls as the 10-ID ones, including those placed
    // outside the window.
    struct Count { E edition; F form; std::size_t controls; };
    const Count counts[] = {
        {E::E121_12, F::MainForm, 86}, {E::E121_10, F::MainForm, 74}, {E::E121_8, F::MainForm, 74},
        {E::E121_12, F::Form3, 42},    {E::E121_10, F::Form3, 36},    {E::E121_8, F::Form3, 36},
        {E::E121_12, F::Form4, 20},    {E::E121_12, F::Form2, 3},     {E::E121_12, F::Form5, 1},
    };
    for (const Count& c : counts)
        EXPECT_EQ(form_layout(c.edition, c.form).controls.size(), c.controls)
            << edition_name(c.edition) << " " << form_layout(c.edition, c.form).name;
}

// Names of controls carrying kTabStop in the order the layout lists them; the tab-order test
// treats that order as creation order, so the expected vectors below fix both which controls take
// Tab and their sequence.
std::vector<std::string> tab_stops(E id, F form) {
    std::vector<std::string> out;
    for (const ControlLayout& c : form_layout(id, form).controls)
        if (c.flags & kTabStop) out.push_back(c.name);
    return out;
}

// Both ends are included: numbered("BUTTON", 26, 34) gives BUTTON26 to BUTTON34, nine names; first
// greater than last gives an empty list.
std::vector<std::string> numbered(const char* prefix, int first, int last) {
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) out.push_back(prefix + std::to_string(n));
    return out;
}

// Concatenates the parts in the order given, so tab-order expectations can be built from runs.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(WindowLayout, TabOrderFollowsCreationOrder) {
    // The 1.31b toolbar takes Tab in number order, while the 1.21b toolbar's order jumps about and
    // is spelled out name by name.
    const std::vector<std::string> bar131 = numbered("BUTTON", 26, 34);
    const std::vector<std::string> bar121 = {"BUTTON1", "BUTTON19", "BUTTON18", "BUTTON17", "BUTTON2",
                                             "BUTTON23", "BUTTON5", "BUTTON6", "BUTTON3"};
    // E131_24c: nine toolbar buttons, BUTTON1 to BUTTON24, then BUTTON51 to BUTTON74, 57 stops;
    // E131_24 ends after BUTTON24, and BUTTON51 is on its absent list.
    EXPECT_EQ(tab_stops(E::E131_24c, F::MainForm),
              joined({bar131, numbered("BUTTON", 1, 24), numbered("BUTTON", 51, 74)}));
    EXPECT_EQ(tab_stops(E::E131_24, F::MainForm), joined({bar131, numbered("BUTTON", 1, 24)}));
    EXPECT_EQ(tab_stops(E::E131_12, F::MainForm), joined({bar131, numbered("BUTTON", 1, 12)}));
    // E121_12's twelve entrant buttons are BUTTON7 to BUTTON16 followed by BUTTON26 and BUTTON27;
    // E121_10 stops after BUTTON16, ten in all.
    EXPECT_EQ(tab_stops(E::E121_12, F::MainForm),
              joined({bar121, numbered("BUTTON", 7, 16), {"BUTTON26", "BUTTON27"}}));
    EXPECT_EQ(tab_stops(E::E121_10, F::MainForm), joined({bar121, numbered("BUTTON", 7, 16)}));
    // The columns of entrants 8 and 9 lie off the window and take no Tab.
    EXPECT_EQ(tab_stops(E::E121_8, F::MainForm), joined({bar121, numbered("BUTTON", 7, 14)}));

    // The three buttons come first, not in number order; then each row adds two edits, r = 0
    // giving EDIT1 and EDIT26 and r = 23 giving EDIT24 and EDIT49, 51 names in all.
    std::vector<std::string> names131 = {"BUTTON36", "BUTTON38", "BUTTON37"};
    for (int r = 0; r < 24; ++r) {
        names131.push_back("EDIT" + std::to_string(r + 1));
        // The offset of 26 skips EDIT25, which on this form is expected to carry no kTabStop.
        names131.push_back("EDIT" + std::to_string(r + 26));
    }
    EXPECT_EQ(tab_stops(E::E131_24c, F::Form3), names131);
    // Rows one to ten pair EDITn with EDIT(n+53), from EDIT1 and EDIT54 to EDIT10 and EDIT63; the
    // last two rows break the pattern with EDIT73, EDIT75 and EDIT74, EDIT76, 27 names in all.
    const std::vector<std::string> names121 = {
        "BUTTON20", "BUTTON22", "BUTTON21", "EDIT1", "EDIT54", "EDIT2",  "EDIT55", "EDIT3",  "EDIT56",
        "EDIT4",    "EDIT57",   "EDIT5",    "EDIT58", "EDIT6", "EDIT59", "EDIT7",  "EDIT60", "EDIT8",
        "EDIT61",   "EDIT9",    "EDIT62",   "EDIT10", "EDIT63", "EDIT73", "EDIT75", "EDIT74", "EDIT76"};
    EXPECT_EQ(tab_stops(E::E121_12, F::Form3), names121);
    // RADIO3 precedes RADIO1 and RADIO2 here, and the styles table expects RADIO3 to carry
    // kGroupStart.
    EXPECT_EQ(tab_stops(E::E131_24c, F::Form4),
              (std::vector<std::string>{"BUTTON39", "BUTTON40", "EDIT1", "EDIT2", "EDIT3", "CHECK1", "CHECK2",
                                        "CHECK3", "CHECK4", "RADIO3", "RADIO1", "RADIO2"}));
    // The about and help windows each take Tab on one button only; the help list carries no
    // kTabStop in this edition.
    EXPECT_EQ(tab_stops(E::E131_24c, F::Form2), std::vector<std::string>{"BUTTON41"});
    EXPECT_EQ(tab_stops(E::E131_24c, F::Form5), std::vector<std::string>{"BUTTON35"});
}

}  // namespace
}  // namespace kvel
