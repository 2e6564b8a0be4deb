/*
 * Tests TermiosSerialPort against a pseudo-terminal whose slave path is placed at slot kDigit of
 * the device map, with every other slot pointing at a missing path. The test feeds bytes in
 * through pty.send and reads the port's output through pty.receive. FakeLineStatus gives the port
 * line-error counters that the test sets by hand, so each test chooses whether a count rises
 * before or during a read and checks how the port classifies it. The tests for open failures,
 * permissions and the environment device map use plain files and environment variables instead of
 * a pseudo-terminal.
 */
#include "platform/posix/termios_serial_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "support/pseudo_terminal.h"

namespace kvel {
namespace {

using test::PseudoTerminal;
using Clock = std::chrono::steady_clock;

// kDigit is the index into SerialDeviceMap and the argument given to open().
constexpr int kDigit = 2;  // the tests use COM3
constexpr const char* kMissing = "/nonexistent/ttyKVEL";

SerialDeviceMap devices_with_com3(const std::string& path) {
    // Every slot except kDigit is given the missing path, so only the chosen port can open.
    SerialDeviceMap devices;
    devices.fill(kMissing);
    devices[kDigit] = path;
    return devices;
}

// Counters that the test raises by hand.
struct FakeLineStatus final : LineStatusSource {
    LineCounters counters;
    // Returns the same counters on every call, so a raised count stays visible until the test
    // changes it; the port argument is ignored.
    std::optional<LineCounters> read(int) override { return counters; }
};

// Polls until the port sees input (bytes cross a pseudo-terminal
// asynchronously).
bool wait_for_input(TermiosSerialPort& port) {
    // A busy poll with no sleep, limited by a two-second deadline.
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < deadline) {
        if (port.input_waiting()) return true;
    }
    return false;
}

// Reads n bytes, allowing each up to a few tries.
std::string read_bytes(TermiosSerialPort& port, std::size_t n) {
    std::string bytes;
    int timeouts = 0;
    // The 20 timeouts are shared by all the bytes, not given to each one; a line error stops at
    // once, and the short result then fails the comparison.
    while (bytes.size() < n && timeouts < 20) {
        std::uint8_t byte = 0;
        LineError error = LineError::None;
        const SerialStatus status = port.read_byte(byte, error);
        if (status == SerialStatus::LineError) break;
        if (status == SerialStatus::TimedOut) {
            ++timeouts;
            continue;
        }
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

std::string all_byte_values() {
    std::string bytes;
    // All 256 values, NUL, CR, LF and the other control bytes included.
    for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    return bytes;
}

class TermiosSerialPortTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty.ok()) << "no pseudo-terminal available"; }

    SerialOpenResult open_port(TermiosSerialPort& port) { return port.open(kDigit); }

    PseudoTerminal pty;
    // Shared so the test keeps a handle and can change the counters the port reads.
    std::shared_ptr<FakeLineStatus> line = std::make_shared<FakeLineStatus>();
    // Members are built in declaration order, so pty exists and has its slave path before port is
    // constructed from it.
    TermiosSerialPort port{devices_with_com3(pty.slave_path()), line};
};

TEST_F(TermiosSerialPortTest, PassesEveryByteValueBothWaysUnchanged) {
    ASSERT_TRUE(open_port(port).ok);
    const std::string values = all_byte_values();

    pty.send(values);
    EXPECT_EQ(read_bytes(port, values.size()), values);

    std::size_t done = 0;
    // A write may take only part of the text; each call resumes at done, and the number of calls
    // is capped at 20.
    for (int call = 0; call < 20 && done < values.size(); ++call) {
        std::size_t written = 0;
        LineError error = LineError::None;
        ASSERT_NE(port.write(std::string_view(values).substr(done), written, error),
                  SerialStatus::LineError);
        done += written;
    }
    EXPECT_EQ(pty.receive(values.size()), values);
}

TEST_F(TermiosSerialPortTest, ReadTryGivesUpAfterAboutOneHundredMilliseconds) {
    ASSERT_TRUE(open_port(port).ok);
    std::uint8_t byte = 0;
    LineError error = LineError::None;
    const auto start = Clock::now();
    EXPECT_EQ(port.read_byte(byte, error), SerialStatus::TimedOut);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // The window allows for timer slack around the roughly 100 ms wait.
    EXPECT_GE(waited.count(), 90);
    EXPECT_LT(waited.count(), 1000);
    EXPECT_EQ(error, LineError::None);
}

