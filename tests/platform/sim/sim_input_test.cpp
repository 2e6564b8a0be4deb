// Keys, clicks, the event queue and the keyboard focus on the simulated
// platform.
#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace kvel::sim::testing {
namespace {

using SimInput = SimTest;

TEST_F(SimInput, KeyBufferHolds255KeysAndBeepsOnTheNext) {
    std::string keys;
    for (int i = 0; i < 256; ++i) keys += static_cast<char>('a' + i % 26);
    sim.type(keys);

    EXPECT_EQ(sim.key_buffer_size(), 255u);
    EXPECT_EQ(sim.beeps, 1);
    EXPECT_EQ(sim.beep_times, std::vector<std::int64_t>{sim.clock()});
    // Read back in the order of typing; the lost key was the last one.
    EXPECT_EQ(sim.take_key(), "a");
    EXPECT_EQ(sim.take_key(), "b");
    sim.type("!");
    EXPECT_EQ(sim.key_buffer_size(), 254u);
    EXPECT_EQ(sim.beeps, 1);
    std::string rest;
    for (Text k = sim.take_key(); !k.empty(); k = sim.take_key()) rest += k;
    EXPECT_EQ(rest, keys.substr(2, 253) + "!");
}

// Typed text is split into code page 932 characters: a lead byte and the
// byte after it are one key, taken whole.
TEST_F(SimInput, ADoubleByteCharacterIsOneKey) {
    struct Case {
        const char* typed;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"\x82\x73", {"\x82\x73"}},                   // full-width T, not "s"
        {"a\x82\x73" "b", {"a", "\x82\x73", "b"}},
        {"\xE0\x40\x81\x40", {"\xE0\x40", "\x81\x40"}},  // lead bytes of both ranges
        {"\xB1s", {"\xB1", "s"}},                       // a half-width katakana is one byte
        {"s\x82", {"s", "\x82"}},                       // a lead byte with nothing after it
    };
    for (const Case& c : cases) {
        sim.type(c.typed);
        std::vector<std::string> taken;
        for (Text k = sim.take_key(); !k.empty(); k = sim.take_key()) taken.push_back(k);
        EXPECT_EQ(taken, c.keys) << c.typed;
    }

    // The buffer counts characters: 255 double-byte ones fill it.
    std::string wide;
    for (int i = 0; i < 256; ++i) wide += "\x82\x73";
    sim.type(wide);
    EXPECT_EQ(sim.key_buffer_size(), 255u);
    EXPECT_EQ(sim.beeps, 1);
}

TEST_F(SimInput, EventQueueKeeps64ClicksAndRunsThemOnePerPoll) {
    for (int i = 0; i < 70; ++i) sim.click(FormId::MainForm, i % 2 ? "button2" : "Button1");

    EXPECT_EQ(sim.event_queue_size(), 64u);
    EXPECT_EQ(sim.clicks_dropped, 6);
    int polls = 0;
    while (sim.event_pending()) {
        sim.do_events();
        ++polls;
        EXPECT_EQ(procedures.ran.size(), static_cast<std::size_t>(polls));
    }
    ASSERT_EQ(polls, 64);
    EXPECT_EQ(procedures.ran.front(), "BUTTON1");
    EXPECT_EQ(procedures.ran[1], "BUTTON2");
    EXPECT_EQ(sim.find("event").size(), 64u);
}

