// READY: the polling pass and its dispatch, run in the whole program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace kvel::test {
namespace {

using sim::Record;
using sim::SimPlatform;

// Entrants Car01 to Car24 with IDs 101 to 124, race time 600 s, no sound,
// no port unless asked.
SettingsBuilder cars(double com_port = 0) {
    SettingsBuilder b;
    for (int k = 0; k < 24; ++k) {
        const int n = k + 1;
        b.entrant(k, "Car" + std::to_string(n / 10) + std::to_string(n % 10), 101 + k);
    }
    return b.com_port(com_port);
}

std::size_t index_of(const SimPlatform& sim, std::string_view what, std::string_view target,
                     std::string_view value, std::size_t from = 0) {
    for (std::size_t i = from; i < sim.records.size(); ++i) {
        const Record& r = sim.records[i];
        if (r.what == what && r.target == target && r.value == value) return i;
    }
    return sim.records.size();
}

std::size_t count_of(const SimPlatform& sim, std::string_view what, std::string_view target,
                     std::string_view value) {
    std::size_t n = 0;
    for (const Record& r : sim.records)
        if (r.what == what && r.target == target && r.value == value) ++n;
    return n;
}

// The race starts: the start button's caption becomes "Stop(S+)".
std::vector<Record> race_starts(const SimPlatform& sim, const std::string& start_button) {
    std::vector<Record> found;
    for (const Record& r : sim.find("text", "MAINFORM." + start_button))
        if (r.value == "Stop(S+)") found.push_back(r);
    return found;
}

// An input given to READY: keys typed, or a click on a main-window button.
struct Input {
    std::string keys;
    std::string button;
    std::string label() const { return keys.empty() ? "click " + button : "keys \"" + keys + "\""; }
    void at(Scenario& s, double seconds) const {
        if (keys.empty())
            s.sim.click_at(s.ms(seconds), FormId::MainForm, button);
        else
            s.sim.key_at(s.ms(seconds), keys);
    }
};

Input key(std::string keys) { return Input{std::move(keys), {}}; }
Input click(std::string button) { return Input{{}, std::move(button)}; }

// Everything READY does not handle: typed digits and other characters,
// lap and clear buttons, ID frames of entrants and of nobody. Nothing is
// recorded after the ready screen except the queued procedures running
// and giving the focus back to the main window.
TEST(ReadyState, CodesReadyDoesNotHandleChangeNothing) {
    struct Case {
        EditionId id;
        std::vector<std::string> buttons;
        std::string reset_button;
    };
    const Case cases[] = {
        {EditionId::E131_24c, {"BUTTON1", "BUTTON24", "BUTTON51", "BUTTON74"}, "BUTTON29"},
        {EditionId::E121_12, {"BUTTON7", "BUTTON16", "BUTTON26", "BUTTON27"}, "BUTTON17"},
    };
    for (const Case& c : cases) {
        Scenario s(c.id);
        SCOPED_TRACE(std::string(s.edition.program_name));
        const std::string settings = cars(1).text();
        s.write_settings(settings);
        s.sim.key_at(s.ms(0.2), "0123456789/*aArR-OUxz \x1B\x01");
        for (const std::string& button : c.buttons) s.sim.click_at(s.ms(0.4), FormId::MainForm, button);
        s.sim.serial_at(s.ms(0.6), "101 112124999");
        s.sim.close_main_at(s.ms(1.5));
        EXPECT_EQ(s.run(), 0);

        const std::size_t ready = index_of(s.sim, "enabled", "MAINFORM." + c.reset_button, "0");
        ASSERT_LT(ready, s.sim.records.size());
        int events = 0;
        for (std::size_t i = ready + 1; i < s.sim.records.size(); ++i) {
            const Record& r = s.sim.records[i];
            if (r.what == "event") {
                ++events;
                continue;
            }
            const bool focus_back = r.what == "focus" && r.target == "MAINFORM";
            // The port is released after the program ended.
            const bool end = r.what == "closed" || (r.what == "serial_close" && i == s.sim.records.size() - 1);
            EXPECT_TRUE(focus_back || end) << r.what << " " << r.target << " " << r.value;
        }
        EXPECT_EQ(events, 4);
        EXPECT_EQ(s.sim.key_buffer_size(), 0u);
        EXPECT_EQ(s.sim.port.bytes_lost, 0u);  // every frame was read
        EXPECT_EQ(s.sim.grid_row(2), " Time :   00:00:00'00");
        EXPECT_EQ(s.settings(), settings);
    }
}

// A full-width letter is one key of two bytes, whatever its second byte:
// "Ｔ" (0x82 0x73) is no "s", "Ｄ" no "c", "Ｕ" no "t", "Ｆ" no "e", "Ｏ"
// no "n", "Ｊ" no "i", "Ｉ" no "h". Only the "s" typed after them starts
// the race.
TEST(ReadyState, ADoubleByteCharacterIsNoCommand) {
    Scenario s(EditionId::E131_24c);
    s.write_settings(cars().text());
    s.sim.key_at(s.ms(0.2), "\x82\x73\x82\x63\x82\x74\x82\x65\x82\x6E\x82\x69\x82\x68");
    s.sim.key_at(s.ms(1.0), "s");
    s.sim.close_main_at(s.ms(1.5));
    EXPECT_EQ(s.run(), 0);

    for (const Record& r : s.sim.find("show")) EXPECT_EQ(r.target, "MAINFORM") << "no dialog opened";
    EXPECT_TRUE(s.sim.find("ask").empty()) << "no exit question";
    const auto starts = race_starts(s.sim, "BUTTON27");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_GE(starts[0].ms, s.ms(1.0));
}

// Each dialog opens from its letter in either case and from its button,
// and READY goes on after it: a later "s" starts the race.
TEST(ReadyState, DialogCodesOpenTheirDialogAndReadyGoesOn) {
    struct Case {
        Input input;
        FormId form;
        const char* close_button;
    };
    const Case cases[] = {
        {key("i"), FormId::Form2, "BUTTON41"}, {key("I"), FormId::Form2, "BUTTON41"},
        {click("BUTTON33"), FormId::Form2, "BUTTON41"},
        {key("h"), FormId::Form5, "BUTTON35"}, {key("H"), FormId::Form5, "BUTTON35"},
        {click("BUTTON34"), FormId::Form5, "BUTTON35"},
        {key("t"), FormId::Form4, "BUTTON40"}, {key("T"), FormId::Form4, "BUTTON40"},
        {click("BUTTON31"), FormId::Form4, "BUTTON40"},
        {key("n"), FormId::Form3, "BUTTON37"}, {key("N"), FormId::Form3, "BUTTON37"},
        {click("BUTTON30"), FormId::Form3, "BUTTON37"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.label());
        Scenario s(EditionId::E131_24c);
        s.write_settings(cars().text());
        c.input.at(s, 0.2);
        s.sim.click_at(s.ms(0.6), c.form, c.close_button);
        s.sim.key_at(s.ms(1.0), "s");
        s.sim.close_main_at(s.ms(1.5));
        EXPECT_EQ(s.run(), 0);

        std::vector<std::string> shows;
        for (const Record& r : s.sim.records)
            if (r.what == "show" && r.target != "MAINFORM") shows.push_back(r.target + " " + r.value);
        const std::string form = sim::form_name(c.form);
        EXPECT_EQ(shows, (std::vector<std::string>{form + " 1", form + " 0"}));
        const auto starts = race_starts(s.sim, "BUTTON27");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_GE(starts[0].ms, s.ms(1.0));
    }
}

// Version 1.21b runs About outside the dialog frame and leaves the code of
// a main-window button clicked meanwhile; the remaining tests of the pass
// act on it: Start clicked while About is open starts the race at once
// when About is closed.
TEST(ReadyState, StartClickedWhileAboutIsOpenStartsWhenAboutCloses) {
    Scenario s(EditionId::E121_10);
    s.write_settings(cars().text());
    s.sim.key_at(s.ms(0.2), "i");
    int passes = 0;
    s.sim.on_modal_form = [&passes](SimPlatform& sim, FormId form) {
        if (++passes == 1) sim.click(FormId::MainForm, "BUTTON19");
        if (passes == 10) sim.close_form(form);
    };
    s.sim.close_main_at(s.ms(2.0));
    EXPECT_EQ(s.run(), 0);

    const std::size_t modal = index_of(s.sim, "modal", "FORM2", "");
    const std::size_t closed = index_of(s.sim, "destroy", "FORM2", "");
    const std::size_t start = index_of(s.sim, "text", "MAINFORM.BUTTON19", "Stop(S+)");
    EXPECT_LT(modal, closed);
    EXPECT_LT(closed, start);
    ASSERT_LT(start, s.sim.records.size());
    EXPECT_LT(s.sim.records[start].ms, s.ms(0.3));
    EXPECT_EQ(count_of(s.sim, "enabled", "MAINFORM.BUTTON18", "0"), 0u);  // no countdown
}

// After Name/ID, READY goes back to its re-entry: Save and Reset are
// disabled again, the ready screen is not drawn again.
TEST(ReadyState, NameIdReturnsToTheReEntryWithoutRedrawing) {
    struct Case {
        EditionId id;
        const char* leave_button;  // OK in one, Cancell in the other
        const char *save, *start, *count, *reset;
    };
    const Case cases[] = {
        {EditionId::E131_24c, "BUTTON36", "BUTTON26", "BUTTON27", "BUTTON28", "BUTTON29"},
        {EditionId::E121_8, "BUTTON21", "BUTTON1", "BUTTON19", "BUTTON18", "BUTTON17"},
    };
    for (const Case& c : cases) {
        Scenario s(c.id);
        SCOPED_TRACE(std::string(s.edition.program_name));
        s.write_settings(cars().text());
        s.sim.key_at(s.ms(0.2), "n");
        s.sim.click_at(s.ms(0.6), FormId::Form3, c.leave_button);
        s.sim.key_at(s.ms(1.0), "s");
        s.sim.close_main_at(s.ms(1.5));
        EXPECT_EQ(s.run(), 0);

        const std::string main = "MAINFORM.";
        const std::size_t hidden = index_of(s.sim, "show", "FORM3", "0");
        const std::size_t save_off = index_of(s.sim, "enabled", main + c.save, "0", hidden);
        const std::size_t reset_off = index_of(s.sim, "enabled", main + c.reset, "0", save_off);
        const std::size_t start = index_of(s.sim, "text", main + c.start, "Stop(S+)");
        ASSERT_LT(hidden, s.sim.records.size());
        EXPECT_LT(save_off, reset_off);
        EXPECT_LT(reset_off, start);
        ASSERT_LT(start, s.sim.records.size());
        EXPECT_EQ(s.sim.find("clear").size(), 1u);
        EXPECT_EQ(s.sim.find("box").size(), 1u);
        EXPECT_EQ(s.sim.find("print", "0,2").size(), 1u);
        EXPECT_EQ(count_of(s.sim, "text", main + c.count, "CountStart(C.)"), 1u);
    }
}

// Setup is followed by the port's reopen, however it was left: a
// configured port is closed and opened again, and frames are read from it
// afterwards. Without a port nothing serial happens.
TEST(ReadyState, SetupReopensAConfiguredPort) {
    for (double com_port : {0.0, 1.0}) {
        SCOPED_TRACE(com_port);
        Scenario s(EditionId::E131_12);
        s.write_settings(cars(com_port).text());
        s.sim.key_at(s.ms(0.2), "t");
        s.sim.click_at(s.ms(0.6), FormId::Form4, "BUTTON40");  // Cancell
        s.sim.serial_at(s.ms(1.0), "201");
        s.sim.close_main_at(s.ms(3.0));
        EXPECT_EQ(s.run(), 0);

        std::vector<std::string> after_setup;
        const std::size_t hidden = index_of(s.sim, "show", "FORM4", "0");
        ASSERT_LT(hidden, s.sim.records.size());
        for (std::size_t i = hidden; i < s.sim.records.size(); ++i)
            if (s.sim.records[i].what.rfind("serial_", 0) == 0) after_setup.push_back(s.sim.records[i].what);
        if (com_port >= 1) {
            // The last close is the port's release at the end of the program.
            EXPECT_EQ(after_setup, (std::vector<std::string>{"serial_close", "serial_open", "serial_close"}));
            EXPECT_EQ(race_starts(s.sim, "BUTTON27").size(), 1u);
        } else {
            EXPECT_TRUE(after_setup.empty());
            EXPECT_TRUE(s.sim.find("serial_open").empty());
            EXPECT_TRUE(race_starts(s.sim, "BUTTON27").empty());
        }
    }
}

struct StartCase {
    EditionId id;
    Input input;
    const char *start, *count;
};

// "s", "S", "+" and the start button start the race in the pass that reads
// them, with no countdown.
TEST(ReadyState, StartCodesStartTheRaceAtOnce) {
    const StartCase cases[] = {
        {EditionId::E131_24c, key("s"), "BUTTON27", "BUTTON28"},
        {EditionId::E131_24c, key("S"), "BUTTON27", "BUTTON28"},
        {EditionId::E131_24c, key("+"), "BUTTON27", "BUTTON28"},
        {EditionId::E131_24c, click("BUTTON27"), "BUTTON27", "BUTTON28"},
        {EditionId::E121_12, key("+"), "BUTTON19", "BUTTON18"},
        {EditionId::E121_12, click("BUTTON19"), "BUTTON19", "BUTTON18"},
    };
    for (const StartCase& c : cases) {
        Scenario s(c.id);
        SCOPED_TRACE(std::string(s.edition.program_name) + " " + c.input.label());
        s.write_settings(cars().text());
        c.input.at(s, 0.2);
        s.sim.close_main_at(s.ms(2.0));
        EXPECT_EQ(s.run(), 0);

        const auto starts = race_starts(s.sim, c.start);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_GE(starts[0].ms, s.ms(0.2));
        EXPECT_LE(starts[0].ms, s.ms(0.2) + 5);
        EXPECT_EQ(count_of(s.sim, "enabled", std::string("MAINFORM.") + c.count, "0"), 0u);
    }
}

// "c", "C", "." and the countdown button run the ten-second countdown, then
// start the race.
TEST(ReadyState, CountCodesStartTheRaceAfterTheCountdown) {
    const StartCase cases[] = {
        {EditionId::E131_24c, key("c"), "BUTTON27", "BUTTON28"},
        {EditionId::E131_24c, key("C"), "BUTTON27", "BUTTON28"},
        {EditionId::E131_24c, key("."), "BUTTON27", "BUTTON28"},
        {EditionId::E131_24c, click("BUTTON28"), "BUTTON27", "BUTTON28"},
        {EditionId::E121_8, click("BUTTON18"), "BUTTON19", "BUTTON18"},
    };
    for (const StartCase& c : cases) {
        Scenario s(c.id);
        SCOPED_TRACE(std::string(s.edition.program_name) + " " + c.input.label());
        s.write_settings(cars().text());
        c.input.at(s, 0.2);
        s.sim.close_main_at(s.ms(15.0));
        EXPECT_EQ(s.run(), 0);

        const auto countdown = s.sim.find("enabled", std::string("MAINFORM.") + c.count);
        ASSERT_FALSE(countdown.empty());
        EXPECT_EQ(countdown[0].value, "0");
        EXPECT_LE(countdown[0].ms, s.ms(0.2) + 5);
        const auto starts = race_starts(s.sim, c.start);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_GT(starts[0].ms, s.ms(0.2) + 9000);
        EXPECT_LT(starts[0].ms, s.ms(0.2) + 11600);
        EXPECT_TRUE(s.sim.port.writes.empty());
    }
}

// With a port, the countdown signal goes out twice, 20 ms apart, before
// the countdown begins; the start signal follows at the start.
TEST(ReadyState, CountdownWithAPortSendsTheCountdownSignalFirst) {
    Scenario s(EditionId::E131_24);
    s.write_settings(cars(1).text());
    s.sim.key_at(s.ms(0.2), "c");
    s.sim.close_main_at(s.ms(15.0));
    EXPECT_EQ(s.run(), 0);

    const auto& w = s.sim.port.writes;
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[0].bytes, "1\r\n");
    EXPECT_EQ(w[1].bytes, "1\r\n");
    // The pause of 20 ms, and the message processed before each write.
    EXPECT_GE(w[1].ms - w[0].ms, 20);
    EXPECT_LE(w[1].ms - w[0].ms, 25);
    const auto countdown = s.sim.find("enabled", "MAINFORM.BUTTON28");
    ASSERT_FALSE(countdown.empty());
    EXPECT_LE(w[1].ms, countdown[0].ms);
    EXPECT_LT(index_of(s.sim, "serial", "", "1\r\n"), index_of(s.sim, "enabled", "MAINFORM.BUTTON28", "0"));
    EXPECT_EQ(w[2].bytes, "9\r\n");
    EXPECT_GT(w[2].ms, s.ms(9.0));
}