// The try that does not wait: nothing there is TimedOut at once, and it
// reports what a read try would, a byte, a line error flagged since the
// last look, a hang-up.
TEST_F(TermiosSerialPortTest, PollTryDoesNotWaitAndReportsLikeARead) {
    ASSERT_TRUE(open_port(port).ok);
    std::uint8_t byte = 0;
    LineError error = LineError::None;
    const auto start = Clock::now();
    EXPECT_EQ(port.poll_byte(byte, error), SerialStatus::TimedOut);
    // Under 50 ms shows that an empty line gives TimedOut without the read's wait.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 50);

    pty.send("xy");
    ASSERT_TRUE(wait_for_input(port));
    EXPECT_EQ(port.poll_byte(byte, error), SerialStatus::Ok);
    EXPECT_EQ(byte, 'x');
    // Raised after input_waiting has taken its look, so the next try reports it.
    line->counters.brk = 1;  // flagged while the frame is being read
    EXPECT_EQ(port.poll_byte(byte, error), SerialStatus::LineError);
    EXPECT_EQ(error, LineError::Break);

    // Closing both pseudo-terminal ends gives the port a hang-up.
    pty.close_own_slave();
    pty.close_master();
    EXPECT_EQ(port.poll_byte(byte, error), SerialStatus::LineError);
    EXPECT_EQ(error, LineError::Other);
}

TEST_F(TermiosSerialPortTest, SecondOpenIsRefusedUntilTheFirstCloses) {
    ASSERT_TRUE(open_port(port).ok);
    TermiosSerialPort other(devices_with_com3(pty.slave_path()));
    const SerialOpenResult refused = other.open(kDigit);
    EXPECT_FALSE(refused.ok);
    // The refusal names the device path.
    EXPECT_EQ(refused.reason, pty.slave_path() + " is held by another program");
    EXPECT_FALSE(other.is_open());

    // Closing the first port releases the device, so the second open now succeeds.
    port.close();
    EXPECT_TRUE(other.open(kDigit).ok);
}

TEST_F(TermiosSerialPortTest, OtherProgramsCannotOpenTheHeldDevice) {
    // TIOCEXCL does not stop root, so the check would be meaningless run as root.
    if (::geteuid() == 0) GTEST_SKIP() << "root is not stopped by TIOCEXCL";
    ASSERT_TRUE(open_port(port).ok);
    const int fd = ::open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    const int error = errno;
    if (fd >= 0) ::close(fd);
    EXPECT_LT(fd, 0);
    // A device held exclusively refuses a plain open with EBUSY.
    EXPECT_EQ(error, EBUSY);
}

TEST_F(TermiosSerialPortTest, OpenPurgesWhatWaitedAndCountsWhatCameAfter) {
    pty.send("stale bytes");
    // Waiting makes the stale bytes reach the slave before the open, so an empty queue afterwards
    // shows that open discarded them.
    pty.wait_until_slave_sees_input();
    ASSERT_TRUE(open_port(port).ok);
    EXPECT_FALSE(port.input_waiting());
    EXPECT_EQ(port.waiting_count(), 0);

    pty.send("012");
    ASSERT_TRUE(wait_for_input(port));
    EXPECT_EQ(port.waiting_count(), 3);
    EXPECT_EQ(read_bytes(port, 3), "012");
}

TEST_F(TermiosSerialPortTest, HangUpIsAnOtherLineError) {
    ASSERT_TRUE(open_port(port).ok);
    pty.close_own_slave();
    pty.close_master();

    // Input must read as waiting after a hang-up so that a read is attempted and reports it.
    EXPECT_TRUE(port.input_waiting()) << "the read that follows must find the hang-up";
    std::uint8_t byte = 0;
    LineError error = LineError::None;
    EXPECT_EQ(port.read_byte(byte, error), SerialStatus::LineError);
    EXPECT_EQ(error, LineError::Other);
}

