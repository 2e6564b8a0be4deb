// ID frames from the timing receiver inside running races: laps, the
// start/stop code, the receiver check, frames that go wrong on the line and
// a line that fails mid-race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "link/link_race.h"

namespace kvel::test {
namespace {

// A frame in pieces counts in the pass that takes its last byte, at the
// race clock of the pass that took its first byte or leading blank: its
// lap time, split box, lap clock and clipboard all carry that clock.
TEST(LinkInRace, FrameTakesALapAtTheClockOfThePassThatTookItsFirstByte) {
    LinkRace r(receiver_settings().say_lap_time(1));
    r.frame_at_clock(10.0, "105");
    r.frame_at_clock(20.0, " 107");  // a blank before the frame is dropped
    r.frame_at_clock(30.0, "105");
    r.frame_at_clock(40.0, "1");
    r.frame_at_clock(40.06, "05");
    r.frame_at_clock(50.0, " ");
    r.frame_at_clock(50.04, "10");
    r.frame_at_clock(50.08, "7");
    r.s.sim.key_at(r.at_clock(51.0), "s");  // Stop
    r.s.sim.key_at(r.at_clock(52.0), "s");  // End
    r.s.sim.key_at(r.at_clock(53.0), "a");  // Save
    r.s.sim.save_dialog_answers.push_back((r.s.dir() / "race.csv").string());
    r.run_until_clock(54.0);

    EXPECT_EQ(r.laps(4), "03: 10.00\r\n02: 20.00\r\n01: 10.00\r\n");
    EXPECT_EQ(r.laps(6), "02: 30.00\r\n01: 20.00\r\n");
    EXPECT_EQ(r.last_text("EDIT30"), " 40.00");  // entrant 4's split box
    EXPECT_EQ(r.last_text("EDIT32"), " 50.00");  // entrant 6's
    EXPECT_EQ(r.s.sim.clipboard, "30.00");
    const std::string results = r.s.file("race.csv");
    EXPECT_NE(results.find("40.00"), std::string::npos) << results;
    EXPECT_EQ(results.find("40.06"), std::string::npos) << results;
    EXPECT_NE(results.find("50.00"), std::string::npos) << results;
    EXPECT_EQ(results.find("50.08"), std::string::npos) << results;
    for (int e : {0, 1, 2, 3, 5}) EXPECT_EQ(r.laps(e), "") << e;
}

// A frame whose first byte a pass outside this run of the race loop took
// (READY before the start, RACE_OVER before a resume) carries no clock from
// there: neither the last race's clock nor the one before the resume. It
// counts at the clock of the race pass that completes it.
TEST(LinkInRace, FrameBegunOutsideTheRunningRaceCarriesNoClockFromThere) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, std::string>> keys, bytes;  // at race clocks of the first race
        std::string laps;  // entrant 4's after the frame
    };
    const Case cases[] = {
        // Race A ends at 21.00; its clock is left standing through the reset
        // and READY. Race B starts at A's 23.05 and its first pass is at
        // 1.02, after the start's release.
        {"begun in READY, the rest during the start",
         {{20.0, "s"}, {21.0, "s"}, {22.0, "r"}, {23.05, "s"}},
         {{23.0, "1"}, {23.1, "05"}},
         "01: 01.02\r\n"},
        // The End takes the frame's first byte; the race is resumed before
        // its rest comes.
        {"begun at the End, the rest after the resume",
         {{10.0, "s"}, {11.0, "s"}, {11.03, "s"}},
         {{11.0, "1"}, {11.06, "05"}},
         "01: 11.06\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRace r(receiver_settings().low_limit(0));
        for (const auto& [clock, key] : c.keys) r.key_at_clock(clock, key);
        for (const auto& [clock, bytes] : c.bytes) r.frame_at_clock(clock, bytes);
        r.run_until_clock(30.0);
        EXPECT_EQ(r.laps(4), c.laps);
    }
}

// A click in the pass that completes a frame replaces the frame's code, and
// its lap carries that pass's own clock.
TEST(LinkInRace, ClickThatReplacesAFramesCodeCarriesItsOwnPassesClock) {
    LinkRace r(receiver_settings());
    r.frame_at_clock(40.0, "1");
    r.frame_at_clock(40.06, "05");
    r.s.sim.click_at(r.at_clock(40.06), FormId::MainForm, "BUTTON4");  // entrant 3's lap button
    r.run_until_clock(41.0);
    EXPECT_EQ(r.laps(3), "01: 40.06\r\n");
    EXPECT_EQ(r.laps(4), "");
}

// A lap keyed for an entrant between its frame's first and last byte: the
// frame's lap never falls before it, so the entrant's lap clock never runs
// backwards. With a minimum lap the two count once.
TEST(LinkInRace, FrameNeverTakesALapBeforeTheEntrantsLastOne) {
    struct Case {
        float low_limit;
        std::string laps;
    };
    for (const Case& c : {Case{0, "02: 00.00\r\n01: 30.03\r\n"}, Case{5, "01: 30.03\r\n"}}) {
        SCOPED_TRACE(c.low_limit);
        LinkRace r(receiver_settings().low_limit(c.low_limit));
        r.frame_at_clock(30.0, "1");
        r.key_at_clock(30.03, "4");
        r.frame_at_clock(30.06, "05");
        r.run_until_clock(31.0);
        EXPECT_EQ(r.laps(4), c.laps);
        EXPECT_EQ(r.last_text("EDIT30"), " 30.03");
    }
}

// A frame whose first byte came while the race was running and whose rest
// comes after the race began closing (its time-up, or the operator's Stop)
// is a lap of the running race, not a finish; one begun while closing is a
// finish.
TEST(LinkInRace, FrameIsAFinishWhenTheRaceWasClosingAtItsFirstByte) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, std::string>> keys, bytes;
        std::string laps;  // entrant 4's
    };
    const Case cases[] = {
        {"begun before the time-up", {}, {{59.99, "1"}, {60.03, "05"}}, "01: 59.99\r\n"},
        {"begun before a Stop", {{40.02, "s"}}, {{40.0, "1"}, {40.05, "05"}}, "01: 40.00\r\n"},
        {"begun after a Stop", {{40.0, "s"}}, {{40.02, "1"}, {40.05, "05"}}, "Goal\r\n01: 40.02\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRace r(receiver_settings().race_time(60).low_limit(0));
        for (const auto& [clock, key] : c.keys) r.key_at_clock(clock, key);
        for (const auto& [clock, bytes] : c.bytes) r.frame_at_clock(clock, bytes);
        r.run_until_clock(61.0);
        EXPECT_EQ(r.laps(4), c.laps);
        EXPECT_EQ(r.captions().back(), "End (S+)");
    }
}

