#include "platform/qt/message_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace kvel {

MessagePump::MessagePump() : input_(QSocketNotifier::Read) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
}

void MessagePump::stop_watching() { input_.setEnabled(false); }

void MessagePump::pump(std::optional<std::chrono::milliseconds> max_wait, int watched_fd) {
    if (watched_fd >= 0 && watched_fd != input_.socket()) input_.setSocket(watched_fd);  // leaves it disabled
    input_.setEnabled(watched_fd >= 0);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (max_wait && max_wait->count() == 0) {
        dispatcher->processEvents(QEventLoop::AllEvents);
    } else {
        // One waiting round: what is pending is handled without waiting,
        // and only when nothing is does it sleep.
        if (max_wait) wake_.start(*max_wait);
        dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wake_.stop();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace kvel
