// Whole races over a real serial layer: the program runs on the simulated
// platform's window and clock, but its port is the termios port on a
// pseudo-terminal, and the test plays the timing receiver on the master end.
//
// The two clocks never meet: each piece of a frame is put on the line by a
// scripted action at a virtual time, which returns once the port can read
// its first byte. Every further byte of the piece goes on the line only when
// the port has read the one before, as from a slow line, and is readable
// before the port looks again; so the program takes each piece in the pass
// that sees it, whatever the real timing, and a frame sent in two pieces
// holds the pass that took its first byte until its last one comes, and
// counts at that pass's clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/link_race.h"
#include "platform/posix/termios_serial_port.h"
#include "support/pseudo_terminal.h"
#include "support/temp_folder.h"

namespace kvel::test {
namespace {

using test::PseudoTerminal;

// The receiver on the master end of a pseudo-terminal, seen by the program
// through the port under test: each byte the port reads lets the receiver
// send the next one of its frame. Every open of the port is noted with the
// virtual time it happened at.
class PacedReceiver final : public SerialPort {
public:
    PacedReceiver(PseudoTerminal& pty, SerialPort& port, const sim::SimPlatform& sim)
        : pty_(&pty), port_(port), sim_(sim) {}

    // The receiver is now on another line (an adapter plugged in again).
    void use(PseudoTerminal& pty) { pty_ = &pty; }
    // Puts the frame's first byte on the line; returns once it can be read.
    void send_paced(std::string bytes) {
        pending_ = std::move(bytes);
        send_next();
    }
    bool all_sent() const { return pending_.empty(); }

    struct Open {
        std::int64_t ms;
        bool ok;
    };
    std::vector<Open> opens;

    SerialOpenResult open(int device_digit) override {
        SerialOpenResult result = port_.open(device_digit);
        opens.push_back(Open{sim_.clock(), result.ok});
        return result;
    }
    bool is_open() const override { return port_.is_open(); }
    bool input_waiting() override { return port_.input_waiting(); }
    int waiting_count() override { return port_.waiting_count(); }
    SerialStatus read_byte(std::uint8_t& byte, LineError& error) override {
        return paced(port_.read_byte(byte, error));
    }
    SerialStatus poll_byte(std::uint8_t& byte, LineError& error) override {
        return paced(port_.poll_byte(byte, error));
    }
    SerialStatus write(std::string_view bytes, std::size_t& written, LineError& error) override {
        return port_.write(bytes, written, error);
    }
    void close() override { port_.close(); }

private:
    SerialStatus paced(SerialStatus status) {
        if (status == SerialStatus::Ok) send_next();
        return status;
    }
    void send_next() {
        if (pending_.empty()) return;
        pty_->send(pending_.substr(0, 1));
        pending_.erase(0, 1);
        pty_->wait_until_slave_sees_input();
    }

