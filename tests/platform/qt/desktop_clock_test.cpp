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

TEST(DesktopClock, TellsTheMomentTheTimeOfDayTextChanges) {
    for (int into_second : {0, 1, 250, 999}) {
        SCOPED_TRACE(into_second);
        test::ManualClock clock(local_time(2024, 6, 30, 12, 0, 0, into_second));
        const DesktopClock desktop(clock);
        const std::int64_t change = desktop.time_of_day_change_ms();
        EXPECT_EQ(change - desktop.now_ms(), 1000 - into_second);
        clock.advance(std::chrono::milliseconds(change - desktop.now_ms() - 1));
        EXPECT_EQ(desktop.time_of_day_text(), "12:00:00") << "a millisecond before";
        clock.advance(1ms);
        EXPECT_EQ(desktop.time_of_day_text(), "12:00:01");
    }
    // The calendar clock set to another time: the moment follows its seconds.
    test::ManualClock clock(local_time(2024, 6, 30, 12, 0, 0, 100));
    const DesktopClock desktop(clock);
    clock.shift_wall(-400ms);
    EXPECT_EQ(desktop.time_of_day_change_ms() - desktop.now_ms(), 300);
}

}  // namespace
}  // namespace kvel
