// Tells when the frames of the program's windows may have changed. A
// window's frame margins change only when the window system moves, sizes
// or re-frames it, so between such events they need not be asked for.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

class QWidget;

namespace kvel {

class FrameWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    // Watches the window system's events of the application from now on.
    FrameWatch();
    // The same, with the atom a new frame extents property comes with.
    explicit FrameWatch(std::uint32_t frame_extents_atom);
    // Also the window's own show, move, resize and state events (window
    // systems that do not report through X).
    void watch(QWidget* window);
    // Whether a frame may have changed since the last call.
    bool take_change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

private:
    const std::uint32_t frame_extents_;  // the atom of _NET_FRAME_EXTENTS; 0 off X
    bool changed_ = true;
};

}  // namespace kvel