    PseudoTerminal* pty_;
    SerialPort& port_;
    const sim::SimPlatform& sim_;
    std::string pending_;
};

// The five devices with COM3 on the pseudo-terminal's slave side and the
// others nowhere.
SerialDeviceMap com3_on(const PseudoTerminal& pty) {
    SerialDeviceMap devices;
    devices.fill("/nonexistent/ttyKVEL");
    devices[2] = pty.slave_path();
    return devices;
}

TEST(EndToEndSerial, WholeRaceWithTheTermiosPortOnAPseudoTerminal) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok()) << "no pseudo-terminal available";
    TermiosSerialPort port(com3_on(pty));
    // "s" in READY 1 s after the program began: the start.
    LinkRace r(receiver_settings().race_time(20).low_limit(5).sound_mci(1).com_port(3));
    Scenario& s = r.s;
    PacedReceiver receiver(pty, port, s.sim);
    s.sim.serial_override = &receiver;
    auto frame_at_clock = [&](double clock, std::string bytes) {
        s.sim.at(r.at_clock(clock),
                 [&receiver, bytes = std::move(bytes)](sim::SimPlatform&) { receiver.send_paced(bytes); });
    };
    frame_at_clock(6.0, "101");
    frame_at_clock(7.0, " 102");
    frame_at_clock(8.0, "1");  // a frame in two pieces
    frame_at_clock(8.05, "03");
    frame_at_clock(9.0, "7");  // a stray byte: dropped, and no lap waits for it
    s.sim.key_at(r.origin + 9'201, "3");
    frame_at_clock(10.0, "105");
    frame_at_clock(12.5, "101");
    frame_at_clock(14.0, "202");  // receiver check
    // 20.00: time-up, the race is closing; its release at 23.01.
    frame_at_clock(21.0, "102");  // entrant 1 finishes
    frame_at_clock(25.0, "201");  // End
    // The receiver reads its line while the port is open: the close at the
    // end throws away what the line has not passed on yet.
    std::string signals_received;
    s.sim.at(r.at_clock(26.0), [&](sim::SimPlatform&) { signals_received = pty.receive(24, 200); });

    EXPECT_EQ(r.run_until_clock(27.0), 0);
    EXPECT_TRUE(receiver.all_sent());
    EXPECT_FALSE(port.is_open());

    // Start mark and release, time-up mark and release, each line twice.
    EXPECT_EQ(signals_received, "9\r\n9\r\n5\r\n5\r\n9\r\n9\r\n5\r\n5\r\n");
    EXPECT_EQ(pty.receive(1, 50), "");

    // Each lap carries the clock of the pass that took its frame's first
    // byte, however long the bytes took on the real line; the stray byte
    // did not hold entrant 3's keyed lap.
    EXPECT_EQ(r.last_text("EDIT1"), "02: 06.50\r\n01: 06.00\r\n");
    EXPECT_EQ(r.last_text("EDIT2"), "Goal\r\n02: 14.00\r\n01: 07.00\r\n");
    EXPECT_EQ(r.last_text("EDIT3"), "01: 08.00\r\n");
    EXPECT_EQ(r.last_text("EDIT4"), "01: 09.20\r\n");
    EXPECT_EQ(r.last_text("EDIT5"), "01: 10.00\r\n");
    for (int e = 5; e < 24; ++e) EXPECT_EQ(r.last_text("EDIT" + std::to_string(e + 1)), "") << e;
    EXPECT_LE(r.longest_clock_gap(r.origin + 7'500, r.origin + 11'000), 10)
        << "the clock moved on every hundredth: no pass waited for the line";

    EXPECT_EQ(std::count(s.sim.mci.begin(), s.sim.mci.end(), "play kvels02.wav"), 1);
    EXPECT_EQ(r.last_text("BUTTON27"), "Start(S+)");  // ended by the receiver's 201
    EXPECT_TRUE(s.sim.find("message").empty());
    EXPECT_TRUE(s.sim.find("error").empty());
}

// A receiver whose line stops taking bytes (the pseudo-terminal's output
// stopped, as flow control does) from before the start, while it goes on
// sending passings: the port stays open and nothing is said about it, every
// passing is read, the clock never waits, and the signals the line could
// not take reach the receiver in order once it runs.
TEST(EndToEndSerial, StoppedLineOnAPseudoTerminalHoldsNoPassAndLosesNoPassing) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok()) << "no pseudo-terminal available";
    TermiosSerialPort port(com3_on(pty));
    LinkRace r(receiver_settings().low_limit(0).com_port(3));
    Scenario& s = r.s;
    s.sim.serial_override = &port;
    s.sim.at(r.at_clock(-0.5), [&pty](sim::SimPlatform&) { pty.stop_output(); });
    for (int k = 0; k < 40; ++k) {  // 20 passings a second
        s.sim.at(r.at_clock(1.5 + 0.05 * k), [&pty](sim::SimPlatform&) {
            pty.send("105");
            pty.wait_until_slave_sees_input();
        });
    }
    r.key_at_clock(10.0, "s");  // Stop
    s.sim.at(r.at_clock(10.1), [&pty](sim::SimPlatform&) {
        pty.send("105");
        pty.wait_until_slave_sees_input();
    });
    r.key_at_clock(10.2, "3");
    s.sim.at(r.at_clock(11.5), [&pty](sim::SimPlatform&) { pty.restart_output(); });
    std::string signals_received;
    s.sim.at(r.at_clock(14.5), [&](sim::SimPlatform&) { signals_received = pty.receive(24, 200); });

    EXPECT_EQ(r.run_until_clock(15.0), 0);

    EXPECT_EQ(r.last_text("EDIT5").substr(0, 28), "Goal\r\n41: 06.65\r\n40: 00.05\r\n");
    EXPECT_EQ(r.last_text("EDIT4"), "Goal\r\n01: 10.20\r\n");
    EXPECT_LE(r.longest_clock_gap(r.at_clock(1.0), r.at_clock(14.5)), 30)
        << "only the signals' pauses hold a pass";
    EXPECT_TRUE(s.sim.find("message").empty());
    // The start's mark and release, then the Stop's mark and release.
    EXPECT_EQ(signals_received, "9\r\n9\r\n5\r\n5\r\n9\r\n9\r\n5\r\n5\r\n");
    EXPECT_TRUE(s.sim.find("error").empty());
}