TEST(ReadyState, ExitCancelledSavesNothingAndReadyGoesOn) {
    Scenario s(EditionId::E131_24c);
    const std::string settings = cars().text();
    s.write_settings(settings);
    s.sim.key_at(s.ms(0.2), "e");
    s.sim.message_box_answers = {false};
    s.sim.key_at(s.ms(1.0), "s");
    s.sim.close_main_at(s.ms(2.0));
    EXPECT_EQ(s.run(), 0);

    const auto asked = s.sim.find("ask");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].value, "Korvik Vimo Exit ?");
    EXPECT_EQ(s.settings(), settings);
    EXPECT_TRUE(std::find(s.sim.mci.begin(), s.sim.mci.end(), "close") == s.sim.mci.end());
    const auto starts = race_starts(s.sim, "BUTTON27");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_GE(starts[0].ms, s.ms(1.0));
}

// On OK the program ends with 0 after closing the sound device and writing
// the settings file anew (an ID written "101.0" comes back as " 101 ").
TEST(ReadyState, ExitConfirmedRewritesTheSettingsAndEndsWithZero) {
    struct Case {
        EditionId id;
        Input input;
    };
    const Case cases[] = {
        {EditionId::E131_24c, key("e")},
        {EditionId::E131_24c, key("E")},
        {EditionId::E131_24c, click("BUTTON32")},
        {EditionId::E121_10, click("BUTTON5")},
    };
    for (const Case& c : cases) {
        Scenario s(c.id);
        SCOPED_TRACE(std::string(s.edition.program_name) + " " + c.input.label());
        const std::string settings = cars().text();
        std::string untidy = settings;
        untidy.replace(untidy.find(" 101 "), 5, "101.0");
        s.write_settings(untidy);
        c.input.at(s, 0.2);
        s.sim.message_box_answers = {true};
        s.sim.close_main_at(s.ms(2.0));

        EXPECT_EQ(s.run(), 0);
        EXPECT_EQ(s.settings(), settings);
        ASSERT_FALSE(s.sim.mci.empty());
        EXPECT_EQ(s.sim.mci.back(), "close");
        EXPECT_TRUE(s.sim.find("closed").empty());
    }
}

