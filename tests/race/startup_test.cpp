// Start-up of the whole program: the order of its steps in every edition,
// the serial port it opens, its failures, and the input it leaves for the
// ready loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/scenario.h"
#include "support/text_lines.h"

namespace kvel::test {
namespace {

using sim::Record;
using sim::SimPlatform;

std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) names.push_back(prefix + std::to_string(n));
    return names;
}

// One record as one line; the value in brackets so that blanks show, the
// colour of a drawing after it.
std::string line_of(const Record& r) {
    std::string line = r.what + " " + r.target + " [" + r.value + "]";
    if (r.what == "box" || r.what == "line") line += " " + std::to_string(r.number);
    return line;
}

// What the start-up and the ready screen do to the windows, the sound
// device and the port; font heights are checked on their own.
std::vector<std::string> outline(const SimPlatform& sim) {
    static const std::vector<std::string> kShown = {
        "create", "show", "mci", "text", "enabled", "clear", "box", "line", "print", "colour",
        "focus", "activate", "serial_open", "serial_close", "serial", "error", "closed"};
    std::vector<std::string> lines;
    for (const Record& r : sim.records)
        if (std::find(kShown.begin(), kShown.end(), r.what) != kShown.end()) lines.push_back(line_of(r));
    return lines;
}

std::string car(int k) { return "Car" + std::to_string((k + 1) / 10) + std::to_string((k + 1) % 10); }

struct EditionStart {
    EditionId id;
    bool v131;
    std::vector<std::string> name_labels;  // filled with the names of rows 0, 1, ...
    std::string save, count, reset, help, race_time_label;
};

const std::vector<EditionStart>& edition_starts() {
    static const std::vector<EditionStart> all = [] {
        std::vector<std::string> labels_121_12 = numbered("TEXT", 24, 33);
        labels_121_12.push_back("TEXT37");
        labels_121_12.push_back("TEXT38");
        return std::vector<EditionStart>{
            {EditionId::E131_24c, true, numbered("TEXT", 1, 24), "BUTTON26", "BUTTON28", "BUTTON29", "BUTTON34", "TEXT25"},
            {EditionId::E131_24, true, numbered("TEXT", 1, 24), "BUTTON26", "BUTTON28", "BUTTON29", "BUTTON34", "TEXT25"},
            {EditionId::E131_12, true, numbered("TEXT", 1, 12), "BUTTON26", "BUTTON28", "BUTTON29", "BUTTON34", "TEXT25"},
            {EditionId::E121_12, false, labels_121_12, "BUTTON1", "BUTTON18", "BUTTON17", "BUTTON3", "TEXT36"},
            {EditionId::E121_10, false, numbered("TEXT", 24, 33), "BUTTON1", "BUTTON18", "BUTTON17", "BUTTON3", "TEXT36"},
            // The 8-entrant form still has ten columns, and their labels are filled.
            {EditionId::E121_8, false, numbered("TEXT", 24, 33), "BUTTON1", "BUTTON18", "BUTTON17", "BUTTON3", "TEXT36"},
        };
    }();
    return all;
}

// The whole start-up and ready screen, record by record, in every edition;
// the program is then closed with the close box.
TEST(StartUp, RunsItsStepsInOrderAndShowsTheReadyScreenInEveryEdition) {
    for (const EditionStart& e : edition_starts()) {
        Scenario s(e.id);
        SCOPED_TRACE(std::string(s.edition.program_name));
        s.write_settings(sample_settings());
        s.sim.close_main_at(s.ms(0.5));
        EXPECT_EQ(s.run(), 0);

        std::vector<std::string> expected = {"create MAINFORM []"};
        for (int n = 1; n <= 4; ++n) expected.push_back("mci  [load kvels0" + std::to_string(n) + ".wav]");
        if (e.v131) {
            for (const char* form : {"FORM2", "FORM3", "FORM4", "FORM5"})
                expected.push_back(std::string("create ") + form + " []");
            expected.push_back("show MAINFORM [1]");
        } else {
            expected.push_back("create FORM3 []");
            expected.push_back("create FORM4 []");
        }
        for (std::size_t k = 0; k < e.name_labels.size(); ++k)
            expected.push_back("text MAINFORM." + e.name_labels[k] + " [" + car(static_cast<int>(k)) + "]");
        expected.push_back("text MAINFORM." + e.count + " [CountStart(C.)]");
        expected.push_back("enabled MAINFORM." + e.help + " [1]");
        expected.push_back("clear MAINFORM []");
        expected.push_back("text MAINFORM." + e.race_time_label + (e.v131 ? " [ 10 ]" : " [ 10]"));
        expected.push_back("box MAINFORM [56,32,180,53] 15");
        expected.push_back("line MAINFORM [55,32,182,32] 0");
        expected.push_back("line MAINFORM [56,32,56,53] 0");
        expected.push_back("print 0,2 [ Time :   00:00:00'00]");
        expected.push_back("enabled MAINFORM." + e.save + " [0]");
        expected.push_back("enabled MAINFORM." + e.reset + " [0]");
        expected.push_back("closed MAINFORM []");
        EXPECT_EQ(outline(s.sim), expected);

        // The main window is visible from its creation in 1.21b; the dialog
        // windows stay hidden, and 1.21b makes Help and About only when used.
        EXPECT_EQ(s.sim.form(FormId::MainForm).layout->flags & kFormShownAtCreation, e.v131 ? 0u : kFormShownAtCreation);
        EXPECT_FALSE(s.sim.form(FormId::Form3).visible);
        EXPECT_FALSE(s.sim.form(FormId::Form4).visible);
        EXPECT_EQ(s.sim.has_form(FormId::Form2), e.v131);
        EXPECT_EQ(s.sim.has_form(FormId::Form5), e.v131);
        EXPECT_EQ(s.sim.grid_row(2), " Time :   00:00:00'00");
        if (!e.v131) {
            EXPECT_TRUE(s.sim.find("font").empty());
        }
    }
}

