// Whole-number conversions. Results that leave the 32-bit range are held at
// its ends rather than overflowing.
#include "shared/number_text.h"

#include <cmath>

namespace kvel {

namespace {

// NaN gives 0; a value at or past either end of the 32-bit range gives that end, so the cast only
// sees values inside it.
std::int32_t clamp_to_int32(long double whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= static_cast<long double>(INT32_MAX)) return INT32_MAX;
    if (whole <= static_cast<long double>(INT32_MIN)) return INT32_MIN;
    return static_cast<std::int32_t>(whole);
}

}  // namespace

// Halves round away from zero: 2.5 truncates from 3.0 to 3, -2.5 from -3.0 to -3.
std::int32_t nearest_whole(long double x) {
    if (x > 0) return clamp_to_int32(std::trunc(x + 0.5L));
    if (x < 0) return clamp_to_int32(std::trunc(x - 0.5L));
    return 0;
}

std::int32_t nearest_whole_even(long double x) {
    if (!std::isfinite(x)) return clamp_to_int32(x);
    const long double below = std::floor(x);
    const long double rest = x - below;  // exact
    long double whole = below;
    // Ties go to the even neighbour: 2.5 has floor 2, even, so stays 2; 3.5 has floor 3, odd, so
    // becomes 4.
    if (rest > 0.5L || (rest == 0.5L && std::fmod(below, 2.0L) != 0)) whole = below + 1;
    return clamp_to_int32(whole);
}

long double truncate_number(long double x) { return std::trunc(x); }

long double floor_number(long double x) { return std::floor(x); }

}  // namespace kvel
