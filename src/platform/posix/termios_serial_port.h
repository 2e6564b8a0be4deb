// The serial port on a POSIX terminal device (termios): COM1 to COM5 are
// the device files of a SerialDeviceMap, opened exclusively, raw 8N1 at
// 9600 bit/s, DTR and RTS on, no flow control.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/posix/serial_device_map.h"
#include "platform/posix/serial_line_status.h"

namespace kvel {

class TermiosSerialPort final : public SerialPort {
public:
    explicit TermiosSerialPort(SerialDeviceMap devices = serial_devices_from_environment(),
                               std::shared_ptr<LineStatusSource> line_status =
                                   std::make_shared<IcountLineStatus>());
    ~TermiosSerialPort() override;
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    SerialOpenResult open(int device_digit) override;
    bool is_open() const override { return fd_ >= 0; }
    bool input_waiting() override;
    int waiting_count() override;
    SerialStatus read_byte(std::uint8_t& byte, LineError& error) override;
    SerialStatus poll_byte(std::uint8_t& byte, LineError& error) override;
    SerialStatus write(std::string_view bytes, std::size_t& written, LineError& error) override;
    void close() override;
    int input_descriptor() const override { return fd_; }

    // The device file of the open port (empty when closed).
    const std::string& device_path() const { return path_; }

private:
    SerialOpenResult configure();
    SerialStatus read_byte_until(std::chrono::steady_clock::time_point deadline, std::uint8_t& byte,
                                 LineError& error);
    void release();
    void take_line_baseline();
    LineError new_line_errors();

    SerialDeviceMap devices_;
    std::shared_ptr<LineStatusSource> line_status_;
    std::optional<LineCounters> line_baseline_;
    std::string path_;
    int fd_ = -1;
};

}  // namespace kvel