// Version 1.31b shows the main window after its own controls and the
// Name/ID boxes have their font heights, before the dialogs' other controls.
TEST(StartUp, MainWindowAppearsWithItsFinalFontHeights) {
    for (EditionId id : {EditionId::E131_24c, EditionId::E131_24, EditionId::E131_12}) {
        Scenario s(id);
        SCOPED_TRACE(std::string(s.edition.program_name));
        s.write_settings(sample_settings());
        s.sim.close_main_at(s.ms(0.5));
        s.run();

        std::size_t show = s.sim.records.size();
        for (std::size_t i = 0; i < s.sim.records.size(); ++i)
            if (s.sim.records[i].what == "show" && s.sim.records[i].target == "MAINFORM") show = i;
        ASSERT_LT(show, s.sim.records.size());
        int before = 0, after = 0;
        for (std::size_t i = 0; i < s.sim.records.size(); ++i) {
            const Record& r = s.sim.records[i];
            if (r.what != "font") continue;
            const bool main = r.target.rfind("MAINFORM.", 0) == 0;
            const bool name_id_row = r.target == "FORM3.EDIT1" || r.target == "FORM3.EDIT26";
            const bool dialog_other = r.target.rfind("FORM2.", 0) == 0 || r.target.rfind("FORM4.", 0) == 0 ||
                                      r.target.rfind("FORM5.", 0) == 0 || r.target == "FORM3.TEXT1";
            if (main || name_id_row) {
                EXPECT_LT(i, show) << r.target;
                ++before;
            }
            if (dialog_other) {
                EXPECT_GT(i, show) << r.target;
                ++after;
            }
        }
        EXPECT_GT(before, 2);
        EXPECT_GT(after, 2);
    }
}

// A configured port is opened after the names are shown and purged before
// the ready screen; a frame waiting at the open is lost, a later one is read.
// Without a port (0, or any value below 1) nothing serial ever happens.
TEST(StartUp, OpensAndPurgesThePortOnlyWhenOneIsConfigured) {
    struct Case {
        double com_port;
        bool opened;
    };
    for (const Case& c : {Case{0, false}, Case{0.5, false}, Case{2, true}}) {
        SCOPED_TRACE(c.com_port);
        Scenario s(EditionId::E131_24);
        s.write_settings(SettingsBuilder().com_port(c.com_port).text());
        s.sim.serial_at(s.ms(0), "201");    // already waiting when the port opens
        s.sim.serial_at(s.ms(0.5), "201");  // the start code, arriving in READY
        s.sim.close_main_at(s.ms(2.0));
        EXPECT_EQ(s.run(), 0);

        const std::vector<std::string> lines = outline(s.sim);
        const auto at = [&lines](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) - lines.begin();
        };
        const auto starts = s.sim.find("text", "MAINFORM.BUTTON27");
        if (!c.opened) {
            EXPECT_TRUE(s.sim.find("serial_open").empty());
            EXPECT_TRUE(s.sim.port.writes.empty());
            EXPECT_TRUE(starts.empty());
            continue;
        }
        ASSERT_EQ(s.sim.find("serial_open").size(), 1u);
        EXPECT_EQ(s.sim.port.last_device_digit, 1);
        EXPECT_GT(at("serial_open  [1]"), at("text MAINFORM.TEXT24 []"));
        EXPECT_LT(at("serial_open  [1]"), at("text MAINFORM.BUTTON28 [CountStart(C.)]"));
        // Only the second frame started a race.
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].value, "Stop(S+)");
        EXPECT_GE(starts[0].ms, s.ms(0.5));
        EXPECT_EQ(s.sim.port.bytes_lost, 3u);
    }
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("fixture lacks " + from);
    return text.replace(at, from.size(), to);
}

