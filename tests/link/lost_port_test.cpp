// A port lost while it was open (a line error, an adapter pulled out): it
// is tried again about once a second from the passes, announced back once
// it has stayed open, and left alone when the operator's own Setup or exit
// takes over or when it was never open.
#include <gtest/gtest.h>

#include <functional>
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
using test::messages_since;
using test::opens_since;

constexpr const char* kLostByRead =
    "Error 53 in serial_read (reading from the timing receiver): COM3 reported a line error or "
    "was disconnected. The port is closed and the race goes on from keys and buttons; the program "
    "opens the port again by itself as soon as it can (an adapter plugged back in) and says so.";
constexpr const char* kBack = "The timing receiver is back: COM3 is open again and its passings are taken.";

// The frame step of a pass once every virtual millisecond, as the loops run
// it, until `ms` after `start`; the frames read, by their millisecond.
std::map<std::int64_t, std::string> run_passes(LinkRig& rig, std::int64_t start, std::int64_t ms) {
    std::map<std::int64_t, std::string> frames;
    while (rig.sim.clock() < start + ms) {
        rig.sim.process_messages(WakeUp::right_away());
        if (read_id_frame(rig.prog)) frames[rig.sim.clock() - start] = rig.prog.link.rx_id_text;
    }
    return frames;
}


TEST(LostPortTest, PulledOutAdapterIsTriedAboutOnceASecondAndAnnouncedBackOnceItStays) {
    LinkRig rig;
    const std::int64_t start = rig.sim.clock();
    rig.sim.at(start + 100, [](sim::SimPlatform& s) { s.port.unplug(); });
    rig.sim.serial_at(start + 2000, "055");  // lost: nothing is plugged in
    rig.sim.at(start + 3500, [](sim::SimPlatform& s) { s.port.plug_in(); });
    rig.sim.serial_at(start + 5500, "012");
    std::map<std::int64_t, std::optional<std::int64_t>> due;
    for (std::int64_t t : {50, 600, 4600, 5600})
        rig.sim.at(start + t, [&due, &rig, t](sim::SimPlatform&) { due[t] = link_next_due_ms(rig.prog); });

    const auto frames = run_passes(rig, start, 6000);

    EXPECT_EQ(opens_since(rig.sim, start), (std::vector<std::string>{"1100:0", "2100:0", "3100:0", "4100:1"}));
    EXPECT_EQ(messages_since(rig.sim, start), (std::vector<std::string>{at_ms(100, kLostByRead), at_ms(5100, kBack)}));
    std::vector<std::string> tones;
    for (const sim::Record& r : rig.sim.find("message")) tones.push_back(r.tone);
    EXPECT_EQ(tones, (std::vector<std::string>{"failure", "notice"})) << "lost: the error icon; back: the information icon";
    EXPECT_EQ(frames, (std::map<std::int64_t, std::string>{{5500, "012"}}));
    EXPECT_EQ(due[50], std::nullopt);
    EXPECT_EQ(due[600], start + 1100) << "the next try";
    EXPECT_EQ(due[4600], start + 5100) << "the message that it is back";
    EXPECT_EQ(due[5600], std::nullopt);
}

