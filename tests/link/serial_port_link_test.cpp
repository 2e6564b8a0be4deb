/*
 * Tests of the serial link to the timing receiver on the simulated platform: mapping a port number
 * to a device, opening and reopening the port, discarding and reading input, writing lines, and
 * line errors during a read. Each test builds a LinkRig, whose constructor configures and opens a
 * port, then calls the link functions directly and checks the recorded serial calls, the port's
 * counters and the messages shown. In the cases here, a failed open or a line error shows one
 * error message and leaves the port closed, and later reads return nothing while writes are
 * dropped.
 */
#include <gtest/gtest.h>

#include "link/link_rig.h"
#include "link/serial_link.h"

namespace kvel {
namespace {

using test::LinkRig;

// Gathers the text of every recorded message and checks each one's target and its error tone; a
// test that expects no messages still runs these checks, on none.
std::vector<std::string> message_texts(const sim::SimPlatform& sim) {
    std::vector<std::string> texts;
    for (const sim::Record& r : sim.find("message")) {
        EXPECT_EQ(r.target, "Korvik Vimo");
        EXPECT_EQ(r.tone, "failure") << "the error icon: " << r.value;
        texts.push_back(r.value);
    }
    return texts;
}

// compare clamps the length to what text has, so a text shorter than the prefix simply does not
// match.
bool starts_with(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Only the last digit of the port number matters, so 11 gives com0: like port 1, and 15 gives
// com4: like port 5; the 7 and 2.5 cases name devices the platform does not have.
TEST(ComDeviceNameTest, LastCharacterOfThePortNumberMinusOne) {
    const struct {
        float com_port;
        const char* device;
    } cases[] = {
        {1, "com0:"}, {3, "com2:"}, {5, "com4:"},    // the five regular ports
        {11, "com0:"}, {15, "com4:"},                // only the last digit counts
        {7, "com6:"}, {2.5f, "com5:"},               // names no device the platform has
    };
    for (const auto& c : cases) EXPECT_EQ(com_device_name(c.com_port), c.device) << c.com_port;
}

// A port number below one means no port at all: the open is never tried, so the open count stays
// zero.
TEST(SerialOpenTest, NoPortBelowOne) {
    for (float com_port : {0.0f, 0.5f, -3.0f}) {
        LinkRig rig(com_port);
        EXPECT_EQ(rig.sim.port.opens, 0) << com_port;
        EXPECT_FALSE(rig.prog.p.serial().is_open());
    }
}

// Port 11 opens device digit 0, the same device as COM1, and a good open shows no message.
TEST(SerialOpenTest, OpensTheDeviceThePortNumberNames) {
    const struct {
        float com_port;
        int digit;
    } cases[] = {{1, 0}, {3, 2}, {5, 4}, {11, 0}};
    for (const auto& c : cases) {
        LinkRig rig(c.com_port);
        EXPECT_TRUE(rig.prog.p.serial().is_open()) << c.com_port;
        EXPECT_EQ(rig.sim.port.last_device_digit, c.digit) << c.com_port;
        EXPECT_TRUE(message_texts(rig.sim).empty());
    }
}

// Starts with no port, then configures COM3 and makes only the next open fail, so open_serial_port
// reports error 60 with the platform's reason.
TEST(SerialOpenTest, PortThatCannotBeOpenedShowsError60AndTheRaceGoesOnWithoutIt) {
    LinkRig rig(0);
    rig.prog.opt.com_port = 3;
    rig.sim.port.fail_next_open("/dev/ttyS2 is held by another program");
    open_serial_port(rig.prog);

    EXPECT_EQ(message_texts(rig.sim),
              std::vector<std::string>{
                  "Error 60 in open_serial_port: could not open COM3: /dev/ttyS2 is held by "
                  "another program. The race runs without the timing receiver; fix the link, "
                  "then open Setup and press OK to try again."});
    EXPECT_FALSE(rig.prog.p.serial().is_open());
    EXPECT_TRUE(rig.sim.find("error").empty()) << "the program must not end";

    // Callers that only test com_port >= 1 stay safe.
    EXPECT_FALSE(serial_input_waiting(rig.prog));
    EXPECT_EQ(serial_waiting_count(rig.prog), 0);
    EXPECT_FALSE(read_id_frame(rig.prog));
    serial_write_line(rig.prog, "9");
    EXPECT_EQ(rig.sim.port.written(), "");

    // Setup, after the operator fixed the link.
    rig.prog.link.prev_com_port = 3;
    // reopen_serial_port closes what prev_com_port names (nothing open here) and opens COM3; the
    // scripted failure is used up, so this open succeeds on digit 2.
    reopen_serial_port(rig.prog);
    EXPECT_TRUE(rig.prog.p.serial().is_open());
    EXPECT_EQ(rig.sim.port.last_device_digit, 2);
}

// Numbers above five or not whole are refused before any open: the open count stays zero, and
// error 60 quotes the number as the setting has it, such as 2.5.
TEST(SerialOpenTest, NumberThatNamesNoPortIsTreatedAsAPortThatCannotBeOpened) {
    const struct {
        float com_port;
        const char* number;
    } cases[] = {{6, "6"}, {10, "10"}, {2.5f, "2.5"}};
    for (const auto& c : cases) {
        LinkRig rig(c.com_port);
        EXPECT_EQ(rig.sim.port.opens, 0) << c.number;
        EXPECT_FALSE(rig.prog.p.serial().is_open());
        const auto texts = message_texts(rig.sim);
        ASSERT_EQ(texts.size(), 1u) << c.number;
        EXPECT_TRUE(starts_with(texts[0], "Error 60 in open_serial_port: port " +
                                              std::string(c.number) +
                                              " is not one of COM1 to COM5."))
            << texts[0];
    }
}

// A close is recorded only when the earlier setting named a port and an open only when the new one
// does; an unchanged port is still closed and opened again, as Cancel in Setup does.
TEST(SerialReopenTest, ClosesWhatWasConfiguredAndOpensWhatIsConfiguredNow) {
    const struct {
        const char* name;
        float before, after;
        const char* serial_calls;
        int digit;  // -1: no port open afterwards
    } cases[] = {
        {"none to COM3", 0, 3, "open", 2},
        {"COM3 to none", 3, 0, "close", -1},
        {"unchanged or Cancel", 3, 3, "close open", 2},
        {"COM2 to COM5", 2, 5, "close open", 4},
        {"none to none", 0, 0, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig(c.before);
        // The two bytes wait in the port before the reopen; once it has reopened, nothing is
        // waiting.
        rig.sim.port.arrive("01");  // queued; lost by the close
        const std::size_t mark = rig.sim.records.size();

        rig.prog.link.prev_com_port = c.before;
        rig.prog.opt.com_port = c.after;
        reopen_serial_port(rig.prog);

        EXPECT_EQ(rig.serial_records_since(mark), c.serial_calls);
        EXPECT_EQ(rig.prog.p.serial().is_open(), c.digit >= 0);
        if (c.digit >= 0) {
            EXPECT_EQ(rig.sim.port.last_device_digit, c.digit);
            EXPECT_FALSE(serial_input_waiting(rig.prog));
        }
    }
}

// A line error during a read closes the port, so the reopen opens it without closing it a second
// time.
TEST(SerialReopenTest, ReopensAPortThatALineErrorClosed) {
    LinkRig rig;
    rig.sim.port.arrive("0");
    rig.sim.port.raise_line_error(LineError::Other);
    // The waiting byte is not returned: the error wins over the data.
    EXPECT_EQ(serial_read(rig.prog, 1), "");
    ASSERT_FALSE(rig.prog.p.serial().is_open());

    rig.prog.link.prev_com_port = 3;
    reopen_serial_port(rig.prog);
    EXPECT_TRUE(rig.prog.p.serial().is_open());
    EXPECT_EQ(rig.sim.port.closes, 1) << "the closed port is not closed again";
}

// Four bytes wait and three more arrive 2 ms later, during the discard; only the four are dropped.
TEST(SerialDiscardTest, DropsWhatWaitedAndKeepsWhatArrivesMeanwhile) {
    LinkRig rig;
    rig.sim.port.arrive("0120");
    rig.sim.serial_at(rig.sim.clock() + 2, "007");  // arrives during the discard
    EXPECT_EQ(serial_waiting_count(rig.prog), 4);

    discard_waiting_input(rig.prog);

    EXPECT_EQ(serial_waiting_count(rig.prog), 3);
    EXPECT_EQ(serial_read(rig.prog, 3), "007");
}

// A zero-byte read returns empty without moving the virtual clock.
TEST(SerialReadTest, ZeroBytesComeAtOnce) {
    LinkRig rig;
    const auto before = rig.sim.clock();
    EXPECT_EQ(serial_read(rig.prog, 0), "");
    EXPECT_EQ(rig.sim.clock(), before);
}

// Each line is its bytes then CR LF, and an embedded NUL passes through, so the two lines make six
// bytes.
TEST(SerialWriteTest, TextThenCrLf) {
    LinkRig rig;
    serial_write_line(rig.prog, "9");
    serial_write_line(rig.prog, std::string("\0", 1));
    EXPECT_EQ(rig.sim.port.written(), std::string("9\r\n\0\r\n", 6));
}

TEST(SerialLineErrorTest, ReadErrorIsShownThePortClosedAndTheRaceGoesOn) {
    const struct {
        LineError error;
        const char* prefix;
    } cases[] = {
        {LineError::QueueOverflow, "Error 61 in serial_read (reading from the timing receiver): "},
        {LineError::Break, "Error 27 in serial_read (reading from the timing receiver): "},
        {LineError::Other, "Error 53 in serial_read (reading from the timing receiver): "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        LinkRig rig;
        // Earlier values, so the test can see that the failed read leaves both alone.
        rig.prog.link.rx_id_text = "007";
        rig.prog.command_code = "c";
        rig.sim.port.arrive("01");
        // Two bytes of a three-byte frame: the read returns false and keeps waiting for the rest.
        EXPECT_FALSE(read_id_frame(rig.prog));  // a frame begun
        // The error comes 50 ms into the frame, while its last byte is awaited.
        rig.sim.pause_10ms(5);
        rig.sim.port.raise_line_error(c.error);

        EXPECT_FALSE(read_id_frame(rig.prog));

        const auto texts = message_texts(rig.sim);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(starts_with(texts[0], c.prefix)) << texts[0];
        EXPECT_NE(texts[0].find("COM3"), std::string::npos) << texts[0];
        EXPECT_FALSE(rig.prog.p.serial().is_open());
        EXPECT_FALSE(rig.sim.port.is_open());
        EXPECT_EQ(rig.prog.link.rx_id_text, "007") << "the partial frame is dropped";
        EXPECT_EQ(rig.prog.command_code, "c");
        EXPECT_TRUE(rig.sim.find("error").empty()) << "the program must not end";

        // The race goes on without the port.
        rig.sim.serial_at(rig.sim.clock() + 1, "012");
        // The port stays closed, so a frame that arrives later is never read.
        EXPECT_FALSE(read_id_frame(rig.prog));
        serial_write_line(rig.prog, "5");
        EXPECT_EQ(rig.sim.port.written(), "");
    }
}

// The waiting test lets go of a line error flagged while no frame was being
// read; the next frame is read as usual.
TEST(SerialLineErrorTest, ErrorBetweenFramesIsLetGo) {
    LinkRig rig;
    rig.sim.port.raise_line_error(LineError::Other);
    // The error is flagged while nothing is waiting, so the read returns false without a message
    // and the port stays open.
    EXPECT_FALSE(read_id_frame(rig.prog));
    rig.sim.port.raise_line_error(LineError::Break);
    rig.sim.port.arrive("012");
    ASSERT_TRUE(read_id_frame(rig.prog));
    EXPECT_EQ(rig.prog.link.rx_id_text, "012");
    EXPECT_TRUE(rig.sim.find("message").empty());
    EXPECT_TRUE(rig.prog.p.serial().is_open());
}

}  // namespace
}  // namespace kvel
