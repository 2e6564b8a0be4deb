// The desktop clock on a clock moved by hand: the millisecond count runs
// on across midnight and through changes of the calendar clock, while the
// texts show the local time of day and date.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/qt/desktop_clock.h"
#include "support/manual_clock.h"

namespace kvel {
namespace {

using namespace std::chrono_literals;

std::chrono::system_clock::time_point local_time(int year, int month, int day, int h, int m, int s, int ms) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(ms);
}

TEST(DesktopClock, CountRunsOnAcrossMidnightWhileTheTextsShowTheLocalTime) {
    test::ManualClock clock(local_time(2024, 6, 30, 23, 59, 59, 500));
    const DesktopClock desktop(clock);
    EXPECT_EQ(desktop.now_ms(), 86'399'500);
    EXPECT_EQ(desktop.time_of_day_text(), "23:59:59");
    EXPECT_EQ(desktop.date_text(), "24/06/30");

    desktop.sleep_ms(600);  // a pause lets the clock's time pass
    EXPECT_EQ(desktop.now_ms(), 86'400'100) << "no restart at midnight";
    EXPECT_EQ(desktop.time_of_day_text(), "00:00:00");
    EXPECT_EQ(desktop.date_text(), "24/07/01");

    // The calendar clock set back an hour: the count goes on undisturbed.
    clock.shift_wall(-1h);
    clock.advance(400ms);
    EXPECT_EQ(desktop.now_ms(), 86'400'500);
    EXPECT_EQ(desktop.time_of_day_text(), "23:00:00");
}

}  // namespace
}  // namespace kvel
