#include "platform/qt/frame_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdint>

namespace kvel {

namespace {

// X event codes (the protocol's own numbers; the top bit marks an event
// sent by another client, such as the window manager).
constexpr std::uint8_t kReparentNotify = 21;
constexpr std::uint8_t kConfigureNotify = 22;
constexpr std::uint8_t kSentEventBit = 0x80;

}  // namespace

FrameWatch::FrameWatch() { QCoreApplication::instance()->installNativeEventFilter(this); }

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
    // Every X event starts with its code: a ConfigureNotify is what makes
    // the window's frame margins be read anew.
    if (event_type == "xcb_generic_event_t") {
        const auto code = static_cast<std::uint8_t>(*static_cast<const std::uint8_t*>(message) & ~kSentEventBit);
        if (code == kConfigureNotify || code == kReparentNotify) changed_ = true;
    }
    return false;
}

}  // namespace kvel
