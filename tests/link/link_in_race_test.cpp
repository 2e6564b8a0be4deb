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

// What comes after a frame's first byte (a key, a click, a dialog button,
// the time-up) waits until the frame is whole: the frame is acted on in the
// state, caption and dialog its first byte found, at that pass's clock, and
// what waited follows in order. A frame that never comes whole is dropped
// after 100 ms without a byte, and what waited follows then. Entrant 4 has
// ID 105; the times are race clocks (before the start, from the instant the
// race would start).
TEST(LinkInRace, WhatComesAfterAFramesFirstByteWaitsForTheFrame) {
    struct Input {
        double clock;
        char kind;  // 'b' bytes on the line, 'k' keys, 'm' a main-window click, 'n' a Name/ID click
        std::string what;
    };
    struct Case {
        const char* name;
        bool start;  // the race starts at clock 0
        std::vector<Input> inputs;
        std::string entrant4, entrant3, entrant2;  // lap lists
        std::vector<std::string> captions;         // of the start button
        std::string written;                       // signals on the line
        float race_time = 600;
        bool clock_drawn = false;  // the race runs while the frame holds its pass
    };
    const std::string start = "9\r\n9\r\n5\r\n5\r\n", mark = "9\r\n9\r\n", release = "5\r\n5\r\n";
    const Case cases[] = {
        // READY drops entrant codes; the start keyed meanwhile follows.
        {"READY: an entrant's frame, then Start keyed",
         false,
         {{0.50, 'b', "1"}, {0.51, 'k', "s"}, {0.55, 'b', "05"}},
         "", "", "",
         {"Stop(S+)"},
         start},
        // In Name/ID a start/stop frame is only shown (not even that above
        // 128); its OK, clicked meanwhile, closes the dialog and nothing starts.
        {"Name/ID: a start/stop frame, then OK",
         false,
         {{0.20, 'k', "n"}, {0.50, 'b', "2"}, {0.51, 'n', "BUTTON36"}, {0.55, 'b', "01"}},
         "", "", "",
         {},
         ""},
        // The Stop begun 35 ms before the time-up, whole 25 ms after it:
        // a Stop, then the time-up, each with its mark and its release.
        {"RUNNING: a start/stop frame across the time-up",
         true,
         {{59.965, 'b', "2"}, {60.025, 'b', "01"}},
         "", "", "",
         {"Stop(S+)", "End (S+)", "End (S+)"},
         start + mark + mark + release + release,
         60,
         true},
        // A lap keyed or clicked meanwhile counts after the frame's lap.
        {"RUNNING: a lap keyed",
         true,
         {{30.0, 'b', "1"}, {30.02, 'k', "3"}, {30.06, 'b', "05"}},
         "01: 30.00\r\n", "01: 30.06\r\n", "",
         {"Stop(S+)"},
         start,
         600,
         true},
        {"RUNNING: a lap button clicked",
         true,
         {{30.0, 'b', "1"}, {30.03, 'm', "BUTTON3"}, {30.06, 'b', "05"}},
         "01: 30.00\r\n", "", "01: 30.06\r\n",
         {"Stop(S+)"},
         start,
         600,
         true},
        // The frame begun while closing is the entrant's finish; the End
        // keyed meanwhile follows it.
        {"CLOSING: an entrant's frame, then End keyed",
         true,
         {{10.0, 'k', "s"}, {20.0, 'b', "1"}, {20.02, 'k', "s"}, {20.05, 'b', "05"}},
         "Goal\r\n01: 20.00\r\n", "", "",
         {"Stop(S+)", "End (S+)", "Start(S+)"},
         start + mark + release,
         600,
         true},
        // The frame resumes the race; the Reset keyed meanwhile then does
        // nothing in the running race, and the laps stay.
        {"RACE_OVER: a start/stop frame, then Reset keyed",
         true,
         {{5.0, 'b', "105"}, {10.0, 'k', "s"}, {11.0, 'k', "s"}, {12.0, 'b', "2"}, {12.02, 'k', "r"},
          {12.05, 'b', "01"}},
         "01: 05.00\r\n", "", "",
         {"Stop(S+)", "End (S+)", "Start(S+)", "Stop(S+)"},
         start + mark + release},
        // A byte whose frame never comes whole holds a lap keyed meanwhile
        // until it is dropped.
        {"RUNNING: a stray byte, then a lap keyed",
         true,
         {{40.0, 'b', "1"}, {40.02, 'k', "3"}},
         "", "01: 40.10\r\n", "",
         {"Stop(S+)"},
         start,
         600,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRace r(receiver_settings().race_time(c.race_time).low_limit(0), c.start);
        for (const Input& in : c.inputs) {
            const std::int64_t at = r.at_clock(in.clock);
            if (in.kind == 'b') r.s.sim.serial_at(at, in.what);
            if (in.kind == 'k') r.s.sim.key_at(at, in.what);
            if (in.kind == 'm') r.s.sim.click_at(at, FormId::MainForm, in.what);
            if (in.kind == 'n') r.s.sim.click_at(at, FormId::Form3, in.what);
        }
        EXPECT_EQ(r.run_until_clock(70.0), 0);

        EXPECT_EQ(r.laps(4), c.entrant4);
        EXPECT_EQ(r.laps(3), c.entrant3);
        EXPECT_EQ(r.laps(2), c.entrant2);
        EXPECT_EQ(r.captions(), c.captions);
        EXPECT_EQ(r.s.sim.port.written(), c.written);
        if (c.clock_drawn) {
            // From the frame's first byte to its last, or to its drop.
            std::vector<double> bytes;
            for (const Input& in : c.inputs)
                if (in.kind == 'b') bytes.push_back(in.clock);
            const double held_until = bytes.size() > 1 ? bytes.back() : bytes.front() + 0.1;
            EXPECT_LE(r.longest_clock_gap(r.at_clock(bytes.front()), r.at_clock(held_until)), 10)
                << "the clock ran on while the frame held the pass";
        }
    }
}

// The Stop and the time-up of a start/stop frame across the time-up each
// release 3 s after their clocks: the Stop's from its first byte.
TEST(LinkInRace, StopBegunBeforeTheTimeUpReleasesBeforeIt) {
    LinkRace r(receiver_settings().race_time(60));
    r.frame_at_clock(59.965, "2");
    r.frame_at_clock(60.025, "01");
    r.run_until_clock(65.0);
    ASSERT_EQ(r.s.sim.port.writes.size(), 12u);
    const auto sent_at = [&r](std::size_t line) { return r.s.sim.port.writes[line].ms - r.origin; };
    EXPECT_EQ(sent_at(4), 60'026);   // the Stop's mark, once the frame is whole
    EXPECT_EQ(sent_at(6), 60'046);   // the time-up's, behind the Stop's second copy
    EXPECT_EQ(sent_at(8), 62'971);   // 3 s after the Stop's 59.96, once its pass has polled
    EXPECT_EQ(sent_at(10), 63'010);  // 3 s after the race time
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

// A receiver that stops taking bytes (its line's output stopped) from before
// the start while its passings keep coming: no signal can be written, but
// the pass goes on at once, the clock never stands still, every passing and
// the laps keyed carry their true times, and nothing is said about the port.
// The signals go out in order as soon as the line runs, the Stop's release
// 3 s after the Stop.
TEST(LinkInRace, StoppedLineHoldsNeitherTheClockNorALap) {
    LinkRace r(receiver_settings().say_lap_time(1).low_limit(0));
    r.s.sim.at(r.at_clock(-0.5), [](sim::SimPlatform& s) { s.port.output_room = 0; });
    for (int k = 0; k < 40; ++k) r.frame_at_clock(1.5 + 0.05 * k, "105");  // 20 a second
    r.key_at_clock(10.0, "s");  // Stop
    r.frame_at_clock(10.1, "105");
    r.key_at_clock(10.2, "3");
    r.key_at_clock(10.8, "2");
    r.s.sim.at(r.at_clock(11.5), [](sim::SimPlatform& s) { s.port.output_room.reset(); });
    EXPECT_EQ(r.run_until_clock(15.0), 0);

    EXPECT_EQ(r.laps(3), "Goal\r\n01: 10.20\r\n");
    EXPECT_EQ(r.laps(2), "Goal\r\n01: 10.80\r\n");
    // Entrant 4's 40 passings, then its finish after the Stop.
    EXPECT_EQ(r.laps(4).substr(0, 28), "Goal\r\n41: 06.65\r\n40: 00.05\r\n");
    EXPECT_LE(r.longest_clock_gap(), 30) << "only the signal's pause holds a pass";
    EXPECT_TRUE(r.s.sim.find("message").empty());
    EXPECT_EQ(r.s.sim.port.opens, 1);
    // The start's mark and release and the Stop's mark once the line runs,
    // then the Stop's release.
    EXPECT_EQ(r.s.sim.port.written(), "9\r\n9\r\n5\r\n5\r\n9\r\n9\r\n5\r\n5\r\n");
    EXPECT_EQ(r.s.sim.port.writes[0].ms, r.at_clock(11.5));
    EXPECT_EQ(r.s.sim.port.writes[6].ms, r.at_clock(13.01));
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
