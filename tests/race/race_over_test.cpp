// RACE_OVER: save, announce, ignore passings, keep the state after a
// cancelled exit, resume on the same clock, reset with "-".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "race/race_scenario.h"

namespace kvel::test {
namespace {

// Counts the matches of part in text, starting each new search one character past the last match,
// so overlapping matches count: "aaa" with "aa" gives 2.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(RaceOver, SaveAnnounceIgnoredPassingsCancelledExitResumeAndReset) {
    // Only two editions are run, and the clear-button passing is tried only where the edition has
    // clear buttons.
    for (EditionId id : {EditionId::E131_24c, EditionId::E121_12}) {
        RaceScenario s(id);
        SCOPED_TRACE(std::string(s.edition.program_name));
        const RaceControls& n = s.names;
        const int entrants = s.edition.entrant_count;
        // A race time of 20 s puts the time-up before the End key at 25 s. Beeps and waves are
        // both on, so any sound made in RACE_OVER would appear in beep_times or in the mci
        // records.
        s.write_settings(named_entrants().race_time(20).say_position(1).sound_beep(1).sound_mci(1).text());
        // The file already holds a line, so the checks below can see that the saves come after it
        // rather than replace it.
        s.write_file("results.csv", "previous\r\n");
        const std::string results = (s.dir() / "results.csv").string();
        s.sim.key_at(of_day(12, 0, 1), "s");
        s.race_start = of_day(12, 0, 1);
        s.key(10.00, "0");
        s.key(25.00, "s");  // End after the time-up at 20 s
        std::map<std::string, std::string> at_end;
        s.at(25.50, [&](sim::SimPlatform& sim) {
            for (int e = 0; e < entrants; ++e)
                for (const std::string& c : {n.lap_list(e), n.split(e), n.best(e), n.position(e)})
                    at_end[c] = sim.text(FormId::MainForm, c);
        });
        // Passings of every kind record nothing here and sound nothing.
        s.key(26.00, "0");
        s.click(27.00, n.lap_button(1));
        if (s.edition.clear_buttons) s.click(28.00, n.clear_button(0));
        s.key(29.00, "/");
        std::map<std::string, std::string> after_passings;
        s.at(29.50, [&](sim::SimPlatform& sim) {
            for (const auto& [c, text] : at_end) after_passings[c] = sim.text(FormId::MainForm, c);
        });
        // Two saves, appended to one file.
        s.key(30.00, "a");
        s.key(31.00, "A");
        // There is one answer per save key, and both give the same path, so the two blocks land in
        // one file. The answers are queued before run, ahead of the keys at 30 and 31 s.
        s.sim.save_dialog_answers = {results, results};
        s.key(32.00, ".");  // positions and the announcement
        // The exit question cancelled: still RACE_OVER.
        s.key(33.00, "e");
        // Answering no to the exit question leaves the race over, so the passing at 34 s is
        // ignored as well and Save stays enabled.
        s.sim.message_box_answers.push_back(false);
        s.key(34.00, "0");
        std::string caption_after_cancel;
        bool save_enabled_after_cancel = false;
        s.at(35.00, [&](sim::SimPlatform& sim) {
            caption_after_cancel = sim.text(FormId::MainForm, n.start());
            save_enabled_after_cancel = sim.enabled(FormId::MainForm, n.save());
        });
        // Resume: laps again, timed from the last lap end; Stop, End, reset.
        s.key(40.00, "+");
        std::string caption_resumed;
        s.at(41.00, [&](sim::SimPlatform& sim) { caption_resumed = sim.text(FormId::MainForm, n.start()); });
        // After the resume, this lap is timed from entrant 0's last lap end at 10 s, so 45 s shows
        // as lap 02 of 35.00.
        s.key(45.00, "0");
        std::string lap_list_resumed;
        s.at(46.00, [&](sim::SimPlatform& sim) { lap_list_resumed = sim.text(FormId::MainForm, n.lap_list(0)); });
        // The first S stops the race, the second ends it, and "-" then resets from RACE_OVER.
        s.key(50.00, "S");
        s.key(51.00, "S");
        s.key(52.00, "-");
        std::map<std::string, std::string> after_reset;
        s.at(53.00, [&](sim::SimPlatform& sim) {
            for (const auto& [c, text] : at_end) after_reset[c] = sim.text(FormId::MainForm, c);
        });
        ASSERT_TRUE(s.run_until(s.at_clock_ms(54.00)));

        EXPECT_EQ(at_end[n.lap_list(0)], "01: 10.00\r\n");
        EXPECT_EQ(at_end[n.position(0)], " 1");
        EXPECT_EQ(at_end[n.position(1)], " 2");
        EXPECT_EQ(after_passings, at_end);
        // The strict bounds leave out the End key at 25 s and the resume at 40 s, so sounds at
        // exactly those moments are not counted.
        const auto in_race_over = [&](std::int64_t ms) {
            return ms > s.at_clock_ms(25.00) && ms < s.at_clock_ms(40.00);
        };
        EXPECT_TRUE(std::none_of(s.sim.beep_times.begin(), s.sim.beep_times.end(), in_race_over));
        for (const sim::Record& r : s.sim.find("mci")) EXPECT_FALSE(in_race_over(r.ms)) << r.value;

        const std::string saved = s.file("results.csv");
        EXPECT_EQ(saved.substr(0, 15), "previous\r\nDate,");
        EXPECT_EQ(occurrences(saved, "Date,"), 2u);
        // Two saves give two Date headers but a single 0x1A byte, and that byte is the file's
        // last.
        EXPECT_EQ(occurrences(saved, "\x1A"), 1u);
        EXPECT_EQ(saved.back(), '\x1A');
        EXPECT_EQ(s.sim.find("save_dialog").size(), 2u);

        // The announcement: the clipboard's one text in RACE_OVER.
        std::vector<std::int64_t> clip_times;
        for (const auto& c : s.sim.clipboard_history) clip_times.push_back(c.ms);
        // The "." key at 32 s wrote the clipboard once; the passings and the saves in RACE_OVER
        // wrote nothing to it.
        EXPECT_EQ(clip_times, std::vector<std::int64_t>{s.at_clock_ms(32.00)});
        EXPECT_FALSE(s.sim.clipboard_history.empty() || s.sim.clipboard_history[0].text.empty());

        const auto asks = s.sim.find("ask");
        ASSERT_EQ(asks.size(), 1u);
        EXPECT_EQ(asks[0].number, 0);
        EXPECT_EQ(caption_after_cancel, "Start(S+)");
        EXPECT_TRUE(save_enabled_after_cancel);

        EXPECT_EQ(caption_resumed, "Stop(S+)");
        EXPECT_EQ(lap_list_resumed, "02: 35.00\r\n01: 10.00\r\n");
        for (const auto& [c, text] : after_reset) EXPECT_EQ(text, "") << c;
        EXPECT_EQ(s.text(n.start()), "Start(S+)");
        EXPECT_EQ(s.text(n.count()), "CountStart(C.)");
        EXPECT_EQ(s.sim.grid_row(2), clock_line("00:00:00'00"));
    }
}

}  // namespace
}  // namespace kvel::test