TEST_F(SimInput, ClicksThatReportNothing) {
    sim.create_form(FormId::Form4, dialog_layout);  // hidden
    struct Case {
        const char* what;
        std::function<void()> prepare;
        FormId form;
        const char* control;
    };
    const Case cases[] = {
        {"disabled button", [&] { sim.set_enabled(main("BUTTON1"), false); }, FormId::MainForm, "BUTTON1"},
        {"button without procedure", [] {}, FormId::MainForm, "BUTTON3"},
        {"disabled window", [&] { sim.enable_form(FormId::MainForm, false); }, FormId::MainForm, "BUTTON2"},
        {"hidden window", [] {}, FormId::Form4, "BUTTON39"},
        {"destroyed window", [&] { sim.close_form(FormId::Form4); }, FormId::Form4, "BUTTON39"},
        {"never created", [] {}, FormId::Form2, "BUTTON41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        sim.click(c.form, c.control);
        EXPECT_FALSE(sim.event_pending());
    }
    EXPECT_EQ(sim.clicks_dropped, 0);
    // Only the enabled button without a procedure took the focus.
    EXPECT_EQ(sim.focus_control(), "BUTTON3");
}

TEST_F(SimInput, ClickedButtonKeepsTheKeysUntilAProcedureRefocusesTheWindow) {
    sim.click(FormId::MainForm, "BUTTON1");
    EXPECT_EQ(sim.focus_control(), "BUTTON1");
    sim.type("12");
    EXPECT_EQ(sim.key_buffer_size(), 0u);

    sim.do_events();  // BUTTON1's procedure gives the focus back
    EXPECT_EQ(sim.focus_form_id(), FormId::MainForm);
    EXPECT_EQ(sim.focus_control(), "");
    sim.type("3");
    EXPECT_EQ(sim.take_key(), "3");

    // A click into a box moves the focus there; the background brings it back.
    sim.click(FormId::MainForm, "EDIT1");
    sim.type("4");
    EXPECT_EQ(sim.key_buffer_size(), 0u);
    sim.click_background(FormId::MainForm);
    sim.type("5");
    EXPECT_EQ(sim.take_key(), "5");
}

TEST_F(SimInput, EnterOrSpaceClicksTheFocusedButtonAndTabMovesOn) {
    sim.click(FormId::MainForm, "BUTTON2");
    sim.type("\r ");
    EXPECT_EQ(sim.event_queue_size(), 3u);
    EXPECT_EQ(sim.key_buffer_size(), 0u);

    // Tab from BUTTON2 skips the disabled BUTTON3 and the box without a tab
    // stop, reaches the window itself, then comes round to BUTTON1.
    sim.set_enabled(main("BUTTON3"), false);
    sim.type("\t");
    EXPECT_EQ(sim.focus_control(), "");
    sim.type("\t");
    EXPECT_EQ(sim.focus_control(), "BUTTON1");
}

TEST_F(SimInput, DialogTakesTheFocusAndGivesItBackWhenClosed) {
    sim.create_form(FormId::Form4, dialog_layout);
    sim.activate_form(FormId::Form4);
    sim.show_form(FormId::Form4, true);
    sim.enable_form(FormId::MainForm, false);
    sim.type("x");
    sim.click(FormId::MainForm, "BUTTON1");
    EXPECT_EQ(sim.key_buffer_size(), 0u);
    EXPECT_FALSE(sim.event_pending());

    sim.click(FormId::Form4, "BUTTON39");
    EXPECT_EQ(sim.focus_form_id(), FormId::Form4);
    EXPECT_TRUE(sim.event_pending());

    // Closed through the platform: controls gone, focus back on the main
    // window, which takes keys again once it is enabled.
    sim.close_form(FormId::Form4);
    EXPECT_FALSE(sim.form_exists(FormId::Form4));
    EXPECT_FALSE(sim.has_control(ControlRef{FormId::Form4, "BUTTON39"}));
    EXPECT_EQ(sim.focus_form_id(), FormId::MainForm);
    sim.enable_form(FormId::MainForm, true);
    sim.type("y");
    EXPECT_EQ(sim.take_key(), "y");
}

TEST_F(SimInput, CheckBoxTogglesAndRadioButtonClearsItsGroup) {
    sim.create_form(FormId::Form4, dialog_layout);
    sim.show_form(FormId::Form4, true);
    const ControlRef radio1{FormId::Form4, "radio1"}, radio2{FormId::Form4, "RADIO2"};
    // The program sets radio buttons one by one, both may stand set.
    sim.set_checked(radio1, true);
    sim.set_checked(radio2, true);

    sim.click(FormId::Form4, "RADIO3");
    EXPECT_TRUE(sim.checked(FormId::Form4, "RADIO3"));
    EXPECT_FALSE(sim.is_checked(radio1));
    EXPECT_FALSE(sim.is_checked(radio2));

    sim.click(FormId::Form4, "CHECK1");
    EXPECT_TRUE(sim.checked(FormId::Form4, "CHECK1"));
    sim.click(FormId::Form4, "CHECK1");
    EXPECT_FALSE(sim.checked(FormId::Form4, "CHECK1"));
    EXPECT_FALSE(sim.event_pending());  // no procedures for these

    // A hidden control cannot be clicked; a misspelt one is a script error.
    sim.click(FormId::Form4, "EDIT9");
    EXPECT_EQ(sim.focus_control(), "CHECK1");
    EXPECT_THROW(sim.click(FormId::Form4, "CHECK9"), std::invalid_argument);
}

}  // namespace
}  // namespace kvel::sim::testing
