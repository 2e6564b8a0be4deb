// ID frames from the timing receiver inside running races: laps, the
// start/stop code, the receiver check, frames that go wrong on the line and
// a line that fails mid-race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace kvel::test {
namespace {

// Entrants Car01 to Car24 with IDs 101 to 124 (entrant 4 is 105), minimum
// lap 5 s, race time 600 s, COM3, silent.
SettingsBuilder receiver_settings() {
    SettingsBuilder b;
    for (int k = 0; k < 24; ++k) b.entrant(k, "Car" + std::to_string(k + 1), 101 + k);
    b.com_port(3);
    return b;
}

// A race started with "s" 1 s after the program began; its race clock counts
// from that instant.
struct LinkRace {
    explicit LinkRace(const SettingsBuilder& settings) : s(EditionId::E131_24c) {
        s.write_settings(settings.text());
        origin = s.ms(1.0);
        s.sim.key_at(origin, "s");
    }
    // Input taken by the loop pass that begins at race clock `clock`: a pass
    // reads the clock first and its input at the next processing point, 1 ms
    // later.
    std::int64_t at_clock(double clock) const { return origin + std::llround(clock * 1000) + 1; }
    void frame_at_clock(double clock, std::string bytes) { s.sim.serial_at(at_clock(clock), std::move(bytes)); }
    void key_at_clock(double clock, std::string keys) { s.sim.key_at(at_clock(clock), std::move(keys)); }
    int run_until_clock(double clock) {
        s.sim.close_main_at(origin + std::llround(clock * 1000));
        return s.run();
    }
    // The last text of a main-window control (the window is gone once the
    // program ended, so it is read from the records).
    std::string last_text(const std::string& control) const { return s.sim.recorded_text("MAINFORM." + control); }
    // The lap list box of an entrant, newest lap first.
    std::string laps(int entrant) const { return last_text("EDIT" + std::to_string(entrant + 1)); }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const sim::Record& r : s.sim.find("text", "MAINFORM.BUTTON27")) out.push_back(r.value);
        return out;
    }

    Scenario s;
    std::int64_t origin = 0;
};

TEST(LinkInRace, FrameTakesALapAtTheClockOfThePassThatReadsIt) {
    LinkRace r(receiver_settings());
    r.frame_at_clock(10.0, "105");
    r.frame_at_clock(20.0, " 107");  // a blank before the frame is dropped
    r.frame_at_clock(30.0, "105");
    r.run_until_clock(31.0);

    EXPECT_EQ(r.laps(4), "02: 20.00\r\n01: 10.00\r\n");
    EXPECT_EQ(r.laps(6), "01: 20.00\r\n");
    EXPECT_EQ(r.last_text("EDIT30"), " 30.00");  // entrant 4's split box
    for (int e : {0, 1, 2, 3, 5}) EXPECT_EQ(r.laps(e), "") << e;
}

TEST(LinkInRace, StartIdStopsThenEndsThenResumes) {
    LinkRace r(receiver_settings());
    r.frame_at_clock(10.0, "201");
    r.frame_at_clock(12.0, "201");
    r.frame_at_clock(14.0, "201");
    r.run_until_clock(15.0);

    EXPECT_EQ(r.captions(),
              (std::vector<std::string>{"Stop(S+)", "End (S+)", "Start(S+)", "Stop(S+)"}));
    // Start, the Stop's mark, and its release on entering RACE_OVER.
    EXPECT_EQ(r.s.sim.port.written(), "9\r\n9\r\n5\r\n5\r\n9\r\n9\r\n5\r\n5\r\n");
}

