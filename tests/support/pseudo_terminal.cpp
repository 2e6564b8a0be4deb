/*
 * Opens a pseudo-terminal pair and puts the slave end in raw mode. The test gets byte-level send
 * and receive on the master, plus flow control through the test's own slave descriptor. If any
 * step of construction fails, master_ ends at -1, which ok() reports. The destructor closes the
 * slave before the master.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace kvel::test {

PseudoTerminal::PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // If any of the three steps fails, the master is closed, so ok() turns false and slave_ stays
    // -1.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        close_master();
        return;
    }
    slave_path_ = ::ptsname(master_);
    slave_ = ::open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slave_ < 0 || ::tcgetattr(slave_, &tio) != 0) {
        close_master();
        return;
    }
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
}

PseudoTerminal::~PseudoTerminal() {
    close_own_slave();
    close_master();
}

void PseudoTerminal::send(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        // A write that returns zero or an error ends the loop silently, and the remaining bytes go
        // unsent.
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

std::string PseudoTerminal::receive(std::size_t n, int timeout_ms) {
    std::string bytes;
    char buffer[512];
    while (bytes.size() < n) {
        pollfd entry{master_, POLLIN, 0};
        // The timeout applies to each wait, not the whole call. Asking for 10 bytes when only 4
        // arrive returns those 4 after one timeout.
        if (::poll(&entry, 1, timeout_ms) <= 0 || (entry.revents & POLLIN) == 0) break;
        // Reads at most what is still missing, so the result never exceeds n bytes.
        const std::size_t want = std::min(sizeof buffer, n - bytes.size());
        const ssize_t got = ::read(master_, buffer, want);
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

void PseudoTerminal::close_master() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

void PseudoTerminal::wait_until_slave_sees_input() {
    // The poll result is ignored: the call returns after at most one second whether or not input
    // arrived.
    pollfd entry{slave_, POLLIN, 0};
    ::poll(&entry, 1, 1000);
}

void PseudoTerminal::close_own_slave() {
    if (slave_ >= 0) ::close(slave_);
    slave_ = -1;
}

void PseudoTerminal::stop_output() { ::tcflow(slave_, TCOOFF); }

void PseudoTerminal::restart_output() { ::tcflow(slave_, TCOON); }

}  // namespace kvel::test
