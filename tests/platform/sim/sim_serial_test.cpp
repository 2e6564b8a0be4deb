// The simulated serial port: arrivals on the virtual clock, read tries,
// line errors, failed opens, a device pulled out and recorded writes.
#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace kvel::sim::testing {
namespace {

using SimSerial = SimTest;

// Reads bytes for as long as input_waiting reports any, expecting each read_byte to return Ok, and
// gives an empty string when nothing waits. input_waiting also clears a pending line error without
// reporting it, so this helper hides line errors.
std::string read_all(SimSerialPort& port) {
    std::string got;
    std::uint8_t byte = 0;
    LineError error = LineError::None;
    while (port.input_waiting()) {
        EXPECT_EQ(port.read_byte(byte, error), SerialStatus::Ok);
        got += static_cast<char>(byte);
    }
    return got;
}

TEST_F(SimSerial, BytesArriveOnlyWhileOpenAndTheOpenPurgesThem) {
    const std::int64_t t0 = sim.now_ms();
    sim.serial_at(t0 + 1, "lost");
    sim.process_messages(WakeUp::right_away());  // the port is closed: gone
    sim.port.arrive("also lost");
    // Both earlier chunks reached a closed port and went to bytes_lost, so device 2 opens with
    // nothing waiting.
    ASSERT_TRUE(sim.port.open(2).ok);
    EXPECT_EQ(sim.port.last_device_digit, 2);
    EXPECT_FALSE(sim.port.input_waiting());

    sim.serial_at(t0 + 5, " 101");
    sim.serial_at(t0 + 5, "\r\n");
    sim.pause_10ms(1);  // hardware keeps receiving while the program pauses
    // " 101" is 4 bytes and "\r\n" is 2, and both are due at t0+5, inside the 10 ms pause, so 6
    // bytes wait afterwards without any read.
    EXPECT_EQ(sim.port.waiting_count(), 6);
    EXPECT_EQ(read_all(sim.port), " 101\r\n");

    sim.port.arrive("left over");
    sim.port.close();
    // Reopening purges the 9 bytes of "left over" that arrived while the port was open.
    ASSERT_TRUE(sim.port.open(2).ok);
    EXPECT_FALSE(sim.port.input_waiting());
    EXPECT_EQ(sim.port.opens, 2);
    EXPECT_EQ(sim.port.closes, 1);
    // 4 for "lost" delivered while closed, 9 for "also lost", and 9 for "left over" purged by the
    // second open.
    EXPECT_EQ(sim.port.bytes_lost, 4u + 9u + 9u);
}

TEST_F(SimSerial, ReadTryWaitsForAByteDueWithinIts100Ms) {
    ASSERT_TRUE(sim.port.open(0).ok);
    const std::int64_t t0 = sim.now_ms();
    sim.serial_at(t0 + 40, "2");
    sim.serial_at(t0 + 200, "0");
    std::uint8_t byte = 0;
    LineError error = LineError::None;

    // The first byte is due 40 ms in, within the 100 ms try, so the read returns at t0+40 and not
    // at once.
    ASSERT_EQ(sim.port.read_byte(byte, error), SerialStatus::Ok);
    EXPECT_EQ(byte, '2');
    EXPECT_EQ(sim.now_ms(), t0 + 40);

    // The next byte is due at t0+200, 160 ms away, so this try spends its full 100 ms and leaves
    // the clock at t0+140.
    EXPECT_EQ(sim.port.read_byte(byte, error), SerialStatus::TimedOut);
    EXPECT_EQ(sim.now_ms(), t0 + 140);
    // From t0+140 the byte is 60 ms away, inside the next try, so it comes at t0+200.
    ASSERT_EQ(sim.port.read_byte(byte, error), SerialStatus::Ok);
    EXPECT_EQ(byte, '0');
    EXPECT_EQ(sim.now_ms(), t0 + 200);
}

TEST_F(SimSerial, LineErrorReachesTheNextReadUnlessAWaitingTestClearsIt) {
    ASSERT_TRUE(sim.port.open(0).ok);
    std::uint8_t byte = 0;
    LineError error = LineError::None;

    sim.port.raise_line_error(LineError::Break);
    EXPECT_FALSE(sim.port.input_waiting());  // clears it unreported
    // With the error cleared and nothing waiting, the read can only time out.
    EXPECT_EQ(sim.port.read_byte(byte, error), SerialStatus::TimedOut);

    sim.port.arrive("2");
    sim.port.raise_line_error(LineError::Other);
    // A byte is already waiting, yet the error raised after it is what this read reports.
    EXPECT_EQ(sim.port.read_byte(byte, error), SerialStatus::LineError);
    EXPECT_EQ(error, LineError::Other);

    // More than the 2048-byte receive queue holds overflows it.
    sim.port.arrive(std::string(2048, 'x'));
    // The overflow is not reported when the bytes arrive; it reaches the next read as a line error
    // of kind QueueOverflow.
    EXPECT_EQ(sim.port.read_byte(byte, error), SerialStatus::LineError);
    EXPECT_EQ(error, LineError::QueueOverflow);
}

TEST_F(SimSerial, PollTryTakesWhatIsThereWithoutMovingTheClock) {
    ASSERT_TRUE(sim.port.open(0).ok);
    const std::int64_t t0 = sim.now_ms();
    sim.serial_at(t0 + 40, "2");
    std::uint8_t byte = 0;
    LineError error = LineError::None;

    // Nothing is due before t0+40, so the poll returns TimedOut at once and the clock stays at t0.
    EXPECT_EQ(sim.port.poll_byte(byte, error), SerialStatus::TimedOut);
    EXPECT_EQ(sim.now_ms(), t0);
    // Four 10 ms pauses bring the clock to t0+40, the moment the byte arrives.
    sim.pause_10ms(4);
    ASSERT_EQ(sim.port.poll_byte(byte, error), SerialStatus::Ok);
    EXPECT_EQ(byte, '2');
    sim.port.raise_line_error(LineError::Break);
    // A raised error reaches a poll in the same way it reaches a read, without any wait.
    EXPECT_EQ(sim.port.poll_byte(byte, error), SerialStatus::LineError);
    EXPECT_EQ(error, LineError::Break);
    // Only the pauses moved the clock: none of the three polls did.
    EXPECT_EQ(sim.now_ms(), t0 + 40);
}

// A device pulled out from under an open port: it counts as input, every
// read and write fails, bytes are lost and opens fail until it is back.
TEST_F(SimSerial, UnpluggedDeviceFailsUntilPluggedIn) {
    ASSERT_TRUE(sim.port.open(1).ok);
    sim.port.unplug();
    std::uint8_t byte = 0;
    LineError error = LineError::None;
    std::size_t written = 0;
    // The pulled device counts as input waiting, so a loop on input_waiting goes on to a read that
    // fails.
    EXPECT_TRUE(sim.port.input_waiting());
    EXPECT_EQ(sim.port.poll_byte(byte, error), SerialStatus::LineError);
    EXPECT_EQ(error, LineError::Other);
    EXPECT_EQ(sim.port.read_byte(byte, error), SerialStatus::LineError);
    EXPECT_EQ(sim.port.write("9\r\n", written, error), SerialStatus::LineError);
    // A failed write reports zero bytes written.
    EXPECT_EQ(written, 0u);
    sim.port.close();

    // Once the port is closed it reports nothing waiting, even though the device is still out.
    EXPECT_FALSE(sim.port.input_waiting());
    EXPECT_FALSE(sim.port.open(1).ok);
    // These three bytes reach a closed port, so they are lost. That makes bytes_lost 3 after the
    // reopen.
    sim.port.arrive("012");
    sim.port.plug_in();
    ASSERT_TRUE(sim.port.open(1).ok);
    EXPECT_FALSE(sim.port.input_waiting());
    EXPECT_EQ(sim.port.bytes_lost, 3u);
}

TEST_F(SimSerial, OpenCanBeMadeToFailOnceAndWritesAreRecorded) {
    // The failure applies to the next open only; the open at 136 succeeds.
    sim.port.fail_next_open("COM1 is held by another program");
    const SerialOpenResult failed = sim.port.open(0);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.reason, "COM1 is held by another program");
    EXPECT_FALSE(sim.port.is_open());
    ASSERT_TRUE(sim.port.open(0).ok);
    EXPECT_FALSE(sim.port.open(0).ok);  // already open

    std::size_t written = 0;
    LineError error = LineError::None;
    EXPECT_EQ(sim.port.write("9\r\n", written, error), SerialStatus::Ok);
    EXPECT_EQ(written, 3u);
    // Two 10 ms pauses put the second write 20 ms after the first, as checked at 147.
    sim.pause_10ms(2);
    sim.port.write("9\r\n", written, error);
    EXPECT_EQ(sim.port.written(), "9\r\n9\r\n");
    ASSERT_EQ(sim.port.writes.size(), 2u);
    EXPECT_EQ(sim.port.writes[1].ms - sim.port.writes[0].ms, 20);
    // Each of the two writes left one record found under "serial".
    EXPECT_EQ(sim.find("serial").size(), 2u);
}

}  // namespace
}  // namespace kvel::sim::testing
