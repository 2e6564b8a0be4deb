/*
 * Keeps the time of day in milliseconds from local midnight, read once from the wall clock at
 * construction and carried on by the steady clock, so a later change of the system time does not
 * move it; the time and date texts read the wall clock at each call. now_ms is not wrapped at
 * midnight.
 */
#include "platform/qt/desktop_clock.h"

#include <cstdio>
#include <ctime>

namespace kvel {

namespace {

std::tm local_time(std::chrono::system_clock::time_point wall) {
    const std::time_t t = std::chrono::system_clock::to_time_t(wall);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string two_digit_triple(int a, int b, int c, char separator) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", a % 100, separator, b % 100, separator, c % 100);
    return text;
}

}  // namespace

DesktopClock::DesktopClock(const ClockSource& clock) : clock_(clock), start_(clock.steady_now()) {
    using namespace std::chrono;
    const auto wall = clock_.wall_now();
    const std::tm tm = local_time(wall);
    const auto ms = duration_cast<milliseconds>(wall.time_since_epoch()).count() % 1000;
    // For 13:05:07.250 this is ((13*60+5)*60+7)*1000+250 = 47107250.
    start_ms_of_day_ = ((tm.tm_hour * 60LL + tm.tm_min) * 60 + tm.tm_sec) * 1000 + ms;
}

std::int64_t DesktopClock::now_ms() const {
    using namespace std::chrono;
    return start_ms_of_day_ + duration_cast<milliseconds>(clock_.steady_now() - start_).count();
}

std::string DesktopClock::time_of_day_text() const {
    const std::tm tm = local_time(clock_.wall_now());
    return two_digit_triple(tm.tm_hour, tm.tm_min, tm.tm_sec, ':');
}

std::int64_t DesktopClock::time_of_day_change_ms() const {
    using namespace std::chrono;
    // Whole milliseconds gone of this second: the rest of it, rounded up.
    const auto into_second = floor<milliseconds>(clock_.wall_now().time_since_epoch()).count() % 1000;
    // 250 ms into the wall clock's second gives now_ms() + 750.
    return now_ms() + (1000 - into_second);
}

std::string DesktopClock::date_text() const {
    const std::tm tm = local_time(clock_.wall_now());
    // tm_year counts from 1900 and is cut to two digits by the % 100 in two_digit_triple.
    return two_digit_triple(tm.tm_year, tm.tm_mon + 1, tm.tm_mday, '/');
}

void DesktopClock::sleep_ms(int ms) const { clock_.sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace kvel
