// The Setup dialog's three value fields: the texts they are filled with
// from the options, and the options read back from what they hold.
#pragma once

#include <string_view>

#include "shared/number_text.h"

namespace kvel {

inline constexpr std::string_view kNoValueField = "--";  // no time limit, no port
inline constexpr std::string_view kZeroField = "0";      // typed for "--"

// Race time in seconds shown in minutes (computed, 15 digits), "--" for
// no limit.
Text race_time_field(float race_time);
Text low_limit_field(float low_limit);
// Port number, "--" for none.
Text com_port_field(float com_port);

// Seconds; "0" and "--" mean no limit, anything below 1 minute becomes 1
// minute. Values beyond the float range become the largest finite float
// with their sign; the race-time label bounds the result afterwards.
float race_time_from_field(std::string_view text);
// Any value, unbounded (beyond the float range: largest finite float).
float low_limit_from_field(std::string_view text);
// "0" and "--" mean no port; otherwise clamped to 1..5, fraction kept.
float com_port_from_field(std::string_view text);

// Option flags and check states: 1 sets the box, 0 clears it.
bool flag_checked(float flag);
float flag_from_check(bool checked);

}  // namespace kvel
