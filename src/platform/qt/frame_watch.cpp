#include "platform/qt/frame_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kvel {

namespace {

// X event codes (the protocol's own numbers; the top bit marks an event
// sent by another client, such as the window manager).
constexpr std::uint8_t kReparentNotify = 21;
constexpr std::uint8_t kConfigureNotify = 22;
constexpr std::uint8_t kPropertyNotify = 28;
constexpr std::uint8_t kSentEventBit = 0x80;

// The atom of the property in which a window manager tells a window its
// frame extents; 0 off X.
std::uint32_t frame_extents_atom() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return 0;
    constexpr const char* kName = "_NET_FRAME_EXTENTS";
    xcb_connection_t* connection = x11->connection();
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(kName)), kName);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const std::uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

}  // namespace

FrameWatch::FrameWatch() : FrameWatch(frame_extents_atom()) {}

FrameWatch::FrameWatch(std::uint32_t frame_extents_atom) : frame_extents_(frame_extents_atom) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

void FrameWatch::watch(QWidget* window) { window->installEventFilter(this); }

bool FrameWatch::take_change() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

bool FrameWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange: changed_ = true; break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

bool FrameWatch::nativeEventFilter(const QByteArray& event_type, void* message, qintptr*) {
    // Every X event starts with its code: a ConfigureNotify, a reparenting
    // or a new _NET_FRAME_EXTENTS is what makes the window's frame margins
    // be read anew.
    if (event_type == "xcb_generic_event_t") {
        const auto* event = static_cast<const std::uint8_t*>(message);
        const auto code = static_cast<std::uint8_t>(event[0] & ~kSentEventBit);
        if (code == kConfigureNotify || code == kReparentNotify) changed_ = true;
        if (code == kPropertyNotify && frame_extents_ != 0 &&
            reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == frame_extents_)
            changed_ = true;
    }
    return false;
}

}  // namespace kvel