// A start/stop frame in pieces stops the race at the clock of its first
// byte: the Stop's release goes out 3 s after that.
TEST(LinkInRace, StartIdInPiecesStopsAtTheClockOfItsFirstByte) {
    LinkRace r(receiver_settings());
    r.frame_at_clock(100.0, "2");
    r.frame_at_clock(100.06, "01");
    r.run_until_clock(105.0);

    EXPECT_EQ(r.captions().back(), "End (S+)");
    ASSERT_EQ(r.s.sim.port.written(), "9\r\n9\r\n5\r\n5\r\n9\r\n9\r\n5\r\n5\r\n");
    EXPECT_EQ(r.s.sim.port.writes[4].ms, r.at_clock(100.06));  // the mark when the frame is whole
    EXPECT_EQ(r.s.sim.port.writes[6].ms, r.at_clock(103.01));  // the release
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

// A receiver that ends each frame with CR LF: the line end begins a frame.
// A frame that follows within 100 ms is read shifted behind it: "\r\n1"
// matches nobody (no ID is 0), "06\r" counts as a passing of the entrant
// whose ID is 6, and the real passing of ID 106 is lost. After 100 ms of
// quiet the line end is dropped, and the next frame is read whole.
TEST(LinkInRace, LineEndAfterEachFrameShiftsOnlyAFrameThatFollowsClosely) {
    SettingsBuilder settings = receiver_settings();
    settings.entrant(23, "Six", 6);
    LinkRace r(settings);
    r.frame_at_clock(10.0, "105\r\n");
    r.frame_at_clock(10.05, "106\r\n");
    r.frame_at_clock(20.0, "105\r\n");
    r.frame_at_clock(30.0, "106\r\n");
    r.run_until_clock(35.0);

    EXPECT_EQ(r.laps(4), "02: 10.00\r\n01: 10.00\r\n");
    EXPECT_EQ(r.laps(5), "01: 30.00\r\n");
    EXPECT_EQ(r.laps(23), "01: 10.05\r\n");
    EXPECT_LE(r.longest_clock_gap(), 10);
}

// A stray byte on the line, then a lap keyed 0.2 s later: the byte is
// dropped after 100 ms without another, the clock never stands still, and
// the lap carries its true time; the next whole frame is read as usual.
TEST(LinkInRace, StrayByteNeitherStopsTheClockNorDelaysALap) {
    SettingsBuilder settings = receiver_settings();
    settings.low_limit(0).say_lap_time(1);
    LinkRace r(settings);
    r.frame_at_clock(2.03, "1");
    r.key_at_clock(2.23, "3");
    r.frame_at_clock(3.0, "105");
    r.run_until_clock(4.0);

    EXPECT_EQ(r.laps(3), "01: 02.23\r\n");
    ASSERT_FALSE(r.s.sim.clipboard_history.empty());
    EXPECT_EQ(r.s.sim.clipboard_history.front().text, " 2.23");
    EXPECT_EQ(r.laps(4), "01: 03.00\r\n");
    EXPECT_EQ(r.laps(0), "");
    EXPECT_LE(r.longest_clock_gap(), 10) << "the clock moved on every hundredth";
    EXPECT_TRUE(r.s.sim.find("message").empty());
}

// A break on the line while a frame is read: the operator is told, the port
// is closed, and the race goes on from keys with no signals. A second later
// the port is opened again by itself, a second after that the operator is
// told the receiver is back, and frames and signals work once more.
TEST(LinkInRace, LineErrorMidRaceClosesThePortUntilItOpensAgainBySecondLater) {
    LinkRace r(receiver_settings());
    r.frame_at_clock(10.0, "1");
    r.s.sim.at(r.at_clock(10.05), [](sim::SimPlatform& sim) { sim.port.raise_line_error(LineError::Break); });
    r.key_at_clock(10.5, "3");
    r.frame_at_clock(10.8, "105");  // lost: the port is closed
    r.frame_at_clock(13.0, "105");
    r.key_at_clock(15.0, "s");  // Stop: its mark goes out
    EXPECT_EQ(r.run_until_clock(19.0), 0);

    const auto messages = r.s.sim.find("message");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].value.rfind("Error 27 in serial_read", 0), 0u) << messages[0].value;
    EXPECT_EQ(messages[1].value, "The timing receiver is back: COM3 is open again and its passings are taken.");
    EXPECT_GE(messages[1].ms, r.at_clock(12.05));
    EXPECT_LT(messages[1].ms, r.at_clock(12.1));
    EXPECT_TRUE(r.s.sim.find("error").empty());
    EXPECT_EQ(r.s.sim.port.opens, 2);  // at start-up, and by itself after the break
    EXPECT_EQ(r.laps(3), "01: 10.50\r\n");
    EXPECT_EQ(r.laps(4), "01: 13.00\r\n");
    // The start's signals, then the Stop's mark and its release.
    EXPECT_EQ(r.s.sim.port.written(), "9\r\n9\r\n5\r\n5\r\n9\r\n9\r\n5\r\n5\r\n");
    EXPECT_GE(r.s.sim.port.writes[4].ms, r.at_clock(15.0));
    EXPECT_EQ(r.captions().back(), "End (S+)");
    EXPECT_LE(r.longest_clock_gap(), 30) << "only the signals' pauses hold a pass";
}

