// Processing of window messages on the program's own thread, which runs its
// polling loops and never enters an event loop of its own.
#pragma once

#include <QTimer>
#include <chrono>

namespace kvel {

class MessagePump {
public:
    MessagePump();
    // Handles every pending event. When none was pending and `max_wait` is
    // above zero, waits up to that long for the next one, so that an idle
    // polling loop sleeps between passes yet takes input at once.
    // Deferred deletions are flushed each time.
    void pump(std::chrono::milliseconds max_wait);

private:
    QTimer wake_;
};

}  // namespace kvel
