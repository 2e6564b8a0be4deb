/*
 * Converts between platform milliseconds and the race clock in seconds, and splits a clock into
 * two-digit texts. The clock advances in whole hundredths counted from race_start_ms.
 * next_clock_step_ms gives the next moment the clock changes, so a loop can sleep until then.
 */
#include "race/race_clock.h"

#include "shared/race_types.h"

namespace kvel {

namespace {

constexpr float kTwoDigitBias = 1.001f;
constexpr float kHundredthsBias = 1.0001f;

Text digits_of(long double p) {
    // Adding the bias puts a leading 1 before the two digits; with the leading blank, 7 becomes "
    // 1.071", and characters 4 and 5 give "07".
    return mid_text(computed_number_text(p / 100 + static_cast<long double>(kTwoDigitBias)), 4, 2);
}

}  // namespace

float start_delay_from(double r) { return to_stored(static_cast<long double>(r) * 130 + 20); }

int hold_units(float start_delay) { return nearest_whole(start_delay); }

float race_clock_at(std::int64_t now_ms, std::int64_t race_start_ms) {
    // The division truncates: 1234 ms elapsed give 123 hundredths, a clock of 1.23 s.
    const std::int64_t hundredths = (now_ms - race_start_ms) / 10;
    return static_cast<float>(static_cast<long double>(hundredths) / 100);
}

std::int64_t next_clock_step_ms(std::int64_t now_ms, std::int64_t race_start_ms) {
    const std::int64_t since = now_ms - race_start_ms;
    // The floor also holds before the start: -5 ms gives steps -1, so the next step is
    // race_start_ms itself.
    const std::int64_t steps = since >= 0 ? since / 10 : -((-since + 9) / 10);  // floor
    return race_start_ms + (steps + 1) * 10;
}

ClockTexts clock_texts(float race_clock) {
    const long double clock = race_clock;
    ClockTexts t;
    t.cc = mid_text(computed_number_text((clock - floor_number(clock)) +
                                         static_cast<long double>(kHundredthsBias)),
                    4, 2);
    const float total_s = to_stored(floor_number(clock));
    const float total_min = to_stored(floor_number(clock / 60));
    const float hours = to_stored(floor_number(clock / 3600));
    t.ss = digits_of(static_cast<long double>(total_s) - 60 * static_cast<long double>(total_min));
    t.mm = digits_of(static_cast<long double>(total_min) - 60 * static_cast<long double>(hours));
    t.hh = digits_of(hours);
    return t;
}

}  // namespace kvel