// A port that fails again before it was announced back is the same loss:
// no second message, and it is announced only once it stays open. A loss
// after that is a new one.
TEST(LostPortTest, APortThatKeepsFailingIsReportedOnce) {
    LinkRig rig;
    const std::int64_t start = rig.sim.clock();
    auto script = [&](std::int64_t t, void (sim::SimSerialPort::*step)()) {
        rig.sim.at(start + t, [step](sim::SimPlatform& s) { (s.port.*step)(); });
    };
    script(100, &sim::SimSerialPort::unplug);
    script(500, &sim::SimSerialPort::plug_in);  // open again at 1100
    script(1300, &sim::SimSerialPort::unplug);  // lost again at once
    script(1400, &sim::SimSerialPort::plug_in);  // open again at 2300, and it stays
    rig.sim.at(start + 4000, [](sim::SimPlatform& s) { s.port.raise_line_error(LineError::Break); });
    rig.sim.serial_at(start + 3990, "0");  // the break comes while this frame is read

    run_passes(rig, start, 5500);

    EXPECT_EQ(opens_since(rig.sim, start), (std::vector<std::string>{"1100:1", "2300:1", "5000:1"}));
    const auto messages = messages_since(rig.sim, start);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], at_ms(100, kLostByRead));
    EXPECT_EQ(messages[1], at_ms(3300, kBack));
    EXPECT_EQ(messages[2].rfind("4000:Error 27 in serial_read", 0), 0u) << messages[2];
}

// Who else opens or closes the port, and a port that never was open.
TEST(LostPortTest, RetriedOnlyUntilTheOperatorTakesOverAndNeverForAPortThatWasNotOpen) {
    struct Case {
        const char* name;
        float com_port_at_start;  // 0: no port open before the test configures COM3
        std::int64_t unplug_ms, plug_ms;  // -1: never
        std::function<void(LinkRig&)> operator_step;  // at 1500, if any
        std::vector<std::string> opens;
        std::vector<std::string> message_starts;
        bool open_at_end;
    };
    auto setup = [](LinkRig& rig) {
        rig.prog.link.prev_com_port = rig.prog.opt.com_port;
        reopen_serial_port(rig.prog);
    };
    const Case cases[] = {
        {"lost, and Setup while the adapter is still out", 3, 100, -1, setup, {"1100:0", "1500:0"},
         {"100:Error 53 in serial_read", "1500:Error 60 in reopen_serial_port"}, false},
        {"lost, and Setup once the adapter is back", 3, 100, 1200, setup, {"1100:0", "1500:1"},
         {"100:Error 53 in serial_read"}, true},
        {"lost, and the exit's close", 3, 100, 1200,
         [](LinkRig& rig) { close_all_channels(rig.prog); }, {"1100:0"},
         {"100:Error 53 in serial_read"}, false},
        {"lost under a signal sent", 3, -1, 2600,
         [](LinkRig& rig) {
             rig.sim.port.unplug();
             serial_write_line(rig.prog, "9");
         },
         {"2500:0", "3500:1"},
         {"1500:Error 53 in serial_write_line", "4500:The timing receiver is back"}, true},
        {"failed at start-up", 0, 0, 100,
         [](LinkRig& rig) {
             rig.prog.opt.com_port = 3;
             rig.sim.port.fail_next_open("/dev/ttyS2 is held by another program");
             open_serial_port(rig.prog);
         },
         {"1500:0"}, {"1500:Error 60 in open_serial_port"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig(c.com_port_at_start);
        const std::int64_t start = rig.sim.clock();
        if (c.unplug_ms > 0) rig.sim.at(start + c.unplug_ms, [](sim::SimPlatform& s) { s.port.unplug(); });
        if (c.plug_ms > 0) rig.sim.at(start + c.plug_ms, [](sim::SimPlatform& s) { s.port.plug_in(); });
        rig.sim.at(start + 1500, [&rig, &c](sim::SimPlatform&) { c.operator_step(rig); });

        run_passes(rig, start, 8000);

        EXPECT_EQ(opens_since(rig.sim, start), c.opens);
        const auto messages = messages_since(rig.sim, start);
        ASSERT_EQ(messages.size(), c.message_starts.size());
        for (std::size_t i = 0; i < messages.size(); ++i)
            EXPECT_EQ(messages[i].rfind(c.message_starts[i], 0), 0u) << messages[i];
        EXPECT_EQ(rig.prog.p.serial().is_open(), c.open_at_end);
        EXPECT_EQ(link_next_due_ms(rig.prog), std::nullopt);
    }
}

}  // namespace
}  // namespace kvel