// The receiver's adapter pulled out mid-race and plugged in again: COM1 is
// a link named by KVEL000_COM1, as a /dev/serial/by-id/ name is. Pulling
// out hangs the line up and takes the link away; plugging in brings a new
// line under the same name. The program says the receiver is lost, keeps
// timing from the keys, tries the name about once a second without holding
// a pass, and says when the receiver is back; then frames and signals go
// over the new line.
TEST(EndToEndSerial, ReceiverPulledOutMidRaceIsOpenedAgainWhenPluggedBackIn) {
    auto unplugged = std::make_unique<PseudoTerminal>();
    auto replugged = std::make_unique<PseudoTerminal>();
    ASSERT_TRUE(unplugged->ok() && replugged->ok()) << "no pseudo-terminal available";
    const TempFolder folder;
    const std::filesystem::path link = folder.path() / "usb-receiver-port0";
    std::filesystem::create_symlink(unplugged->slave_path(), link);
    ::setenv("KVEL000_COM1", link.c_str(), 1);
    TermiosSerialPort port;  // its devices from the environment
    ::unsetenv("KVEL000_COM1");

    LinkRace r(receiver_settings().com_port(1));
    Scenario& s = r.s;
    PacedReceiver receiver(*unplugged, port, s.sim);
    s.sim.serial_override = &receiver;
    auto frame_at_clock = [&](double clock, std::string bytes) {
        s.sim.at(r.at_clock(clock), [&receiver, bytes = std::move(bytes)](sim::SimPlatform&) {
            receiver.send_paced(bytes);
        });
    };
    frame_at_clock(5.0, "101");
    std::string before_unplugging;
    s.sim.at(r.at_clock(8.0), [&](sim::SimPlatform&) {
        before_unplugging = unplugged->receive(12, 200);
        std::filesystem::remove(link);
        unplugged->close_master();
    });
    s.sim.key_at(r.at_clock(9.0), "1");
    s.sim.at(r.at_clock(11.5), [&](sim::SimPlatform&) {
        std::filesystem::create_symlink(replugged->slave_path(), link);
        receiver.use(*replugged);
    });
    frame_at_clock(14.0, "103");
    s.sim.key_at(r.at_clock(15.0), "s");  // Stop: its mark and, 3 s later, its release
    std::string after_plugging_in;
    s.sim.at(r.at_clock(19.5), [&](sim::SimPlatform&) { after_plugging_in = replugged->receive(12, 200); });

    EXPECT_EQ(r.run_until_clock(20.0), 0);

    // The start's mark and release went out on the first line, the Stop's
    // on the second.
    EXPECT_EQ(before_unplugging, "9\r\n9\r\n5\r\n5\r\n");
    EXPECT_EQ(after_plugging_in, "9\r\n9\r\n5\r\n5\r\n");

    const auto messages = s.sim.find("message");
    ASSERT_NO_FATAL_FAILURE(expect_lost_then_back(
        messages, "Error 53 in serial_read (reading from the timing receiver): "
                  "COM1 reported a line error or was disconnected.", "COM1"));
    EXPECT_LT(messages[0].ms, r.at_clock(8.0) + 5);

    // The start-up's open, the tries while the name led nowhere, about a
    // second apart, and the open once it led to the new line.
    ASSERT_GE(receiver.opens.size(), 3u);
    EXPECT_TRUE(receiver.opens.front().ok);
    EXPECT_TRUE(receiver.opens.back().ok);
    EXPECT_GE(receiver.opens.back().ms, r.at_clock(11.5));
    EXPECT_LT(receiver.opens.back().ms, r.at_clock(12.6));
    for (std::size_t i = 1; i + 1 < receiver.opens.size(); ++i) EXPECT_FALSE(receiver.opens[i].ok) << i;
    for (std::size_t i = 2; i < receiver.opens.size(); ++i) {
        const std::int64_t gap = receiver.opens[i].ms - receiver.opens[i - 1].ms;
        EXPECT_GE(gap, 1000) << i;
        EXPECT_LT(gap, 1020) << i;
    }
    EXPECT_EQ(receiver.opens.size(), 5u);  // at about 9, 10, 11 and 12 s
    EXPECT_GE(messages[1].ms, receiver.opens.back().ms + 1000);
    EXPECT_LT(messages[1].ms, receiver.opens.back().ms + 1020);

    EXPECT_EQ(r.last_text("EDIT1"), "01: 05.00\r\n");
    EXPECT_EQ(r.last_text("EDIT2"), "01: 09.00\r\n");  // keyed while the receiver was lost
    EXPECT_EQ(r.last_text("EDIT3"), "01: 14.00\r\n");  // over the new line
    EXPECT_LE(r.longest_clock_gap(r.at_clock(7.5), r.at_clock(14.5)), 10)
        << "the clock moved on every hundredth: no pass waited for the line or an open";
    EXPECT_TRUE(s.sim.find("error").empty());
}

}  // namespace
}  // namespace kvel::test
