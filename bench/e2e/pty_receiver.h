// A timing receiver on a pseudo-terminal: the program opens the slave side
// as its serial port; the benchmark writes ID frames into the master side at
// the pace of a 9600-baud line (ten bits a byte: one byte every 1.042 ms).
//
// Bytes the program has not read wait in the slave side's input queue. The
// receiver opens the slave itself before the program does (the program's
// exclusive hold keeps out later opens only) and asks that descriptor how
// many bytes wait, without ever reading from it. The master side cannot
// tell: its output queue on Linux reads 0 whatever waits on the slave side.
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
    // was written. The bytes left unread are sampled before every byte.
    std::vector<Clock::time_point> send_frames(const std::vector<std::string>& frames);
    // All bytes in one go, as fast as the line takes them.
    void send_at_once(std::string_view bytes);
    // Reads and drops what the program wrote to the line (its signals).
    void drain();

    // Bytes written that no one has read yet, on the slave side.
    int unread() const;
    // What the master side reports as not yet taken (TIOCOUTQ).
    int master_side_unread() const;
    // Sets the line up raw, as the program's serial port does, for a line
    // that no program opens (in raw mode every byte counts as readable).
    void make_raw();

    // The program's own backlog on the line during the last send_frames,
    // apart from how late the X server shows its laps.
    struct Backlog {
        int max_bytes = 0;         // the most bytes waiting before a byte was written
        double max_at_ms = 0;      // when, after the first byte
        int max_bytes_later = 0;   // the most from 100 ms after the first byte on
        double all_read_ms = -1;   // last byte -> nothing left unread (-1: not within 2 s)
    };
    const Backlog& backlog() const { return backlog_; }

private:
    void write_byte(char byte);
    int master_ = -1;
    int probe_ = -1;  // the slave side, never read
    std::string device_;
    Backlog backlog_;
};

}  // namespace kvel::bench
