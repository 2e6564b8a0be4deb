// The desktop platform's message processing sleeps until what it was told
// of can happen. These waits must end at once, or on their own: a wait that
// misses its input would freeze the program. A watchdog timer ends a wait
// that hangs, so that the test fails instead of hanging with it.
#include <QTimer>
#include <chrono>
#include <vector>

#include "platform/posix/termios_serial_port.h"
#include "qt_fixture.h"
#include "support/pseudo_terminal.h"

namespace kvel::qt_test {
namespace {

using namespace std::chrono_literals;

class WakeTest : public QtPlatformTest {
protected:
    // True when the processing point returned by itself.
    bool returns(const WakeUp& wake) {
        bool watchdog = false;
        QTimer dog;
        dog.setSingleShot(true);
        QObject::connect(&dog, &QTimer::timeout, [&] { watchdog = true; });
        dog.start(10s);
        platform_->process_messages(wake);
        return !watchdog;
    }
    std::int64_t now() { return platform_->now_ms(); }
};

// Collects Qt's log messages while it lives and puts the handler before it
// back when it goes, also when a failed assertion ends the test early.
class QtMessageCollector {
public:
    QtMessageCollector() {
        collector_ = this;
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { collector_->messages.push_back(text); });
    }
    ~QtMessageCollector() {
        qInstallMessageHandler(previous_);
        collector_ = nullptr;
    }
    QtMessageCollector(const QtMessageCollector&) = delete;
    QtMessageCollector& operator=(const QtMessageCollector&) = delete;

    std::vector<QString> messages;

private:
    static inline QtMessageCollector* collector_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

TEST_F(WakeTest, InputTheLoopReadsEndsTheWaitWhenItIsAlreadyThere) {
    show_main();
    procedures_.with_procedure = {"BUTTON1"};
    ASSERT_TRUE(returns(WakeUp::right_away()));

    type_key(Qt::Key_5, Qt::NoModifier, "5");
    type_key(Qt::Key_6, Qt::NoModifier, "6");
    EXPECT_TRUE(returns({.at_ms = std::nullopt, .keys = true}));
    EXPECT_EQ(platform_->take_key(), "5");
    EXPECT_TRUE(returns({.at_ms = std::nullopt, .keys = true})) << "the second key, still in the buffer";
    EXPECT_EQ(platform_->take_key(), "6");

    click(widget(FormId::MainForm, "BUTTON1"));
    click(widget(FormId::MainForm, "BUTTON1"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(returns({.at_ms = std::nullopt, .button_events = true})) << i;
        ASSERT_TRUE(platform_->event_pending());
        platform_->do_events();
    }
    EXPECT_TRUE(returns({.at_ms = now() - 1})) << "a moment gone";
    EXPECT_TRUE(returns({.at_ms = now() + 2})) << "a moment to come";
}

// After a beep the wait ends when the sound device takes the next one, so
// that a loop beeping until a moment sounds a train of beeps.
TEST_F(WakeTest, ABeepAskedForEndsTheNextWaitWhenTheNextBeepIsTaken) {
    show_main();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(returns(WakeUp::right_away()));  // the window settled
    platform_->beep();
    EXPECT_TRUE(returns({}));
}

// Bytes on the serial line end the wait of a loop that reads them, also
// after the port was closed and opened again meanwhile; a closed port is
// not watched.
TEST_F(WakeTest, BytesOnTheOpenPortEndTheWaitOfALoopThatReadsThem) {
    test::PseudoTerminal line;
    ASSERT_TRUE(line.ok());
    SerialDeviceMap devices = default_serial_devices();
    devices[0] = line.slave_path();
    platform_ = std::make_unique<QtPlatform>(dir_, std::make_unique<TermiosSerialPort>(devices),
                                             std::make_unique<SoundPlayer>(dir_, "null"));
    QtMessageCollector warnings;
    SerialPort& port = platform_->serial();
    auto read_all = [&port] {
        std::string bytes;
        std::uint8_t byte = 0;
        LineError error = LineError::None;
        while (port.poll_byte(byte, error) == SerialStatus::Ok) bytes.push_back(static_cast<char>(byte));
        return bytes;
    };

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(port.open(0).ok);
        line.send("201");
        std::string got;
        while (got.size() < 3) {
            ASSERT_TRUE(returns({.at_ms = std::nullopt, .serial_input = true}));
            got += read_all();
        }
        EXPECT_EQ(got, "201");
        line.send("7");
        EXPECT_TRUE(returns({.at_ms = now() + 60'000, .serial_input = true}));
        EXPECT_EQ(read_all(), "7");
        port.close();
        EXPECT_TRUE(returns({.at_ms = now(), .serial_input = true})) << "the closed port is not polled";
    }
    EXPECT_TRUE(warnings.messages.empty()) << warnings.messages.front().toStdString();
}

}  // namespace
}  // namespace kvel::qt_test