// The close box ends the program at the next poll, without the exit
// sequence: no question, no "close" to the sound device, no settings
// written (a race time of 0 would have been written back as 604800).
TEST(ReadyState, CloseBoxEndsWithoutTheExitSequence) {
    Scenario s(EditionId::E121_12);
    const std::string settings = cars(1).race_time(0).text();
    s.write_settings(settings);
    s.sim.close_main_at(s.ms(0.5));
    EXPECT_EQ(s.run(), 0);

    EXPECT_EQ(s.sim.now_ms(), s.ms(0.5));
    EXPECT_EQ(s.sim.find("closed").size(), 1u);
    EXPECT_TRUE(s.sim.find("ask").empty());
    EXPECT_TRUE(std::find(s.sim.mci.begin(), s.sim.mci.end(), "close") == s.sim.mci.end());
    EXPECT_EQ(s.settings(), settings);
    EXPECT_FALSE(s.sim.port.is_open());
}

// ---- the last writer of a pass wins: key, then frame, then click ----

// A frame of an ID that belongs to no entrant empties the code of a key
// read in the same pass.
TEST(ReadyState, FrameOfNoEntrantWipesOutAKeyOfTheSamePass) {
    Scenario s(EditionId::E131_24c);
    s.write_settings(cars(1).text());
    s.sim.key_at(s.ms(0.5), "c");
    s.sim.serial_at(s.ms(0.5), "999");
    s.sim.close_main_at(s.ms(15.0));
    EXPECT_EQ(s.run(), 0);

    EXPECT_EQ(s.sim.key_buffer_size(), 0u);
    EXPECT_TRUE(s.sim.port.writes.empty());
    EXPECT_TRUE(s.sim.find("enabled", "MAINFORM.BUTTON28").empty());
    EXPECT_TRUE(race_starts(s.sim, "BUTTON27").empty());
}

