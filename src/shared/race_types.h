// Command codes, race states, signal states and the other shared constants.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kvel {

// Command codes as they stand in command_code (compared case-sensitively).
namespace cmd {
inline constexpr std::string_view kSave = "A", kStart = "S", kCount = "C", kReset = "R",
                                  kNameId = "N", kSetup = "T", kExit = "E", kInfo = "I",
                                  kHelp = "H";
inline constexpr std::string_view kOk = "O", kCancel = "I", kAllClear = "U";
}  // namespace cmd

// Whether command_code is exactly one of the given codes.
inline bool code_is(const std::string& code, std::initializer_list<std::string_view> codes) {
    for (std::string_view c : codes)
        if (code == c) return true;
    return false;
}

enum SignalState { SIGNAL_IDLE = 0, SIGNAL_MARKED = 1, SIGNAL_RELEASED = 2 };

// Characters sent to the timing receiver.
inline constexpr std::string_view SIGNAL_COUNTDOWN = "1", SIGNAL_MARK = "9", SIGNAL_RELEASE = "5";

inline constexpr int START_ID = 201;
inline constexpr int SOUND_CHECK_ID = 202;
inline constexpr int CLEAR_CODE_BASE = 50;
inline constexpr int TIME_GRID_MS = 10;
// A millisecond reading cut down to the 10 ms grid.
inline std::int64_t on_time_grid(std::int64_t ms) { return ms / TIME_GRID_MS * TIME_GRID_MS; }
inline constexpr int COUNTDOWN_TICKS = 10;
inline constexpr int BEEP_BURST_MS = 300;
inline constexpr int START_RELEASE_MS = 1000;
inline constexpr int SIGNAL_GAP_MS = 20;
inline constexpr float TIME_UP_WINDOW_S = 0.2f;
inline constexpr float TIME_UP_BEEP_S = 1.0f;
inline constexpr float RELEASE_DELAY_S = 3.0f;

// Captions read back as the race state.
inline constexpr std::string_view kCaptionStart = "Start(S+)", kCaptionStop = "Stop(S+)",
                                  kCaptionEnd = "End (S+)", kCaptionCountStart = "CountStart(C.)",
                                  kCaptionPositionVoice = "Position/Voice(C.)";

// Error numbers shown with a failure.
inline constexpr int kErrorPortOpen = 60, kErrorQueue = 61, kErrorBreak = 27, kErrorLine = 53;

}  // namespace kvel
