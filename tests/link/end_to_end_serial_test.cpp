// A whole race over a real serial layer: the program runs on the simulated
// platform's window and clock, but its port is the termios port on a
// pseudo-terminal, and the test plays the timing receiver on the master end.
//
// The two clocks never meet: each frame is started by a scripted action at a
// virtual time, which puts the frame's first byte on the line and returns
// once the port can read it. Every further byte goes on the line only when
// the port has read the one before, as from a slow line. The program reads
// that frame in the same pass, waiting in real read tries for the bytes
// still on their way, so every frame lands in a known pass whatever the real
// timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/termios_serial_port.h"
#include "support/pseudo_terminal.h"
#include "support/scenario.h"

namespace kvel::test {
namespace {

using test::PseudoTerminal;

// The receiver on the master end of the pseudo-terminal, seen by the
// program through the port under test: each byte the port reads lets the
// receiver send the next one of its frame.
class PacedReceiver final : public SerialPort {
public:
    PacedReceiver(PseudoTerminal& pty, SerialPort& port) : pty_(pty), port_(port) {}

    // Puts the frame's first byte on the line; returns once it can be read.
    void send_paced(std::string bytes) {
        pending_ = std::move(bytes);
        send_next();
        pty_.wait_until_slave_sees_input();
    }
    bool all_sent() const { return pending_.empty(); }

    SerialOpenResult open(int device_digit) override { return port_.open(device_digit); }
    bool is_open() const override { return port_.is_open(); }
    bool input_waiting() override { return port_.input_waiting(); }
    int waiting_count() override { return port_.waiting_count(); }
    SerialStatus read_byte(std::uint8_t& byte, LineError& error) override {
        const SerialStatus status = port_.read_byte(byte, error);
        if (status == SerialStatus::Ok) send_next();
        return status;
    }
    SerialStatus write(std::string_view bytes, std::size_t& written, LineError& error) override {
        return port_.write(bytes, written, error);
    }
    void close() override { port_.close(); }

private:
    void send_next() {
        if (pending_.empty()) return;
        pty_.send(pending_.substr(0, 1));
        pending_.erase(0, 1);
    }

    PseudoTerminal& pty_;
    SerialPort& port_;
    std::string pending_;
};

TEST(EndToEndSerial, WholeRaceWithTheTermiosPortOnAPseudoTerminal) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok()) << "no pseudo-terminal available";
    SerialDeviceMap devices;
    devices.fill("/nonexistent/ttyKVEL");
    devices[2] = pty.slave_path();  // COM3
    TermiosSerialPort port(devices);
    PacedReceiver receiver(pty, port);

    Scenario s(EditionId::E131_24c);
    s.sim.serial_override = &receiver;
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
    EXPECT_TRUE(receiver.all_sent());
    EXPECT_FALSE(port.is_open());

    // Start mark and release, time-up mark and release, each line twice.
    const std::string signals = "9\r\n9\r\n5\r\n5\r\n9\r\n9\r\n5\r\n5\r\n";
    EXPECT_EQ(pty.receive(signals.size()), signals);
    EXPECT_EQ(pty.receive(1, 50), "");

    auto last_text = [&s](const std::string& control) { return s.sim.recorded_text("MAINFORM." + control); };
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
