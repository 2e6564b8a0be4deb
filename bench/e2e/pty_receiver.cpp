/*
 * Drives a pseudo-terminal pair: bytes go into the master at a fixed pace, timed against absolute
 * monotonic deadlines, while a second descriptor on the slave side, never read, measures how much
 * input waits unread. send and send_frames pace every byte from a single start time, so one late
 * wake-up does not push back the bytes after it. send_frames also fills backlog_ with the queue
 * sizes it samples, and drain empties what the program writes back toward the master.
 */
#include "pty_receiver.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kvel::bench {

namespace {

void sleep_until(Clock::time_point when) {
    // The steady time point is split into whole seconds and nanoseconds to form an absolute
    // CLOCK_MONOTONIC deadline; for example, 1500000001 ns becomes 1 s and 500000001 ns.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    // A signal cuts the sleep short with EINTR; because the deadline is absolute, sleeping again
    // aims at the same moment.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

}  // namespace

PtyReceiver::PtyReceiver() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error(std::string("no pseudo-terminal: ") + std::strerror(errno));
    const char* name = ptsname(master_);
    if (name == nullptr) throw std::runtime_error("no pseudo-terminal slave name");
    device_ = name;
    // O_NOCTTY keeps the slave from becoming the benchmark's controlling terminal.
    probe_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (probe_ < 0) throw std::runtime_error(device_ + ": " + std::strerror(errno));
    // Wake-ups on time for the byte pace (the default slack is 50 us).
    (void)prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
}

PtyReceiver::~PtyReceiver() {
    if (probe_ >= 0) ::close(probe_);
    if (master_ >= 0) ::close(master_);
}

void PtyReceiver::write_byte(char byte) {
    for (;;) {
        const ssize_t n = ::write(master_, &byte, 1);
        if (n == 1) return;
        // Only EINTR is retried; a write of 0 bytes or any other error throws.
        if (n < 0 && errno == EINTR) continue;
        throw std::runtime_error(std::string("writing to the pseudo-terminal: ") + std::strerror(errno));
    }
}

Clock::time_point PtyReceiver::send(std::string_view bytes) {
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Byte i is due at start + i byte times; for example, byte 3 is due about 3.125 ms after
        // start, and byte 0 goes at once.
        sleep_until(start + kByteTime * static_cast<long>(i));
        write_byte(bytes[i]);
        last = Clock::now();
    }
    return last;
}

std::vector<Clock::time_point> PtyReceiver::send_frames(const std::vector<std::string>& frames) {
    std::vector<Clock::time_point> last_bytes;
    last_bytes.reserve(frames.size());
    const Clock::time_point start = Clock::now();
    const Clock::time_point later = start + std::chrono::milliseconds(100);
    long index = 0;
    // The backlog is reset on every call, so backlog() describes only the most recent send_frames.
    backlog_ = Backlog{};
    for (const std::string& frame : frames) {
        for (char byte : frame) {
            // index counts bytes across all frames, so consecutive frames keep the pace with no
            // gap between them.
            sleep_until(start + kByteTime * index++);
            // The queue is sampled before the byte is written, so it holds only what the program
            // had not yet taken.
            const int waiting = unread();
            const Clock::time_point now = Clock::now();
            if (waiting > backlog_.max_bytes) {
                backlog_.max_bytes = waiting;
                backlog_.max_at_ms = std::chrono::duration<double, std::milli>(now - start).count();
            }
            if (now >= later) backlog_.max_bytes_later = std::max(backlog_.max_bytes_later, waiting);
            write_byte(byte);
        }
        last_bytes.push_back(Clock::now());
        // The check runs only at frame ends, when the running byte count is a multiple of 300;
        // with 10-byte frames, that is every 30 frames.
        if (index % 300 == 0) drain();
    }
    if (!last_bytes.empty()) {
        const Clock::time_point last = last_bytes.back();
        Clock::time_point now = Clock::now();
        while (unread() > 0 && now - last < std::chrono::seconds(2)) now = Clock::now();
        if (unread() == 0) backlog_.all_read_ms = std::chrono::duration<double, std::milli>(now - last).count();
    }
    return last_bytes;
}

void PtyReceiver::send_at_once(std::string_view bytes) {
    for (char byte : bytes) write_byte(byte);
}

int PtyReceiver::unread() const {
    // The poll first hands bytes still on their way from the master side to
    // the slave's input queue, which is what FIONREAD counts.
    pollfd entry{probe_, POLLIN, 0};
    (void)::poll(&entry, 1, 0);
    int bytes = 0;
    if (::ioctl(probe_, FIONREAD, &bytes) != 0)
        throw std::runtime_error(std::string("FIONREAD on the pseudo-terminal: ") + std::strerror(errno));
    return bytes;
}

int PtyReceiver::master_side_unread() const {
    int bytes = 0;
    // -1 marks a failed ioctl, which keeps it apart from an empty queue.
    return ::ioctl(master_, TIOCOUTQ, &bytes) == 0 ? bytes : -1;
}

void PtyReceiver::make_raw() {
    termios tio{};
    if (::tcgetattr(probe_, &tio) != 0) throw std::runtime_error(std::string("tcgetattr: ") + std::strerror(errno));
    ::cfmakeraw(&tio);
    if (::tcsetattr(probe_, TCSANOW, &tio) != 0)
        throw std::runtime_error(std::string("tcsetattr: ") + std::strerror(errno));
}

void PtyReceiver::drain() {
    char buffer[256];
    for (;;) {
        pollfd entry{master_, POLLIN, 0};
        // The zero-timeout poll means drain never blocks: it stops as soon as nothing is readable,
        // or when a read returns 0 or an error.
        if (::poll(&entry, 1, 0) <= 0 || (entry.revents & POLLIN) == 0) return;
        if (::read(master_, buffer, sizeof buffer) <= 0) return;
    }
}

}  // namespace kvel::bench
