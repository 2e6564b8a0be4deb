// A whole race over a real serial layer: the program runs on the simulated
// platform's window and clock, but its port is the termios port on a
// pseudo-terminal, and the test plays the timing receiver on the master end.
//
// The two clocks never meet: each frame is started by a scripted action at a
// virtual time, which hands the frame to a sender thread (one byte per
// millisecond, about the pace of 9600 bit/s) and returns once the first byte
// is on the line. The program reads that frame in the same pass, waiting in
// real read tries for the bytes still on their way, so every frame lands in
// a known pass whatever the real timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/termios_serial_port.h"
#include "support/pseudo_terminal.h"
#include "support/scenario.h"

namespace kvel::test {
namespace {

using test::PseudoTerminal;

// The receiver on the master end of the pseudo-terminal.
class ScriptedReceiver {
public:
    explicit ScriptedReceiver(PseudoTerminal& pty) : pty_(pty) {}
    ~ScriptedReceiver() { finish(); }
    ScriptedReceiver(const ScriptedReceiver&) = delete;
    ScriptedReceiver& operator=(const ScriptedReceiver&) = delete;

    // Starts sending and returns once the first byte can be read.
    void send_paced(std::string bytes) {
        finish();
        sender_ = std::thread([this, bytes = std::move(bytes)] {
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                pty_.send(std::string_view(bytes).substr(i, 1));
            }
        });
        pty_.wait_until_slave_sees_input();
    }
    void finish() {
        if (sender_.joinable()) sender_.join();
    }

private:
    PseudoTerminal& pty_;
    std::thread sender_;
};

TEST(EndToEndSerial, WholeRaceWithTheTermiosPortOnAPseudoTerminal) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok()) << "no pseudo-terminal available";
    SerialDeviceMap devices;
    devices.fill("/nonexistent/ttyKVEL");
    devices[2] = pty.slave_path();  // COM3
    TermiosSerialPort port(devices);
    ScriptedReceiver receiver(pty);

    Scenario s(EditionId::E131_24c);
    s.sim.serial_override = &port;
    SettingsBuilder settings;
    for (int k = 0; k < 24; ++k) settings.entrant(k, "Car" + std::to_string(k + 1), 101 + k);
    settings.race_time(20).low_limit(5).sound_mci(1).com_port(3);
    s.write_settings(settings.text());

    const std::int64_t origin = s.ms(1.0);  // "s" in READY: the start
    s.sim.key_at(origin, "s");
    // A pass reads the clock, then its input 1 ms later.
    auto frame_at_clock = [&](double clock, std::string bytes) {
        s.sim.at(origin + std::llround(clock * 1000) + 1,
                 [&receiver, bytes = std::move(bytes)](sim::SimPlatform&) { receiver.send_paced(bytes); });
    };
    frame_at_clock(6.0, "101");
    frame_at_clock(7.0, " 102");
    frame_at_clock(12.5, "101");
    frame_at_clock(14.0, "202");  // receiver check
    // 20.00: time-up, the race is closing; its release at 23.01.
    frame_at_clock(21.0, "102");  // entrant 1 finishes
    frame_at_clock(25.0, "201");  // End
    s.sim.close_main_at(origin + 27'000);

    EXPECT_EQ(s.run(), 0);
    receiver.finish();
    EXPECT_FALSE(port.is_open());

    // Start mark and release, time-up mark and release, each line twice.
    const std::string signals = "9\r\n9\r\n5\r\n5\r\n9\r\n9\r\n5\r\n5\r\n";
    EXPECT_EQ(pty.receive(signals.size()), signals);
    EXPECT_EQ(pty.receive(1, 50), "");

    auto last_text = [&s](const std::string& control) {
        const auto texts = s.sim.find("text", "MAINFORM." + control);
        return texts.empty() ? std::string() : texts.back().value;
    };
    // Each lap carries the clock of the pass that read its frame, however
    // long the frame's bytes took on the real line.
    EXPECT_EQ(last_text("EDIT1"), "02: 06.50\r\n01: 06.00\r\n");
    EXPECT_EQ(last_text("EDIT2"), "Goal\r\n02: 14.00\r\n01: 07.00\r\n");
    for (int e = 2; e < 24; ++e) EXPECT_EQ(last_text("EDIT" + std::to_string(e + 1)), "") << e;

    EXPECT_EQ(std::count(s.sim.mci.begin(), s.sim.mci.end(), "play kvels02.wav"), 1);
    EXPECT_EQ(last_text("BUTTON27"), "Start(S+)");  // ended by the receiver's 201
    EXPECT_TRUE(s.sim.find("message").empty());
    EXPECT_TRUE(s.sim.find("error").empty());
}

}  // namespace
}  // namespace kvel::test