// The receiver-check frame sounds its cue and leaves the key's code, which
// then starts the race in the same pass.
TEST(ReadyState, ReceiverCheckFrameSoundsThenTheKeyOfTheSamePassStarts) {
    Scenario s(EditionId::E121_10);
    s.write_settings(cars(1).sound_mci(1).text());
    s.sim.key_at(s.ms(0.5), "s");
    s.sim.serial_at(s.ms(0.5), "202");
    s.sim.close_main_at(s.ms(3.0));
    EXPECT_EQ(s.run(), 0);

    const std::vector<std::string> played(s.sim.mci.begin() + 4, s.sim.mci.end());
    EXPECT_EQ(played, (std::vector<std::string>{"play kvels02.wav", "play kvels03.wav"}));
    const auto starts = race_starts(s.sim, "BUTTON19");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_LE(starts[0].ms, s.ms(0.5) + 5);
}

// A key, a start frame and a click in the same pass: only the click's code
// is acted on.
TEST(ReadyState, ClickWipesOutAKeyAndAFrameOfTheSamePass) {
    Scenario s(EditionId::E131_24c);
    s.write_settings(cars(1).text());
    s.sim.key_at(s.ms(0.5), "h");
    s.sim.serial_at(s.ms(0.5), "201");
    s.sim.click_at(s.ms(0.5), FormId::MainForm, "BUTTON30");  // Name/ID
    s.sim.click_at(s.ms(1.0), FormId::Form3, "BUTTON37");     // Cancell
    s.sim.close_main_at(s.ms(2.0));
    EXPECT_EQ(s.run(), 0);

    EXPECT_EQ(s.sim.find("show", "FORM3").size(), 2u);
    EXPECT_TRUE(s.sim.find("show", "FORM5").empty());
    EXPECT_TRUE(race_starts(s.sim, "BUTTON27").empty());
    EXPECT_EQ(s.sim.key_buffer_size(), 0u);
    EXPECT_EQ(s.sim.port.bytes_lost, 0u);  // the frame was read, not lost
}

