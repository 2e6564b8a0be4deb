// When the frame margins of the windows are read again: after the window
// system moved, sized or re-framed a window, not on every message pass, and
// in whichever event loop runs then.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/qt/frame_watch.h"

namespace kvel::qt_test {
namespace {

// An X event as the window system delivers it: its code in the first byte
// (and, for a property change, the property's atom at byte 8).
bool deliver_x_event(std::uint8_t code, std::uint32_t atom = 0) {
    std::array<std::uint8_t, 32> event{};
    event[0] = code;
    std::memcpy(&event[8], &atom, sizeof atom);
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", event.data(), &result);
}

TEST(FrameWatch, TellsOfEachBurstOfWindowSystemChangesOnceFromTheEventLoop) {
    constexpr std::uint32_t kFrameExtents = 0x155;  // the window system's atom of _NET_FRAME_EXTENTS
    int told = 0;
    FrameWatch watch(kFrameExtents, [&told] { ++told; });
    // What the watch told once the event loop had its turn.
    auto told_since = [&told] {
        QCoreApplication::sendPostedEvents();
        return std::exchange(told, 0);
    };

    struct Case {
        const char* what;
        std::uint8_t code;
        std::uint32_t atom;
        bool frame_may_change;
    };
    const Case cases[] = {
        {"key press", 2, 0, false},
        {"expose", 12, 0, false},
        {"property change", 28, 0, false},
        {"new frame extents", 28, kFrameExtents, true},
        {"configure", 22, 0, true},
        {"configure sent by the window manager", 22 | 0x80, 0, true},
        {"reparent into the frame", 21, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(deliver_x_event(c.code, c.atom)) << c.what << ": the event goes on to the window";
        EXPECT_EQ(told, 0) << c.what << ": not from inside the window system's event";
        EXPECT_EQ(told_since(), c.frame_may_change ? 1 : 0) << c.what;
    }
    // A window manager's burst of events is one look at the frames.
    deliver_x_event(21);
    deliver_x_event(22);
    deliver_x_event(28, kFrameExtents);
    EXPECT_EQ(told_since(), 1);

    QWidget window;
    watch.watch(&window);
    window.resize(200, 100);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(told_since(), 1) << "shown";
    QCoreApplication::processEvents();
    EXPECT_EQ(told_since(), 0) << "nothing since";
    window.move(40, 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(told_since(), 1) << "moved";
}

}  // namespace
}  // namespace kvel::qt_test
