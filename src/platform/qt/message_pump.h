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

private:
    QTimer wake_;
    // Watches a descriptor only for the length of a wait: outside it the
    // descriptor may be closed, or readable with bytes nobody reads then.
    QSocketNotifier input_;
};

}  // namespace kvel