// A key and a frame taken in the same pass: the frame's code replaces the
// key's, except the receiver check, which leaves it.
TEST(LinkInRace, FrameAndKeyInTheSamePass) {
    struct Case {
        const char* frame;
        std::string entrant3, entrant4, caption;
        int checks;  // receiver-check waves
    };
    const Case cases[] = {
        {"202", "01: 10.00\r\n", "", "Stop(S+)", 1},
        {"055", "", "", "Stop(S+)", 0},  // matches no entrant: the key is wiped
        {"105", "", "01: 10.00\r\n", "Stop(S+)", 0},
        {"201", "", "", "End (S+)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        SettingsBuilder settings = receiver_settings();
        settings.sound_mci(1);
        LinkRace r(settings);
        r.key_at_clock(10.0, "3");
        r.frame_at_clock(10.0, c.frame);
        r.run_until_clock(11.0);

        EXPECT_EQ(r.laps(3), c.entrant3);
        EXPECT_EQ(r.laps(4), c.entrant4);
        EXPECT_EQ(r.last_text("BUTTON27"), c.caption);
        EXPECT_EQ(std::count(r.s.sim.mci.begin(), r.s.sim.mci.end(), "play kvels02.wav"), c.checks);
    }
}

// A receiver that ends each frame with CR LF: the line end is read as the
// beginning of the next frame. Here "\r\n1" matches nobody (no ID is 0),
// "06\r" counts as a passing of the entrant whose ID is 6, and the real
// passing of ID 106 is lost. A line end with no frame behind it holds the
// pass until the read gives up.
TEST(LinkInRace, LineEndAfterEachFrameShiftsTheFraming) {
    SettingsBuilder settings = receiver_settings();
    settings.entrant(23, "Six", 6);
    LinkRace r(settings);
    r.frame_at_clock(10.0, "105\r\n");
    r.frame_at_clock(10.5, "106\r\n");
    r.frame_at_clock(20.0, "105\r\n");
    r.run_until_clock(25.0);

    EXPECT_EQ(r.laps(4), "02: 10.00\r\n01: 10.00\r\n");
    EXPECT_EQ(r.laps(5), "");
    EXPECT_EQ(r.laps(23).substr(0, 8), "01: 10.5");
}

// The first byte of a frame arrives and the rest never does: the pass waits
// about a second, drops the byte, and the race clock goes on. A key typed
// meanwhile is taken afterwards, and the next whole frame is read as usual.
TEST(LinkInRace, FrameThatNeverCompletesHoldsThePassAboutASecond) {
    LinkRace r(receiver_settings());
    r.frame_at_clock(10.0, "1");
    r.key_at_clock(10.5, "3");
    r.frame_at_clock(15.0, "105");
    r.run_until_clock(16.0);

    EXPECT_EQ(r.laps(0), "");
    EXPECT_EQ(r.laps(3).substr(0, 8), "01: 11.0");
    EXPECT_EQ(r.laps(4), "01: 15.00\r\n");
    std::int64_t longest = 0;
    const auto prints = r.s.sim.find("print", "10,2");
    for (std::size_t i = 1; i < prints.size(); ++i) longest = std::max(longest, prints[i].ms - prints[i - 1].ms);
    EXPECT_GE(longest, 1000);
    EXPECT_LE(longest, 1100);
    EXPECT_TRUE(r.s.sim.find("message").empty());
}

// A break on the line while a frame is read: the operator is told, the port
// is closed, and the race goes on from keys with no signals; Setup opens the
// port again and frames and signals work once more.
TEST(LinkInRace, LineErrorMidRaceClosesThePortUntilSetupReopensIt) {
    LinkRace r(receiver_settings());
    r.frame_at_clock(10.0, "1");
    r.s.sim.at(r.at_clock(10.05), [](sim::SimPlatform& sim) { sim.port.raise_line_error(LineError::Break); });
    r.key_at_clock(12.0, "3");
    r.key_at_clock(15.0, "s");  // Stop: its mark has no port to go to
    r.frame_at_clock(15.5, "201");  // lost: the port is closed
    r.key_at_clock(16.0, "s");  // End
    r.key_at_clock(17.0, "t");
    r.s.sim.at(r.at_clock(17.5), [](sim::SimPlatform& sim) { sim.click(FormId::Form4, "BUTTON39"); });
    r.key_at_clock(19.0, "s");  // resume
    r.frame_at_clock(21.0, "105");
    r.key_at_clock(25.0, "s");  // Stop
    EXPECT_EQ(r.run_until_clock(29.0), 0);

    const auto messages = r.s.sim.find("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].value.rfind("Error 27 in serial_read", 0), 0u) << messages[0].value;
    EXPECT_TRUE(r.s.sim.find("error").empty());
    EXPECT_EQ(r.s.sim.port.opens, 2);
    EXPECT_EQ(r.s.sim.port.closes, 2);  // at the failure and at the end of the program
    EXPECT_EQ(r.laps(3), "01: 12.00\r\n");
    EXPECT_EQ(r.laps(4), "01: 21.00\r\n");
    // The start's signals, then only the Stop after the reopen and its
    // release.
    EXPECT_EQ(r.s.sim.port.written(), "9\r\n9\r\n5\r\n5\r\n9\r\n9\r\n5\r\n5\r\n");
    EXPECT_GT(r.s.sim.port.writes[4].ms, r.at_clock(25.0));
    EXPECT_EQ(r.captions().back(), "End (S+)");
}

}  // namespace
}  // namespace kvel::test
