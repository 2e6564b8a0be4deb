/*
 * Tests build_announcement, which turns the race clock, the race time, the three say options and
 * the entrants' names, laps and positions into one text. Each case builds a fresh Announcing
 * fixture, changes part of it, calls build_announcement and compares both announce_text and the
 * simulated clipboard with the expected text. The time part comes first: either the elapsed clock
 * or, once the clock has reached the race time, the race time in minutes. The named entrants
 * follow in order of position.
 */
#include "results/announcement.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/sim_program.h"

namespace kvel {
namespace {

using test::SimProgram;

// Code page 932 texts of the expected announcements.
const std::string kMinutesFinished = "\x95\xaa\x8f\x49\x97\xb9\x81\x41\x81\x41";  // 分終了、、
const std::string kHours = "\x8e\x9e\x8a\xd4";                                   // 時間
const std::string kMinutes = "\x95\xaa";                                         // 分
const std::string kSeconds = "\x95\x62";                                         // 秒
const std::string kElapsed = "\x8c\x6f\x89\xdf\x81\x41\x81\x41";                 // 経過、、
const std::string kPlace = "\x88\xca\x81\x41";                                   // 位、
const std::string kPause = "\x81\x41";                                           // 、
const std::string kLaps = "\x83\x89\x83\x62\x83\x76\x81\x41";                    // ラップ、

// Twelve entrants: C (index 0, 4 laps, position 2), A (1, 5 laps, 0), an
// unnamed one (2, 0 laps, 3), B (3, 5 laps, 0, level with A), the rest
// unnamed without laps.
struct Announcing {
    // Every entrant is first put at position 3, and then the three named ones get their own, so
    // the unnamed entrants share the last place.
    Announcing() {
        Program& prog = run.prog;
        prog.ent.create_race_columns(12, 5000);
        for (int e = 0; e < 12; ++e) prog.ent.position[e] = 3;
        name(0, "C", 4, 2);
        name(1, "A", 5, 0);
        name(3, "B", 5, 0);
        prog.opt.race_time = 1200;
        prog.opt.say_position = prog.opt.say_name = prog.opt.say_lap = 1;
        // Race time 1200 s and clock 725.37 s, so the race is still running and the elapsed part
        // is read from the clock texts 00, 12 and 05.
        clock(725.37f, "00", "12", "05");
    }
    void name(int e, std::string n, float laps, float position) {
        run.prog.ent.entrant_name[e] = std::move(n);
        run.prog.ent.laps[e] = laps;
        run.prog.ent.position[e] = position;
    }
    void clock(float race_clock, std::string hh, std::string mm, std::string ss) {
        run.prog.clock.race_clock = race_clock;
        run.prog.clock.clock_hh = std::move(hh);
        run.prog.clock.clock_mm = std::move(mm);
        run.prog.clock.clock_ss = std::move(ss);
    }
    // Only a value of exactly 1 switches an item on; the case with 2, 1 and -1 says names only.
    void say(float position, float name, float lap) {
        run.prog.opt.say_position = position;
        run.prog.opt.say_name = name;
        run.prog.opt.say_lap = lap;
    }
    SimProgram run{EditionId::E131_12};
};

// The spoken place is position + 1. A and B both sit at position 0, so both are said as place 1,
// with A first because its index 1 comes before B's index 3. C at position 2 is said as 3.
const std::string kAllSaid = " 1" + kPlace + "A" + kPause + " 5" + kLaps +  //
                             " 1" + kPlace + "B" + kPause + " 5" + kLaps +  //
                             " 3" + kPlace + "C" + kPause + " 4" + kLaps;

TEST(Announcement, SaysTheRaceAndTheNamedEntrantsInOrderOfPosition) {
    struct Case {
        const char* what;
        std::function<void(Announcing&)> set_up;
        std::string expected;
    };
    const Case cases[] = {
        {"elapsed minutes and seconds, everything said", [](Announcing&) {},
         " 12" + kMinutes + " 5" + kSeconds + kElapsed + kAllSaid},
        {"clock exactly at the race time",
         [](Announcing& a) {
             // A clock equal to the race time already counts as finished: 600 / 60 gives " 10" and
             // the finished words.
             a.run.prog.opt.race_time = 600;
             a.clock(600, "00", "10", "00");
         },
         " 10" + kMinutesFinished + kAllSaid},
        {"past a 90 s race, names only",
         [](Announcing& a) {
             // The clock has passed a 90 s race, so the race time is said in minutes with its
             // fraction (90 / 60 = 1.5) and the clock texts are not used.
             a.run.prog.opt.race_time = 90;
             a.clock(95.5f, "00", "01", "35");
             a.say(0, 1, 0);
         },
         " 1.5" + kMinutesFinished + "A" + kPause + "B" + kPause + "C" + kPause},
        {"the very start",
         [](Announcing& a) {
             // With every clock field at zero, no number is said and only the elapsed words
             // remain.
             a.clock(0, "00", "00", "00");
             a.say(0, 0, 0);
         },
         kElapsed},
        {"an hour and 30 seconds of an unlimited race",
         [](Announcing& a) {
             a.run.prog.opt.race_time = 604800;
             // The clock texts "01", "00" and "30" are said as " 1" hours and " 30" seconds; the
             // zero minutes are left out and leading zeros are dropped.
             a.clock(3630.25f, "01", "00", "30");
             a.say(0, 0, 0);
         },
         " 1" + kHours + " 30" + kSeconds + kElapsed},
        {"options other than 1 say nothing",
         [](Announcing& a) { a.say(2, 1, -1); },
         " 12" + kMinutes + " 5" + kSeconds + kElapsed + "A" + kPause + "B" + kPause + "C" + kPause},
        {"a name of blanks is said",
         [](Announcing& a) {
             // Entrant 2, whose name is only blanks, is said at place 4 after C, while the
             // entrants with empty names are still skipped.
             a.name(2, "  ", 0, 3);
             a.say(1, 1, 0);
         },
         " 12" + kMinutes + " 5" + kSeconds + kElapsed + " 1" + kPlace + "A" + kPause + " 1" +
             kPlace + "B" + kPause + " 3" + kPlace + "C" + kPause + " 4" + kPlace + "  " + kPause},
        {"nobody named",
         [](Announcing& a) {
             // With every name empty, only the time part is left.
             for (auto& n : a.run.prog.ent.entrant_name) n.clear();
         },
         " 12" + kMinutes + " 5" + kSeconds + kElapsed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Announcing a;
        c.set_up(a);
        build_announcement(a.run.prog);
        EXPECT_EQ(a.run.prog.announce_text, c.expected);
        EXPECT_EQ(a.run.sim.clipboard, c.expected);
    }
}

// Checks that a second call lists the positions current at that call, so its order is not carried
// over from the first call.
TEST(Announcement, EachCallListsThePositionsOfItsOwnMoment) {
    Announcing a;
    a.say(1, 1, 0);
    a.clock(0, "00", "00", "00");
    build_announcement(a.run.prog);

    // C moves ahead of A and B, and the second text lists C first with no trace of the first
    // call's order.
    a.name(0, "C", 6, 0);
    a.name(1, "A", 5, 1);
    a.name(3, "B", 5, 2);
    build_announcement(a.run.prog);
    EXPECT_EQ(a.run.sim.clipboard,
              kElapsed + " 1" + kPlace + "C" + kPause + " 2" + kPlace + "A" + kPause + " 3" + kPlace +
                  "B" + kPause);
    // name_by_position is rebuilt by each call: slot 0 now holds C, and slot 3 is empty because
    // only three entrants have names.
    EXPECT_EQ(a.run.prog.ent.name_by_position[0], "C");
    EXPECT_EQ(a.run.prog.ent.name_by_position[3], "");
}

}  // namespace
}  // namespace kvel
