// When the frame margins of the windows are read again: after the window
// system moved, sized or re-framed a window, not on every message pass.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstring>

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

TEST(FrameWatch, TellsOfEachWindowSystemChangeOnceAndOfNothingElse) {
    constexpr std::uint32_t kFrameExtents = 0x155;  // the window system's atom of _NET_FRAME_EXTENTS
    FrameWatch watch(kFrameExtents);
    EXPECT_TRUE(watch.take_change()) << "the first look finds the frames unknown";
    EXPECT_FALSE(watch.take_change());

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
