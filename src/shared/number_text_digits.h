// Exact decimal digits of a binary floating-point value, and rounding them
// half upward in magnitude. printf rounds halves to even, so the number
// texts and the formatted fields round on these digits instead.
#pragma once

#include <cstdint>
#include <optional>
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

// round_half_up(exact_decimal(magnitude), keep), by a short cut for a whole
// number of at most `keep` digits (lap counts, row numbers, hundredths).
DecimalDigits significant_half_up(double magnitude, int keep);

// 10^n for n from 0 to 18.
std::uint64_t power_of_ten(int n);

// magnitude x 10^places rounded half upward, which is the exact expansion
// rounded half upward at 10^-places, in whole-number arithmetic on the
// float's bits; nothing when places is outside 0 to 9 or the result would
// pass 2^63.
std::optional<std::uint64_t> scaled_half_up(float magnitude, int places);

}  // namespace kvel::detail
