// The sound cues of a race in each sound mode: what sounds at each site, in
// which order, and when.
#include <gtest/gtest.h>

#include "race/program_main.h"
#include "race/race_scenario.h"

namespace kvel::test {
namespace {

// The simulated platform with beeps and sound commands logged in the one
// order in which the program asked for them.
class SoundTrace final : public Platform {
public:
    // Keeps a reference to the simulated platform, which must outlive the trace; every Platform
    // call is passed on to it, and only beeps and sound commands are also logged.
    explicit SoundTrace(sim::SimPlatform& sim) : s_(sim) {}

    // One requested sound; ms is the simulated clock at the moment the program asked for it.
    struct Sound {
        std::int64_t ms;
        std::string what;  // "beep" or the command
    };
    // Filled in call order, so beeps and commands interleave exactly as the program requested
    // them, which the sim's separate logs would not show.
    std::vector<Sound> sounds;

    // Logs first, then forwards, so the simulated platform still records its own beep as in any
    // other test.
    void beep() override {
        sounds.push_back({s_.clock(), "beep"});
        s_.beep();
    }
    // The command text is copied into the log because the view may not outlive the call.
    void mci_command(std::string_view command) override {
        sounds.push_back({s_.clock(), std::string(command)});
        s_.mci_command(command);
    }

