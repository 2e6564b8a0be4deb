// The simulated serial port: scripted bytes arrive at their virtual times,
// what the line takes of a write is recorded (its output can be stopped),
// opens can be made to fail and line errors raised.
#include <algorithm>

#include "platform/sim/sim_platform.h"

namespace kvel::sim {

// Scripted bytes whose time has come go into the receive queue; while the
// port is closed they are lost, as on a real line.
void SimSerialPort::deliver_due() {
    auto& script = owner_->serial_script_;
    while (!script.empty() && script.begin()->first <= owner_->clock_) {
        arrive(script.begin()->second);
        script.erase(script.begin());
    }
}

void SimSerialPort::arrive(std::string_view bytes) {
    for (char b : bytes) {
        if (!open_ || unplugged_) {
            ++bytes_lost;
        } else if (rx_.size() >= kReceiveQueueBytes) {
            ++bytes_lost;
            pending_error_ = LineError::QueueOverflow;
        } else {
            rx_.push_back(static_cast<std::uint8_t>(b));
        }
    }
}

void SimSerialPort::fail_next_open(std::string reason) { fail_open_ = std::move(reason); }

void SimSerialPort::unplug() { unplugged_ = true; }

void SimSerialPort::plug_in() { unplugged_ = false; }

void SimSerialPort::raise_line_error(LineError error) { pending_error_ = error; }

SerialOpenResult SimSerialPort::open(int device_digit) {
    deliver_due();
    ++opens;
    last_device_digit = device_digit;
    SerialOpenResult result;
    if (fail_open_) {
        result.reason = *fail_open_;
        fail_open_.reset();
    } else if (unplugged_) {
        result.reason = "the device is not there";
    } else if (open_) {
        result.reason = "the port is already open";
    } else if (device_digit < 0 || device_digit > 4) {
        result.reason = "no such serial port";
    } else {
        result.ok = true;
        open_ = true;
        bytes_lost += rx_.size();
        rx_.clear();
        pending_error_ = LineError::None;
    }
    owner_->record("serial_open", "", std::to_string(device_digit), result.ok ? 1 : 0);
    return result;
}

bool SimSerialPort::input_waiting() {
    owner_->guard_spin();
    deliver_due();
    pending_error_ = LineError::None;
    // A device gone from under an open port counts as input: the read that
    // follows finds and reports it.
    return !rx_.empty() || (open_ && unplugged_);
}

int SimSerialPort::waiting_count() {
    deliver_due();
    pending_error_ = LineError::None;
    return static_cast<int>(rx_.size());
}

// One try of at most 100 ms: a byte that is due within the try arrives and
// ends it early; otherwise the whole try passes on the virtual clock.
SerialStatus SimSerialPort::read_byte(std::uint8_t& byte, LineError& error) {
    if (!open_) owner_->platform_failure("serial", "read from a closed port");
    deliver_due();
    if (rx_.empty() && !unplugged_) {
        const std::int64_t try_end = owner_->clock_ + kTryMs;
        const std::optional<std::int64_t> next = owner_->next_serial_time();
        owner_->advance(next && *next <= try_end ? std::max(*next - owner_->clock_, std::int64_t{0}) : kTryMs);
        deliver_due();
    }
    return take_byte(byte, error);
}

SerialStatus SimSerialPort::poll_byte(std::uint8_t& byte, LineError& error) {
    if (!open_) owner_->platform_failure("serial", "read from a closed port");
    deliver_due();
    return take_byte(byte, error);
}

SerialStatus SimSerialPort::take_byte(std::uint8_t& byte, LineError& error) {
    if (unplugged_) {
        error = LineError::Other;
        return SerialStatus::LineError;
    }
    if (pending_error_ != LineError::None) {
        error = pending_error_;
        pending_error_ = LineError::None;
        return SerialStatus::LineError;
    }
    if (rx_.empty()) return SerialStatus::TimedOut;
    byte = rx_.front();
    rx_.pop_front();
    return SerialStatus::Ok;
}

SerialStatus SimSerialPort::write(std::string_view bytes, std::size_t& written, LineError& error) {
    if (!open_) owner_->platform_failure("serial", "write to a closed port");
    written = 0;
    if (unplugged_) {
        error = LineError::Other;
        return SerialStatus::LineError;
    }
    error = LineError::None;
    written = output_room ? std::min(*output_room, bytes.size()) : bytes.size();
    if (output_room) *output_room -= written;
    if (written > 0) {
        const std::string taken(bytes.substr(0, written));
        writes.push_back(Write{owner_->clock_, taken});
        owner_->record("serial", "", taken);
    }
    return written == bytes.size() ? SerialStatus::Ok : SerialStatus::TimedOut;
}

void SimSerialPort::close() {
    deliver_due();
    ++closes;
    open_ = false;
    bytes_lost += rx_.size();
    rx_.clear();
    pending_error_ = LineError::None;
    owner_->record("serial_close", "", "");
}

std::string SimSerialPort::written() const {
    std::string all;
    for (const Write& w : writes) all += w.bytes;
    return all;
}

}  // namespace kvel::sim
