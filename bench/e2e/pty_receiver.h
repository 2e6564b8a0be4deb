// A timing receiver on a pseudo-terminal: the program opens the slave side
// as its serial port; the benchmark writes ID frames into the master side at
// the pace of a 9600-baud line (ten bits a byte: one byte every 1.042 ms).
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace kvel::bench {

using Clock = std::chrono::steady_clock;

inline constexpr Clock::duration kByteTime =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(10.0 / 9600.0));

class PtyReceiver {
public:
    PtyReceiver();  // throws std::runtime_error when no pseudo-terminal is to be had
    ~PtyReceiver();
    PtyReceiver(const PtyReceiver&) = delete;
    PtyReceiver& operator=(const PtyReceiver&) = delete;

    // The slave's path, for the program's serial port setting.
    const std::string& device() const { return device_; }

    // The bytes at line rate, the first at once; returns the moment the last
    // one was written.
    Clock::time_point send(std::string_view bytes);
    // Frames back to back at line rate; the moment each frame's last byte
    // was written.
    std::vector<Clock::time_point> send_frames(const std::vector<std::string>& frames);
    // The most bytes the program had not yet read from the line, seen one
    // byte time after each frame of the last send_frames: the program's own
    // backlog, apart from how late the X server shows its laps.
    int max_unread() const { return max_unread_; }
    // All bytes in one go, as fast as the line takes them.
    void send_at_once(std::string_view bytes);
    // Reads and drops what the program wrote to the line (its signals).
    void drain();

private:
    void write_byte(char byte);
    int unread() const;
    int master_ = -1;
    std::string device_;
    int max_unread_ = 0;
};

}  // namespace kvel::bench
