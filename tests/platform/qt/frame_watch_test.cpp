// When the frame margins of the windows are read again: after the window
// system moved, sized or re-framed a window, not on every message pass.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QWidget>
#include <array>
#include <cstdint>

#include "platform/qt/frame_watch.h"

namespace kvel::qt_test {
namespace {

// An X event as the window system delivers it: its code in the first byte.
bool deliver_x_event(std::uint8_t code) {
    std::array<std::uint8_t, 32> event{};
    event[0] = code;
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", event.data(), &result);
}

TEST(FrameWatch, TellsOfEachWindowSystemChangeOnceAndOfNothingElse) {
    FrameWatch watch;
    EXPECT_TRUE(watch.take_change()) << "the first look finds the frames unknown";
    EXPECT_FALSE(watch.take_change());

    struct Case {
        const char* what;
        std::uint8_t code;
        bool frame_may_change;
    };
    const Case cases[] = {
        {"key press", 2, false},
        {"expose", 12, false},
        {"property change", 28, false},
        {"configure", 22, true},
        {"configure sent by the window manager", 22 | 0x80, true},
        {"reparent into the frame", 21, true},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(deliver_x_event(c.code)) << c.what << ": the event goes on to the window";
        EXPECT_EQ(watch.take_change(), c.frame_may_change) << c.what;
        EXPECT_FALSE(watch.take_change()) << c.what;
    }

    QWidget window;
    watch.watch(&window);
    window.resize(200, 100);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(watch.take_change()) << "shown";
    QCoreApplication::processEvents();
    EXPECT_FALSE(watch.take_change()) << "nothing since";
    window.move(40, 30);
    QCoreApplication::processEvents();
    EXPECT_TRUE(watch.take_change()) << "moved";
}

}  // namespace
}  // namespace kvel::qt_test
