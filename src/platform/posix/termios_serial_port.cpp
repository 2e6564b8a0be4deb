#include "platform/posix/termios_serial_port.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace kvel {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTryTime = std::chrono::milliseconds(100);  // one read try

constexpr const char* kDialoutHint = "sudo usermod -aG dialout $USER, then log in again";

int millis_left(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// poll() on one descriptor, resumed after a signal until the deadline.
short poll_until(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, millis_left(deadline));
        if (ready > 0) return entry.revents;
        if (ready == 0) return 0;
        if (errno != EINTR) return POLLERR;
    }
}

bool hung_up(short revents) { return (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0; }

// Why an open or a set-up call failed, in words the operator can act on.
std::string open_failure(const std::string& path, int error) {
    switch (error) {
        case ENOENT:
            return path + " does not exist";
        case EACCES:
        case EPERM:
            return "no permission to use " + path + "; join the dialout group: " + kDialoutHint;
        case EBUSY:
        case EWOULDBLOCK:
            return path + " is held by another program";
        case ENXIO:
        case ENODEV:
        case EIO:
            return "no serial device answers at " + path;
        case ENOTTY:
            return path + " is not a serial port";
        default:
            return path + ": " + std::strerror(error);
    }
}

SerialOpenResult failed(std::string reason) { return SerialOpenResult{false, std::move(reason)}; }

}  // namespace

TermiosSerialPort::TermiosSerialPort(SerialDeviceMap devices,
                                     std::shared_ptr<LineStatusSource> line_status)
    : devices_(std::move(devices)), line_status_(std::move(line_status)) {}

TermiosSerialPort::~TermiosSerialPort() { close(); }

SerialOpenResult TermiosSerialPort::open(int device_digit) {
    if (is_open()) close();
    if (device_digit < 0 || device_digit >= static_cast<int>(devices_.size()))
        return failed("there is no COM" + std::to_string(device_digit + 1));

    path_ = devices_[static_cast<std::size_t>(device_digit)];
    fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        SerialOpenResult result = failed(open_failure(path_, error));
        path_.clear();
        return result;
    }
    SerialOpenResult result = configure();
    if (!result.ok) release();
    return result;
}

// Locks, sets the line up and purges both queues on the freshly opened fd_.
SerialOpenResult TermiosSerialPort::configure() {
    // Both locks: flock keeps out programs that honour it (and root, which
    // TIOCEXCL does not stop); TIOCEXCL keeps out every other opener.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) return failed(open_failure(path_, errno));

    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) return failed(open_failure(path_, errno));
    if (::ioctl(fd_, TIOCEXCL) != 0) return failed(open_failure(path_, errno));

    // Raw 8N1: every byte value, NUL included, passes unchanged both ways.
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | PARMRK |
                                          INPCK | ISTRIP | BRKINT);
    tio.c_iflag |= IGNBRK;
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return failed(open_failure(path_, errno));

    // A device without modem lines (a pseudo-terminal) refuses this: no matter.
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(fd_, TIOCMBIS, &lines) != 0 && errno != ENOTTY && errno != EINVAL)
        return failed(open_failure(path_, errno));

    ::tcflush(fd_, TCIOFLUSH);

    // Bytes reach the program without the driver's batching delay, where the
    // driver offers that.
    serial_struct serial{};
    if (::ioctl(fd_, TIOCGSERIAL, &serial) == 0 && (serial.flags & ASYNC_LOW_LATENCY) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        (void)::ioctl(fd_, TIOCSSERIAL, &serial);
    }

    take_line_baseline();
    return SerialOpenResult{true, {}};
}

bool TermiosSerialPort::input_waiting() {
    if (!is_open()) return false;
    const short revents = poll_until(fd_, POLLIN, Clock::now());
    take_line_baseline();
    // A hang-up counts as input: the read that follows finds and reports it.
    return (revents & POLLIN) != 0 || hung_up(revents);
}

int TermiosSerialPort::waiting_count() {
    if (!is_open()) return 0;
    // The poll first moves bytes still in flight into the readable queue,
    // which FIONREAD alone does not see on a pseudo-terminal.
    (void)poll_until(fd_, POLLIN, Clock::now());
    take_line_baseline();
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0) return 0;
    return count;
}

SerialStatus TermiosSerialPort::read_byte(std::uint8_t& byte, LineError& error) {
    return read_byte_until(Clock::now() + kTryTime, byte, error);
}

SerialStatus TermiosSerialPort::poll_byte(std::uint8_t& byte, LineError& error) {
    return read_byte_until(Clock::now(), byte, error);
}

SerialStatus TermiosSerialPort::read_byte_until(Clock::time_point deadline, std::uint8_t& byte,
                                                LineError& error) {
    error = LineError::None;
    if (!is_open()) {
        error = LineError::Other;
        return SerialStatus::LineError;
    }
    const short revents = poll_until(fd_, POLLIN, deadline);
    bool got = false;
    if ((revents & POLLIN) != 0) {
        const ssize_t n = ::read(fd_, &byte, 1);
        if (n == 1) {
            got = true;
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            // Readable but nothing to read: the device went away.
            error = LineError::Other;
            return SerialStatus::LineError;
        }
    } else if (hung_up(revents)) {
        error = LineError::Other;
        return SerialStatus::LineError;
    }
    error = new_line_errors();
    if (error != LineError::None) return SerialStatus::LineError;
    return got ? SerialStatus::Ok : SerialStatus::TimedOut;
}

SerialStatus TermiosSerialPort::write(std::string_view bytes, std::size_t& written, LineError& error) {
    written = 0;
    error = LineError::None;
    if (!is_open()) {
        error = LineError::Other;
        return SerialStatus::LineError;
    }
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            error = new_line_errors();
            if (error == LineError::None) error = LineError::Other;
            return SerialStatus::LineError;
        }
        break;  // the line takes no more now
    }
    return written == bytes.size() ? SerialStatus::Ok : SerialStatus::TimedOut;
}

void TermiosSerialPort::close() {
    if (!is_open()) return;
    // What the line has not sent yet is thrown away: a line whose output is
    // stopped would otherwise hold the close.
    ::tcflush(fd_, TCIOFLUSH);
    release();
}

void TermiosSerialPort::release() {
    if (fd_ >= 0) {
        (void)::ioctl(fd_, TIOCNXCL);
        int lines = TIOCM_DTR | TIOCM_RTS;
        (void)::ioctl(fd_, TIOCMBIC, &lines);
        (void)::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    fd_ = -1;
    path_.clear();
    line_baseline_.reset();
}

void TermiosSerialPort::take_line_baseline() {
    if (line_status_) line_baseline_ = line_status_->read(fd_);
}

LineError TermiosSerialPort::new_line_errors() {
    if (!line_status_) return LineError::None;
    const std::optional<LineCounters> now = line_status_->read(fd_);
    if (!now) return LineError::None;
    const LineError error =
        line_baseline_ ? classify_line_errors(*line_baseline_, *now) : LineError::None;
    line_baseline_ = now;
    return error;
}

}  // namespace kvel
