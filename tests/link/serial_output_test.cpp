// Output to the timing receiver on a line that does not take it at once: it
// waits with the link and goes in later passes, which never wait for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/link_rig.h"
#include "link/serial_link.h"
#include "support/scenario.h"

namespace kvel {
namespace {

using test::at_ms;
using test::LinkRig;

// What the line took, as "ms:bytes" counted from `start`.
std::vector<std::string> taken_since(const sim::SimPlatform& sim, std::int64_t start) {
    std::vector<std::string> taken;
    for (const sim::SimSerialPort::Write& w : sim.port.writes) taken.push_back(at_ms(w.ms - start, w.bytes));
    return taken;
}

// A signal's two copies, written as send_signal writes them (the second
// after a 20 ms pause, with a 20 ms gap behind the first), to a line that
// takes `room` bytes and then nothing until `restart_ms`; then the frame step
// of a pass once every millisecond.
TEST(SerialOutputTest, WhatTheLineDoesNotTakeGoesInLaterPassesAndTheSecondCopyKeepsItsGap) {
    struct Case {
        const char* name;
        std::optional<std::size_t> room;  // empty: the line takes everything
        std::int64_t restart_ms;
        std::vector<std::string> taken;
        std::map<std::int64_t, std::optional<std::int64_t>> due;  // the link's next moment at a time
    };
    const Case cases[] = {
        {"line takes everything", std::nullopt, 0, {"0:9\r\n", "20:9\r\n"}, {{50, std::nullopt}}},
        {"stopped for 300 ms", 0, 300, {"300:9\r\n", "320:9\r\n"},
         {{150, 160}, {310, 320}, {400, std::nullopt}}},
        {"one byte taken, then stopped", 1, 300, {"0:9", "300:\r\n", "320:9\r\n"}, {}},
        {"stopped after the first copy", 3, 100, {"0:9\r\n", "100:9\r\n"}, {{50, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        const std::int64_t start = rig.sim.clock();
        rig.sim.port.output_room = c.room;
        rig.sim.at(start + c.restart_ms, [](sim::SimPlatform& s) { s.port.output_room.reset(); });
        std::map<std::int64_t, std::optional<std::int64_t>> due;

        serial_write_line(rig.prog, "9");
        EXPECT_EQ(rig.sim.clock(), start) << "a write never waits";
        rig.sim.pause_10ms(2);
        serial_write_line(rig.prog, "9", 20);
        EXPECT_EQ(rig.sim.clock(), start + 20) << "a write never waits";
        while (rig.sim.clock() < start + 600) {
            rig.sim.process_messages(WakeUp::right_away());
            const std::int64_t before = rig.sim.clock();
            EXPECT_FALSE(read_id_frame(rig.prog));
            ASSERT_EQ(rig.sim.clock(), before) << "a pass never waits for the line";
            if (c.due.count(before - start)) {
                const std::optional<std::int64_t> next = link_next_due_ms(rig.prog);
                due[before - start] = next ? std::optional<std::int64_t>(*next - start) : std::nullopt;
            }
        }

        EXPECT_EQ(taken_since(rig.sim, start), c.taken);
        EXPECT_EQ(due, c.due);
        EXPECT_TRUE(rig.sim.find("message").empty());
        EXPECT_TRUE(rig.prog.p.serial().is_open());
    }
}

// A line whose output stays stopped for seconds (a receiver or adapter that
// holds its input, flow control) is no lost port: it stays open, every frame
// the receiver sends meanwhile is read, and the signals wait, the oldest
// dropped beyond the queue's lines, until the line takes bytes again.
TEST(SerialOutputTest, StoppedLineKeepsItsPortAndItsFramesAndSendsTheNewestSignalsOnceItRuns) {
    LinkRig rig;
    const std::int64_t start = rig.sim.clock();
    rig.sim.port.output_room = 0;
    rig.sim.at(start + 5000, [](sim::SimPlatform& s) { s.port.output_room.reset(); });
    // Six lines, one a second, while the line is stopped; then two more.
    const std::vector<std::string> lines = {"1", "9", "5", "9", "5", "9", "5", "1", "9", "5"};
    for (std::size_t i = 0; i < lines.size(); ++i)
        rig.sim.at(start + 400 * static_cast<std::int64_t>(i), [&rig, &lines, i](sim::SimPlatform&) {
            serial_write_line(rig.prog, lines[i]);
        });
    for (int t = 50; t < 6000; t += 50) rig.sim.serial_at(start + t, "1" + std::to_string(10 + t % 90));

    int frames = 0;
    while (rig.sim.clock() < start + 6000) {
        rig.sim.process_messages(WakeUp::right_away());
        frames += read_id_frame(rig.prog);
    }

    EXPECT_EQ(frames, 119) << "every frame read while the output waited";
    EXPECT_TRUE(rig.sim.find("message").empty());
    EXPECT_EQ(rig.sim.port.opens, 1);
    EXPECT_EQ(rig.sim.port.closes, 0);
    ASSERT_GE(kOutputQueueLines, 2u);
    // The newest lines that fit the queue, in order, once the line runs.
    std::string newest;
    for (std::size_t i = lines.size() - kOutputQueueLines; i < lines.size(); ++i) newest += lines[i] + "\r\n";
    EXPECT_EQ(rig.sim.port.written(), newest);
    EXPECT_EQ(rig.sim.port.writes.front().ms, start + 5000);
}

}  // namespace
}  // namespace kvel