// The adapter pulled out and plugged in again, twice: each loss and each
// return is told in the one receiver message box, which the race never
// waits for; the newest text is the one shown.
TEST(LinkInRace, ReceiverLostAndBackTwiceShowsOneMessageTheRaceDoesNotWaitFor) {
    LinkRace r(receiver_settings());
    sim::SimPlatform& sim = r.s.sim;
    for (double out : {5.0, 10.0}) {
        sim.at(r.at_clock(out), [](sim::SimPlatform& s) { s.port.unplug(); });
        sim.at(r.at_clock(out + 1.0), [](sim::SimPlatform& s) { s.port.plug_in(); });
    }
    r.key_at_clock(5.5, "3");
    r.key_at_clock(10.5, "3");
    EXPECT_EQ(r.run_until_clock(15.0), 0);

    const auto messages = sim.find("message");
    ASSERT_EQ(messages.size(), 4u);
    const std::string back = "The timing receiver is back: COM3 is open again and its passings are taken.";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].number, 0) << "a receiver message, shown without waiting: " << messages[i].value;
        if (i % 2 == 0) {
            EXPECT_EQ(messages[i].value.rfind("Error 53 in serial_read", 0), 0u) << messages[i].value;
        } else {
            EXPECT_EQ(messages[i].value, back);
        }
    }
    EXPECT_EQ(sim.receiver_message, back);
    EXPECT_EQ(r.laps(3), "02: 05.00\r\n01: 05.50\r\n");
    EXPECT_LE(r.longest_clock_gap(), 10) << "the clock moved on every hundredth";
}

