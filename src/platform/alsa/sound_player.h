// The desktop sound layer: the program's wave commands ("load <file>",
// "play <file>", "close") and the system beep, played on ALSA.
//
// Every call returns at once: the caller only queues a request, and one
// worker thread reads the wave files, opens the device and writes the
// samples. Nothing is ever reported: a missing device, a missing or broken
// file and an unknown command all pass in silence.
//
// Sounds that overlap are mixed: a "play" while other files still sound adds
// the new file to them; a "play" of a file that is still sounding starts that
// file over. Plain C++ and ALSA; no Qt.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock_source.h"

namespace kvel {

// What the player has done so far; read by tests and never by the program.
struct SoundPlayerCounters {
    std::uint64_t beep_requests = 0;     // calls of beep()
    std::uint64_t beeps_accepted = 0;    // beeps let through by the throttle
    std::uint64_t tones_started = 0;     // beep tones handed to the mixer
    std::uint64_t files_loaded = 0;      // wave files read and decoded
    std::uint64_t load_failures = 0;     // missing or unreadable wave files
    std::uint64_t waves_started = 0;     // wave files handed to the mixer
    std::uint64_t commands_ignored = 0;  // unknown, empty, or after "close"
    std::uint64_t requests_dropped = 0;  // queue full
    std::uint64_t device_opens = 0;
    std::uint64_t device_failures = 0;   // open or write failures
    std::uint64_t frames_written = 0;    // frames the device accepted
};

class SoundPlayer {
public:
    // Beep tone and throttle: one tone of BEEP_TONE_MS at most every
    // BEEP_SPACING_MS; requests in between are dropped, so a caller that asks
    // for beeps in a tight loop gets a steady train of tones.
    static constexpr int BEEP_HZ = 1000;
    static constexpr int BEEP_TONE_MS = 60;
    static constexpr std::chrono::milliseconds BEEP_SPACING{80};
    // Requests waiting for the worker beyond this are dropped.
    static constexpr std::size_t MAX_PENDING = 64;

    // `working_dir` is where wave file names are looked up; `alsa_device` is
    // the ALSA PCM name ("null" plays into nothing, for tests); the beep
    // spacing and the wait before a failed device is tried again are
    // measured on `clock`.
    explicit SoundPlayer(std::filesystem::path working_dir, std::string alsa_device = "default",
                         const ClockSource& clock = system_clock_source());
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // One command string, blank-separated and case-insensitive in its verb:
    // "load <file>" reads and keeps the file; "play <file>" starts it (loading
    // it first when needed); "close" stops every sound, forgets every file
    // and releases the device, after which "load" and "play" are ignored.
    void command(std::string_view mci_text);

    // The system beep: a short tone through the same device; still sounds
    // after "close".
    void beep();
    // How long until the throttle lets the next beep through (zero when it
    // would now), whole milliseconds rounded up: a caller beeping in a loop
    // need not ask again before.
    std::chrono::milliseconds until_beep_taken() const;

    SoundPlayerCounters counters() const;
    bool is_loaded(std::string_view file) const;
    // Waits until every queued request is handled and nothing sounds any
    // more; false when `timeout` passed first. For tests; the program never
    // waits for sound.
    bool wait_until_idle(std::chrono::milliseconds timeout);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kvel
