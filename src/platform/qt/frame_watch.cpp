#include "platform/qt/frame_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdint>
#include <utility>

#include "platform/qt/x11_frame.h"

namespace kvel {

namespace {

// X event codes (the protocol's own numbers; the top bit marks an event
// sent by another client, such as the window manager).
constexpr std::uint8_t kReparentNotify = 21;
constexpr std::uint8_t kConfigureNotify = 22;
constexpr std::uint8_t kPropertyNotify = 28;
constexpr std::uint8_t kSentEventBit = 0x80;

}  // namespace

FrameWatch::FrameWatch(std::function<void()> changed)
    : FrameWatch(x11_atom("_NET_FRAME_EXTENTS"), std::move(changed)) {}

FrameWatch::FrameWatch(std::uint32_t frame_extents_atom, std::function<void()> changed)
    : frame_extents_(frame_extents_atom), changed_(std::move(changed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

void FrameWatch::watch(QWidget* window) { window->installEventFilter(this); }

void FrameWatch::note_change() {
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            posted_ = false;
            changed_();
        },
        Qt::QueuedConnection);
}

bool FrameWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange: note_change(); break;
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
        if (code == kConfigureNotify || code == kReparentNotify) note_change();
        if (code == kPropertyNotify && frame_extents_ != 0 &&
            reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == frame_extents_)
            note_change();
    }
    return false;
}

}  // namespace kvel