// A receiver that stops taking bytes (its line's output stopped): the
// Stop's mark cannot be written, but the pass goes on at once, the clock
// never stands still and a lap keyed meanwhile carries its true time. A
// second later the port counts as lost (the mark is dropped), it is opened
// again by itself and announced back, and the Stop's release goes out on
// the line that runs again.
TEST(LinkInRace, StoppedLineHoldsNeitherTheClockNorALap) {
    LinkRace r(receiver_settings().say_lap_time(1).low_limit(0));
    r.s.sim.at(r.at_clock(9.0), [](sim::SimPlatform& s) { s.port.output_room = 0; });
    r.key_at_clock(10.0, "s");  // Stop
    r.key_at_clock(10.2, "3");
    r.key_at_clock(10.8, "2");
    r.s.sim.at(r.at_clock(11.5), [](sim::SimPlatform& s) { s.port.output_room.reset(); });
    EXPECT_EQ(r.run_until_clock(15.0), 0);

    EXPECT_EQ(r.laps(3), "Goal\r\n01: 10.20\r\n");
    EXPECT_EQ(r.laps(2), "Goal\r\n01: 10.80\r\n");
    EXPECT_LE(r.longest_clock_gap(), 30) << "only the signal's pause holds a pass";
    const auto messages = r.s.sim.find("message");
    ASSERT_NO_FATAL_FAILURE(expect_lost_then_back(
        messages, "Error 53 in serial_write_line (sending a signal to the timing receiver): "
                  "COM3 took no bytes for a second.", "COM3"));
    EXPECT_GE(messages[0].ms, r.at_clock(11.0));
    EXPECT_LT(messages[0].ms, r.at_clock(11.02));
    EXPECT_EQ(r.s.sim.port.opens, 2);
    // The start's signals, then only the Stop's release, 3 s after the Stop.
    EXPECT_EQ(r.s.sim.port.written(), "9\r\n9\r\n5\r\n5\r\n5\r\n5\r\n");
    EXPECT_EQ(r.s.sim.port.writes[4].ms, r.at_clock(13.01));
    EXPECT_TRUE(r.s.sim.find("error").empty());
}