std::map<std::string, std::string> directory(const Scenario& s) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(s.dir()))
        files[entry.path().filename().string()] = s.file(entry.path().filename().string());
    return files;
}

// A settings file that is missing or cannot be read whole stops the
// start-up: one error naming the file, a non-zero exit, no ready screen,
// and the working directory exactly as it was.
TEST(StartUp, SettingsFileThatCannotBeReadEndsTheProgramWritingNothing) {
    const std::string good = sample_settings();
    struct Case {
        const char* what;
        bool present;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"cut short after line 20", true, first_lines(good, 20) + "\x1A"},
        {"line 27 without the comma before the spare text", true, replaced(good, "\r\n 0 ,\r\n", "\r\n 0 \r\n")},
        {"a text where an ID belongs", true, replaced(good, "Car05, 105 ", "Car05, abc ")},
        {"a text where the race time belongs", true, replaced(good, " 600 , 5 ", " ten , 5 ")},
        {"an empty item where the port belongs", true, replaced(good, "\r\n 0 ,\r\n", "\r\n,\r\n")},
    };
    for (EditionId id : {EditionId::E131_24c, EditionId::E121_8}) {
        for (const Case& c : cases) {
            Scenario s(id);
            SCOPED_TRACE(std::string(s.edition.program_name) + ": " + c.what);
            if (c.present) s.write_settings(c.bytes);
            s.write_file("kvel000.csv", "earlier results\r\n");
            const auto before = directory(s);
            s.sim.close_main_at(s.ms(5.0));

            EXPECT_NE(s.run(), 0);

            const auto errors = s.sim.find("error");
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].value.find(std::string(s.edition.settings_file)), std::string::npos)
                << errors[0].value;
            EXPECT_EQ(directory(s), before);
            // The window shows its layout captions: no name, no race time,
            // no ready screen, no port, and the ready loop never ran.
            EXPECT_TRUE(s.sim.find("text").empty());
            EXPECT_TRUE(s.sim.find("clear").empty());
            EXPECT_TRUE(s.sim.find("serial_open").empty());
            EXPECT_TRUE(s.sim.find("closed").empty());
            EXPECT_EQ(s.sim.find("show", "MAINFORM").size(), s.edition.is_131() ? 1u : 0u);
        }
    }
}

// Keys typed before the ready loop runs wait in the key buffer and are
// taken one per pass, in typing order: "t" opens Setup; the "i" behind it
// waits until Setup is left and then opens About. The others are dropped.
TEST(StartUp, KeysTypedDuringStartUpAreReadOnePerPassInOrder) {
    Scenario s(EditionId::E131_24c);
    s.write_settings(sample_settings());
    s.sim.key_at(s.ms(0), "x5ti");
    s.sim.click_at(s.ms(0.5), FormId::Form4, "BUTTON40");  // Setup: Cancell
    s.sim.click_at(s.ms(1.0), FormId::Form2, "BUTTON41");  // About: Close
    s.sim.close_main_at(s.ms(1.5));
    EXPECT_EQ(s.run(), 0);

    const auto setup = s.sim.find("show", "FORM4");
    const auto about = s.sim.find("show", "FORM2");
    ASSERT_EQ(setup.size(), 2u);
    ASSERT_EQ(about.size(), 2u);
    EXPECT_EQ(setup[0].value, "1");
    EXPECT_LT(setup[0].ms, s.ms(0.1));
    EXPECT_EQ(setup[1].value, "0");
    EXPECT_EQ(about[0].value, "1");
    EXPECT_GE(about[0].ms, setup[1].ms);
    EXPECT_LT(about[0].ms, s.ms(1.0));
    EXPECT_EQ(about[1].value, "0");
    EXPECT_EQ(s.sim.key_buffer_size(), 0u);
    EXPECT_TRUE(s.sim.find("text", "MAINFORM.BUTTON27").empty());
}

}  // namespace
}  // namespace kvel::test
