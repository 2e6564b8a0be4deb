// The race clock: seconds since the start in whole hundredths, and its four
// two-character texts.
#pragma once

#include <cstdint>

#include "shared/number_text.h"
#include "shared/race_types.h"

namespace kvel {

// The countdown's hold in hundredths of a second from a draw r in (0, 1):
// r x 130 + 20, stored single precision.
float start_delay_from(double r);
// The hold as a count of 10 ms pause units, halves upward (20.5 -> 21).
int hold_units(float start_delay);

// floor((now - start) / 10) / 100, stored single precision.
float race_clock_at(std::int64_t now_ms, std::int64_t race_start_ms);
// The now_ms moment of the race clock's next step after `now_ms`: the next
// multiple of 10 ms from the start.
std::int64_t next_clock_step_ms(std::int64_t now_ms, std::int64_t race_start_ms);

struct ClockTexts {
    Text hh, mm, ss, cc;
};

// The texts are characters 4 and 5 of the number text of p / 100 + 1.001,
// which gives two digits with a leading zero for p from 0 to 99.
ClockTexts clock_texts(float race_clock);

}  // namespace kvel