    // The remaining overrides only delegate, so the program sees the same clock, input, forms and
    // port as on the plain simulated platform.
    std::int64_t now_ms() override { return s_.now_ms(); }
    Text time_of_day_text() override { return s_.time_of_day_text(); }
    std::int64_t time_of_day_change_ms() override { return s_.time_of_day_change_ms(); }
    Text date_text() override { return s_.date_text(); }
    void pause_10ms(int units) override { s_.pause_10ms(units); }
    double random() override { return s_.random(); }
    void process_messages(const WakeUp& w) override { s_.process_messages(w); }
    void process_one_message() override { s_.process_one_message(); }
    void set_event_procedures(EventProcedures* p) override { s_.set_event_procedures(p); }
    void create_form(FormId f, const FormLayout& l) override { s_.create_form(f, l); }
    bool form_exists(FormId f) override { return s_.form_exists(f); }
    void show_form(FormId f, bool v) override { s_.show_form(f, v); }
    void enable_form(FormId f, bool e) override { s_.enable_form(f, e); }
    void activate_form(FormId f) override { s_.activate_form(f); }
    void focus_form(FormId f) override { s_.focus_form(f); }
    void run_modal_form(FormId f, const FormLayout& l) override { s_.run_modal_form(f, l); }
    bool has_control(const ControlRef& c) override { return s_.has_control(c); }
    void set_text(const ControlRef& c, std::string_view t) override { s_.set_text(c, t); }
    void prepend_text(const ControlRef& c, std::string_view t) override { s_.prepend_text(c, t); }
    Text get_text(const ControlRef& c) override { return s_.get_text(c); }
    bool holds_character_outside_code_page(const ControlRef& c) override {
        return s_.holds_character_outside_code_page(c);
    }
    void set_enabled(const ControlRef& c, bool e) override { s_.set_enabled(c, e); }
    void set_focus(const ControlRef& c) override { s_.set_focus(c); }
    void set_checked(const ControlRef& c, bool v) override { s_.set_checked(c, v); }
    bool is_checked(const ControlRef& c) override { return s_.is_checked(c); }
    void set_font_height(const ControlRef& c, int px) override { s_.set_font_height(c, px); }
    void clear_drawing() override { s_.clear_drawing(); }
    void draw_box(int x1, int y1, int x2, int y2, int c) override { s_.draw_box(x1, y1, x2, y2, c); }
    void draw_line(int x1, int y1, int x2, int y2, int c) override { s_.draw_line(x1, y1, x2, y2, c); }
    void set_text_colour(int c) override { s_.set_text_colour(c); }
    void print_at(int col, int row, std::string_view t) override { s_.print_at(col, row, t); }
    Text take_key() override { return s_.take_key(); }
    bool event_pending() override { return s_.event_pending(); }
    void do_events() override { s_.do_events(); }
    bool ask_ok_cancel(std::string_view c, std::string_view t) override { return s_.ask_ok_cancel(c, t); }
    Text save_file_dialog(std::string_view n, std::string_view f) override { return s_.save_file_dialog(n, f); }
    void show_message(MessageKind k, MessageTone n, std::string_view c, std::string_view t) override {
        s_.show_message(k, n, c, t);
    }
    void report_error(int n, std::string_view p, std::string_view t) override { s_.report_error(n, p, t); }
    void set_clipboard(std::string_view t) override { s_.set_clipboard(t); }
    SerialPort& serial() override { return s_.serial(); }
    std::filesystem::path working_directory() override { return s_.working_directory(); }

private:
    sim::SimPlatform& s_;
};

// The log as tokens, times in ms after 12:00:00: each command on its own,
// and each run of beeps at most 10 ms apart as one token with its count,
// first and last time.
std::vector<std::string> tokens(const std::vector<SoundTrace::Sound>& sounds) {
    // Log times are made relative to noon, so a beep at 12:00:05.290 becomes 5290 in its token.
    const std::int64_t base = of_day(12, 0, 0);
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < sounds.size()) {
        if (sounds[i].what != "beep") {
            out.push_back(sounds[i].what + " @" + std::to_string(sounds[i].ms - base));
            ++i;
            continue;
        }
        // j runs on while the next entry is a beep no more than 10 ms after the one before it; the
        // gap is measured between neighbours, not from the first, so 100 beeps 10 ms apart from
        // 11090 collapse into one token ending at 12080.
        std::size_t j = i + 1;
        while (j < sounds.size() && sounds[j].what == "beep" && sounds[j].ms - sounds[j - 1].ms <= 10) ++j;
        // The token gives the count and the first and last times, e.g. thirty beeps from 5000 to
        // 5290 become "beep*30 [5000,5290]".
        out.push_back("beep*" + std::to_string(j - i) + " [" + std::to_string(sounds[i].ms - base) + "," +
                      std::to_string(sounds[j - 1].ms - base) + "]");
        i = j;
    }
    return out;
}

// Runs the whole program once per sound mode and edition, with the trace as its platform, and
// compares every sound it asked for with the expected token list.
TEST(SoundCues, EachSiteInEachSoundMode) {
    // A countdown begun at 0.900 s; the race starts at 11.090 s (the first
    // hold); a lap at race clock 5.00, Stop at 7.00, the time-up at 10.00 in
    // CLOSING, End at 12.00, resume at 13.00, Stop again at 14.00.
    const std::vector<std::string> loads = {"load kvels01.wav @0", "load kvels02.wav @0", "load kvels03.wav @0",
                                            "load kvels04.wav @0"};
    // Each countdown tick from 5 to 9 adds a burst of 30 beeps 10 ms apart, from the tick's second
    // to 290 ms after it.
    std::vector<std::string> both = loads;
    for (int tick = 5; tick <= 9; ++tick) {
        both.push_back("beep*30 [" + std::to_string(tick * 1000) + "," + std::to_string(tick * 1000 + 290) + "]");
        if (tick == 5) both.push_back("play kvels02.wav @5300");  // after the burst, on tick 5 only
    }
    for (const char* t : {"beep*100 [11090,12080]", "play kvels03.wav @12090",  // start: beeps, then the wave
                          "beep*1 [16100,16100]", "play  kvels01.wav @16100",   // lap: beep, then the wave
                          "play kvels04.wav @18100", "beep*3 [18100,18100]",    // Stop: wave, then three beeps
                          "play kvels04.wav @21090", "beep*100 [21090,22080]",  // time-up: wave, a beep a pass
                          "play kvels04.wav @25100", "beep*3 [25100,25100]"})
        both.push_back(t);
    // Keeps the four loads and, in the same order, only the tokens that begin with "beep"; rfind
    // at position 0 is a prefix test.
    std::vector<std::string> beeps_only = loads;
    for (const std::string& t : both)
        if (t.rfind("beep", 0) == 0) beeps_only.push_back(t);
    // With no burst before it, the tick-5 wave plays at 5000 here rather than 5300; the loads come
    // first in every mode, including "none".
    const std::vector<std::string> waves_only = {
        "load kvels01.wav @0", "load kvels02.wav @0", "load kvels03.wav @0", "load kvels04.wav @0",
        "play kvels02.wav @5000", "play kvels03.wav @11090", "play  kvels01.wav @16100",
        "play kvels04.wav @18100", "play kvels04.wav @21090", "play kvels04.wav @25100"};

    // beep, mci and none are the values written to the sound_beep, sound_mci and sound_none
    // settings.
    struct Mode { const char* name; double beep, mci, none; const std::vector<std::string>* expected; };
    const Mode modes[] = {
        {"beeps", 1, 0, 0, &beeps_only},
        {"waves", 0, 1, 0, &waves_only},
        {"both", 1, 1, 0, &both},
        {"none", 0, 0, 1, &loads},
        {"flags of 2", 2, 2, 0, &loads},  // only exactly 1 is on
    };
    // Both editions must give the same sounds, so one expected list serves each mode.
    for (const Mode& m : modes) {
        for (EditionId id : {EditionId::E131_24c, EditionId::E121_8}) {
            RaceScenario s(id);
            SCOPED_TRACE(std::string(m.name) + " " + std::string(s.edition.program_name));
            s.write_settings(
                named_entrants().race_time(10).sound_beep(m.beep).sound_mci(m.mci).sound_none(m.none).text());
            s.sim.key_at(of_day(12, 0, 0, 900), "c");
            // race_start must be set before s.key and at_clock_ms, which turn race-clock seconds
            // into times of day from it.
            s.race_start = of_day(12, 0, 10) + kFirstHoldMs;
            s.key(5.00, "0");
            for (double t : {7.00, 12.00, 13.00, 14.00}) s.key(t, "s");
            // The run stops at race clock 16.00, after the second Stop at 14.00 and its cues at
            // 25100.
            s.sim.deadline_ms = s.at_clock_ms(16.00);
            // Built after all input is scheduled; run_program gets the trace rather than the
            // simulated platform, so every sound passes through the log.
            SoundTrace trace(s.sim);
            int code = 0;
            // The exit code is taken either from the return value or from a ProgramEnd thrown to
            // end the program; both paths must give -1.
            try {
                code = run_program(trace, s.edition);
            } catch (const ProgramEnd& end) {
                code = end.exit_code;
            }
            ASSERT_EQ(code, -1);
            // The whole list is compared, so a missing, extra or reordered sound fails the mode.
            EXPECT_EQ(tokens(trace.sounds), *m.expected);
            // The lap at 5.00 is recorded in every mode, so the sound settings change only what
            // sounds, not the race.
            EXPECT_EQ(s.text(s.names.lap_list(0)), "01: 05.00\r\n");
        }
    }
}

}  // namespace
}  // namespace kvel::test
