// Exact decimal digits of a binary floating-point value, and rounding them
// half upward in magnitude. printf rounds halves to even, so the number
// texts and the formatted fields round on these digits instead.
#pragma once

#include <string>

namespace kvel::detail {

// digits[0] is the first significant digit and stands at 10^exponent.
// No trailing zeros; empty digits mean zero.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// The exact decimal expansion of a finite magnitude (>= 0).
DecimalDigits exact_decimal(double magnitude);

// Keeps `keep` significant digits: when the next digit is 5 or more the kept
// prefix goes up by one in its last place, carrying (so 9.99 kept to two
// digits becomes 1 at the next exponent). keep 0 rounds to the place before
// the first digit; a negative keep gives zero. Trailing zeros are dropped.
DecimalDigits round_half_up(const DecimalDigits& value, int keep);

}  // namespace kvel::detail