TEST_F(TermiosSerialPortTest, LineErrorsDuringAReadAreClassified) {
    struct Case {
        const char* name;
        LineCounters raise;
        SerialStatus status;
        LineError error;
    };
    const Case cases[] = {
        {"receive overflow", {.buf_overrun = 1}, SerialStatus::LineError, LineError::QueueOverflow},
        {"break", {.brk = 2}, SerialStatus::LineError, LineError::Break},
        {"parity alone", {.parity = 1}, SerialStatus::Ok, LineError::None},
        {"framing", {.frame = 1}, SerialStatus::LineError, LineError::Other},
        {"overrun", {.overrun = 1}, SerialStatus::LineError, LineError::Other},
        {"break and parity", {.brk = 1, .parity = 1}, SerialStatus::LineError, LineError::Other},
        {"overflow and framing", {.buf_overrun = 1, .frame = 1}, SerialStatus::LineError,
         LineError::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counters are cleared before each open so that only the raise below counts as new.
        line->counters = {};
        ASSERT_TRUE(open_port(port).ok);
        pty.send("x");
        ASSERT_TRUE(wait_for_input(port));
        // Raised after wait_for_input has polled, so the change falls inside the read that
        // follows.
        line->counters = c.raise;  // flagged while the read is under way

        std::uint8_t byte = 0;
        LineError error = LineError::None;
        EXPECT_EQ(port.read_byte(byte, error), c.status);
        EXPECT_EQ(error, c.error);
        port.close();
    }
}

TEST_F(TermiosSerialPortTest, InputTestClearsAnErrorFlaggedBeforeIt) {
    ASSERT_TRUE(open_port(port).ok);
    // Raised before wait_for_input, whose input check takes the count as already seen, so the read
    // finds nothing new.
    line->counters.frame = 5;  // flagged while nothing was being read
    pty.send("x");
    ASSERT_TRUE(wait_for_input(port));

    std::uint8_t byte = 0;
    LineError error = LineError::None;
    EXPECT_EQ(port.read_byte(byte, error), SerialStatus::Ok);
    EXPECT_EQ(byte, 'x');
    EXPECT_EQ(error, LineError::None);
}

// A write hands over what the line takes at once and never waits: a line
// whose output is stopped takes nothing until it is restarted.
TEST_F(TermiosSerialPortTest, WriteTakesWhatTheLineTakesWithoutWaiting) {
    ASSERT_TRUE(open_port(port).ok);
    // With output stopped the line takes no bytes.
    pty.stop_output();
    std::size_t written = 0;
    LineError error = LineError::None;
    const auto start = Clock::now();
    // TimedOut with written 0 and no error, returned in under 50 ms.
    EXPECT_EQ(port.write("9\r\n", written, error), SerialStatus::TimedOut);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 50);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(error, LineError::None);

    pty.restart_output();
    EXPECT_EQ(port.write("9\r\n", written, error), SerialStatus::Ok);
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(pty.receive(3), "9\r\n");
}

TEST_F(TermiosSerialPortTest, ClosedPortReportsNothingWaitingAndFailsReads) {
    // The port has never been opened.
    EXPECT_FALSE(port.input_waiting());
    EXPECT_EQ(port.waiting_count(), 0);
    std::uint8_t byte = 0;
    LineError error = LineError::None;
    EXPECT_EQ(port.read_byte(byte, error), SerialStatus::LineError);
}

TEST(TermiosSerialPortOpenTest, FailureReasonsNameTheCause) {
    // The process id in the name keeps runs started at the same time from sharing the file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kvel-not-a-port-" + std::to_string(::getpid()));
    // A regular file opens but is not a terminal, which gives the "not a serial port" reason.
    std::ofstream(file) << "x";

    struct Case {
        std::string device;
        std::string reason;
    };
    const Case cases[] = {
        {"/dev/ttyKVEL-missing", "/dev/ttyKVEL-missing does not exist"},
        {file.string(), file.string() + " is not a serial port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        TermiosSerialPort port(devices_with_com3(c.device));
        const SerialOpenResult result = port.open(kDigit);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_FALSE(port.is_open());
    }
    // Removed after the checks, which do not return early.
    std::filesystem::remove(file);
}

TEST(TermiosSerialPortOpenTest, NoPermissionPointsToTheDialoutGroup) {
    if (::geteuid() == 0) GTEST_SKIP() << "root has every permission";
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kvel-no-permission-" + std::to_string(::getpid()));
    std::ofstream(file) << "x";
    ::chmod(file.c_str(), 0);
    TermiosSerialPort port(devices_with_com3(file.string()));
    const SerialOpenResult result = port.open(kDigit);
    // The file is removed before the checks.
    std::filesystem::remove(file);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.reason.find("sudo usermod -aG dialout $USER, then log in again"),
              std::string::npos)
        << result.reason;
}

TEST(SerialDeviceMapTest, EnvironmentPointsEachPortElsewhere) {
    // Five slots, COM1 to COM5, map to /dev/ttyS0 through /dev/ttyS4 by default.
    EXPECT_EQ(default_serial_devices(),
              (SerialDeviceMap{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3", "/dev/ttyS4"}));

    ::setenv("KVEL000_COM1", "/dev/ttyUSB0", 1);
    ::setenv("KVEL000_COM5", "/dev/serial/by-id/usb-receiver", 1);
    ::setenv("KVEL000_COM3", "", 1);  // empty: the default stays
    // Read between the setenv and unsetenv calls, so the variables do not carry over into other
    // tests.
    const SerialDeviceMap devices = serial_devices_from_environment();
    ::unsetenv("KVEL000_COM1");
    ::unsetenv("KVEL000_COM3");
    ::unsetenv("KVEL000_COM5");

    // Only COM1 and COM5 change; COM3, set to an empty value, keeps its default.
    EXPECT_EQ(devices, (SerialDeviceMap{"/dev/ttyUSB0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3",
                                        "/dev/serial/by-id/usb-receiver"}));
}

}  // namespace
}  // namespace kvel
