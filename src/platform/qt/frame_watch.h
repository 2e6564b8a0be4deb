// Tells when the frames of the program's windows may have changed. A
// window's frame margins change only when the window system moves, sizes
// or re-frames it, so between such events they need not be asked for.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <functional>

class QWidget;

namespace kvel {

class FrameWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    // Watches the window system's events of the application from now on.
    // `changed` runs once after each burst of changes, from whichever event
    // loop runs next: the program's own message processing, or that of a
    // message box, which may stand over a window for as long as the
    // operator leaves it.
    explicit FrameWatch(std::function<void()> changed);
    // The same, with the atom a new frame extents property comes with.
    FrameWatch(std::uint32_t frame_extents_atom, std::function<void()> changed);
    // Also the window's own show, move, resize and state events (window
    // systems that do not report through X).
    void watch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

private:
    void note_change();

    const std::uint32_t frame_extents_;  // the atom of _NET_FRAME_EXTENTS; 0 off X
    std::function<void()> changed_;
    bool posted_ = false;  // a run of `changed` waits in the event queue
};

}  // namespace kvel