// The End's release on a line stopped for a moment, in RACE_OVER, which
// sleeps while nothing happens: it wakes to offer the release again and
// sends it as soon as the line runs, without any input.
TEST(LinkInRace, ReleaseWaitingForAStoppedLineGoesOutWhenItRunsWhileRaceOverSleeps) {
    LinkRace r(receiver_settings());
    r.s.sim.sleeps = true;
    r.key_at_clock(10.0, "s");  // Stop: its mark goes out
    r.s.sim.at(r.at_clock(10.5), [](sim::SimPlatform& s) { s.port.output_room = 0; });
    r.key_at_clock(11.0, "s");  // End: its release waits
    r.s.sim.at(r.at_clock(11.3), [](sim::SimPlatform& s) { s.port.output_room.reset(); });
    EXPECT_EQ(r.run_until_clock(20.0), 0);

    ASSERT_EQ(r.s.sim.port.written(), "9\r\n9\r\n5\r\n5\r\n9\r\n9\r\n5\r\n5\r\n");
    EXPECT_GE(r.s.sim.port.writes[6].ms, r.at_clock(11.3));
    EXPECT_LE(r.s.sim.port.writes[6].ms, r.at_clock(11.31));
    EXPECT_EQ(r.s.sim.port.writes[7].ms, r.s.sim.port.writes[6].ms + 20);
    EXPECT_EQ(r.captions().back(), "Start(S+)");
    EXPECT_TRUE(r.s.sim.find("message").empty());
}

// The adapter pulled out, and Setup in RACE_OVER while it is still out:
// Setup's own open fails with error 60, and from then on the port is left
// to the operator, as any port whose open by start-up or Setup failed, so
// nothing tries it while it is plugged in again; the next Setup opens it.
// An exit while the port is lost ends the program as usual.
TEST(LinkInRace, SetupTakesOverFromTheRetryingOfALostPort) {
    LinkRace r(receiver_settings());
    sim::SimPlatform& sim = r.s.sim;
    sim.at(r.at_clock(5.0), [](sim::SimPlatform& s) { s.port.unplug(); });
    r.key_at_clock(8.0, "s");   // Stop
    r.key_at_clock(9.0, "s");   // End: RACE_OVER
    r.key_at_clock(10.0, "t");
    sim.at(r.at_clock(10.5), [](sim::SimPlatform& s) { s.click(FormId::Form4, "BUTTON39"); });
    sim.at(r.at_clock(11.0), [](sim::SimPlatform& s) { s.port.plug_in(); });
    r.key_at_clock(20.0, "t");
    sim.at(r.at_clock(20.5), [](sim::SimPlatform& s) { s.click(FormId::Form4, "BUTTON39"); });
    r.frame_at_clock(22.0, "201");  // resumes the race
    r.key_at_clock(24.0, "s");      // Stop
    r.key_at_clock(25.0, "s");      // End
    r.key_at_clock(26.0, "e");
    sim.message_box_answers.push_back(true);
    EXPECT_EQ(r.s.run(), 0);

    std::vector<std::string> opens;  // after the pass that opened Setup, as "ok" and "failed"
    for (const sim::Record& o : sim.find("serial_open"))
        if (o.ms > r.at_clock(10.0)) opens.push_back(o.number == 1 ? "ok" : "failed");
    EXPECT_EQ(opens, (std::vector<std::string>{"failed", "ok"}));
    const auto messages = sim.find("message");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].value.rfind("Error 53 in serial_read", 0), 0u) << messages[0].value;
    EXPECT_EQ(messages[1].value.rfind("Error 60 in reopen_serial_port: could not open COM3", 0), 0u)
        << messages[1].value;
    EXPECT_EQ(r.captions(), (std::vector<std::string>{"Stop(S+)", "End (S+)", "Start(S+)", "Stop(S+)",
                                                      "End (S+)", "Start(S+)"}));
    EXPECT_FALSE(sim.port.is_open());
}

}  // namespace
}  // namespace kvel::test