// The start code from the receiver starts the race at once: no countdown
// and no countdown signal, only the start signal.
TEST(ReadyState, StartFrameStartsTheRaceWithoutCountdown) {
    Scenario s(EditionId::E131_24c);
    s.write_settings(cars(1).text());
    s.sim.serial_at(s.ms(0.5), " 201");
    s.sim.close_main_at(s.ms(3.0));
    EXPECT_EQ(s.run(), 0);

    const auto starts = race_starts(s.sim, "BUTTON27");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_LE(starts[0].ms, s.ms(0.5) + 5);
    EXPECT_EQ(count_of(s.sim, "enabled", "MAINFORM.BUTTON28", "0"), 0u);
    ASSERT_FALSE(s.sim.port.writes.empty());
    EXPECT_EQ(s.sim.port.writes[0].bytes, "9\r\n");
}

// The states follow one another through the driver loop, not by calls:
// three hundred races (start, a lap, stop, end, reset) in one run reach
// the ready loop at the same stack depth each time, and each race begins
// with fresh per-race columns and a freshly drawn ready screen.
TEST(ReadyState, HundredsOfRacesInOneRunDoNotGrowTheStack) {
    constexpr int kRaces = 300;
    Scenario s(EditionId::E131_24c);
    const std::string settings = cars().low_limit(0).text();
    s.write_settings(settings);
    std::vector<std::uintptr_t> depths;
    for (int race = 0; race < kRaces; ++race) {
        s.sim.at(s.ms(0.1 * (race + 1)), [&depths](SimPlatform& sim) {
            volatile char marker = 0;
            depths.push_back(reinterpret_cast<std::uintptr_t>(&marker));
            sim.type("s0ssr");
        });
    }
    // READY after the last reset: Save and Reset off, the rest of the
    // command bar on, the layout captions back.
    std::string bar;
    s.sim.at(s.ms(0.1 * (kRaces + 1)), [&bar](SimPlatform& sim) {
        for (int n = 26; n <= 34; ++n) bar += sim.enabled(FormId::MainForm, "BUTTON" + std::to_string(n)) ? '1' : '0';
        bar += " " + sim.text(FormId::MainForm, "BUTTON27") + " " + sim.text(FormId::MainForm, "BUTTON28");
        sim.type("e");
    });
    s.sim.message_box_answers = {true};
    EXPECT_EQ(s.run(), 0);

    EXPECT_EQ(bar, "011011111 Start(S+) CountStart(C.)");
    EXPECT_EQ(s.settings(), settings);  // names, IDs and options as they were

    ASSERT_EQ(depths.size(), static_cast<std::size_t>(kRaces));
    EXPECT_EQ(*std::min_element(depths.begin(), depths.end()), *std::max_element(depths.begin(), depths.end()));
    EXPECT_EQ(race_starts(s.sim, "BUTTON27").size(), static_cast<std::size_t>(kRaces));
    EXPECT_EQ(s.sim.find("clear").size(), static_cast<std::size_t>(kRaces + 1));
    EXPECT_EQ(s.sim.find("text", "MAINFORM.TEXT25").size(), static_cast<std::size_t>(kRaces + 1));
    EXPECT_EQ(s.sim.find("print", "0,2").size(), static_cast<std::size_t>(kRaces + 1));
    // Every race's lap is lap 1, alone in its box: the laps of the race
    // before were dropped.
    std::size_t laps = 0;
    std::string box;
    for (const Record& r : s.sim.records) {
        if (r.target != "MAINFORM.EDIT1") continue;
        if (r.what == "text") box = r.value;
        if (r.what != "prepend") continue;
        box = r.value + box;
        ++laps;
        EXPECT_EQ(box.substr(0, 4), "01: ");
        EXPECT_EQ(box.find("\r\n"), box.size() - 2);
    }
    EXPECT_EQ(laps, static_cast<std::size_t>(kRaces));
}

}  // namespace
}  // namespace kvel::test
