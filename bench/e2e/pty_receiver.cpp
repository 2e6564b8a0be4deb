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
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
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
    // Wake-ups on time for the byte pace (the default slack is 50 us).
    (void)prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
}

PtyReceiver::~PtyReceiver() {
    if (master_ >= 0) ::close(master_);
}

void PtyReceiver::write_byte(char byte) {
    for (;;) {
        const ssize_t n = ::write(master_, &byte, 1);
        if (n == 1) return;
        if (n < 0 && errno == EINTR) continue;
        throw std::runtime_error(std::string("writing to the pseudo-terminal: ") + std::strerror(errno));
    }
}

Clock::time_point PtyReceiver::send(std::string_view bytes) {
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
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
    long index = 0;
    max_unread_ = 0;
    for (const std::string& frame : frames) {
        for (std::size_t i = 0; i < frame.size(); ++i) {
            sleep_until(start + kByteTime * index++);
            if (i == 0) max_unread_ = std::max(max_unread_, unread());
            write_byte(frame[i]);
        }
        last_bytes.push_back(Clock::now());
        if (index % 300 == 0) drain();
    }
    return last_bytes;
}

void PtyReceiver::send_at_once(std::string_view bytes) {
    for (char byte : bytes) write_byte(byte);
}

int PtyReceiver::unread() const {
    int bytes = 0;
    return ::ioctl(master_, TIOCOUTQ, &bytes) == 0 ? bytes : 0;
}

void PtyReceiver::drain() {
    char buffer[256];
    for (;;) {
        pollfd entry{master_, POLLIN, 0};
        if (::poll(&entry, 1, 0) <= 0 || (entry.revents & POLLIN) == 0) return;
        if (::read(master_, buffer, sizeof buffer) <= 0) return;
    }
}

}  // namespace kvel::bench
