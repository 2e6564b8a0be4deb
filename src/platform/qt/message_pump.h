// Processing of window messages on the program's own thread, which runs its
// polling loops and never enters an event loop of its own.
#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <optional>

namespace kvel {

class MessagePump {
public:
    MessagePump();
    // Handles every pending event. When none was pending and `max_wait` is
    // not zero, sleeps until the next event comes, at most `max_wait` (none:
    // for as long as it takes), or until `watched_fd` (when not -1) polls
    // readable; then handles what came. Deferred deletions are flushed each
    // time.
    void pump(std::optional<std::chrono::milliseconds> max_wait, int watched_fd);
    // No descriptor is watched until the next pump asks for one again. For
    // event loops of their own (a message box), which must not wake for
    // bytes nobody reads meanwhile, nor poll a descriptor closed meanwhile.
    void stop_watching();

private:
    QTimer wake_;
    // The descriptor of the last pump that watched one. It stays watched
    // from one pump to the next as long as each asks for it: adding and
    // removing it at every wait would cost each wait more system calls.
    QSocketNotifier input_;
};

}  // namespace kvel
