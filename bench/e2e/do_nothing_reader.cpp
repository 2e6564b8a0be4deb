/*
 * Opens the line raw, with VMIN 1 and VTIME 0 so that a read returns as soon as a byte is there,
 * and discards whatever was already queued. An unmapped 1x1 window acts as the CLIPBOARD owner.
 * The loop blocks in poll with no timeout and ends on a poll error, on end of file, or on a read
 * error other than EINTR or EAGAIN.
 */
#include "do_nothing_reader.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kvel::bench {

int run_do_nothing_reader(const char* device) {
    const int fd = ::open(device, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(device);
        return 1;
    }
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSANOW, &tio);
        tcflush(fd, TCIOFLUSH);
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "do-nothing reader: no X display\n");
        return 1;
    }
    const Window owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XFlush(display);
    long bytes = 0;
    char buffer[64];
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            break;
        }
        for (ssize_t i = 0; i < n; ++i) {
            // bytes counts across reads, so a frame split between reads still triggers at its
            // third byte: reads of 2 and 4 bytes take the selection at bytes 3 and 6.
            if (++bytes % 3 != 0) continue;
            XSetSelectionOwner(display, clipboard, owner, CurrentTime);
            XFlush(display);
        }
        // Nothing else is done with the X events that come back.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    XCloseDisplay(display);
    return 0;
}

}  // namespace kvel::bench
