/*
 * Builds settings-file text for tests. SettingsBuilder holds entrant rows, two times, seven flags,
 * a port number and a spare text. text() lays these out as CRLF-ended lines followed by one 0x1A
 * byte. Every number goes through number_item. sample_settings fills rows 0 to 23 and sets three
 * flags.
 */
#include "support/settings_builder.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace kvel::test {

namespace {

// The enum values index flags_ and so fix the order of items on the flags line.
enum Flag { kSayPosition, kSayName, kSayLap, kSayLapTime, kSoundMci, kSoundBeep, kSoundNone };

}  // namespace

std::string number_item(double value) {
    char digits[32];
    // %G keeps at most six significant digits and drops trailing zeros: 101 prints as "101", and
    // 1234567 as "1.23457E+06". The sign is added separately, so the absolute value is formatted.
    std::snprintf(digits, sizeof digits, "%.6G", std::fabs(value));
    std::string text = digits;
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);  // ".5", not "0.5"
    // Gives a leading minus or blank and a trailing blank: -0.5 becomes "-.5 " and 101 becomes "
    // 101 ".
    return (value < 0 ? "-" : " ") + text + " ";
}

SettingsBuilder::SettingsBuilder() = default;

SettingsBuilder& SettingsBuilder::entrant(int row, std::string name, double id) {
    // The row is checked against the size of rows_, and an index outside it throws
    // std::out_of_range.
    if (row < 0 || row >= static_cast<int>(rows_.size())) throw std::out_of_range("settings row");
    rows_[row] = Row{std::move(name), id};
    return *this;
}

SettingsBuilder& SettingsBuilder::race_time(double seconds) { race_time_ = seconds; return *this; }
SettingsBuilder& SettingsBuilder::low_limit(double seconds) { low_limit_ = seconds; return *this; }
SettingsBuilder& SettingsBuilder::say_position(double flag) { flags_[kSayPosition] = flag; return *this; }
SettingsBuilder& SettingsBuilder::say_name(double flag) { flags_[kSayName] = flag; return *this; }
SettingsBuilder& SettingsBuilder::say_lap(double flag) { flags_[kSayLap] = flag; return *this; }
SettingsBuilder& SettingsBuilder::say_lap_time(double flag) { flags_[kSayLapTime] = flag; return *this; }
SettingsBuilder& SettingsBuilder::sound_mci(double flag) { flags_[kSoundMci] = flag; return *this; }
SettingsBuilder& SettingsBuilder::sound_beep(double flag) { flags_[kSoundBeep] = flag; return *this; }
SettingsBuilder& SettingsBuilder::sound_none(double flag) { flags_[kSoundNone] = flag; return *this; }
SettingsBuilder& SettingsBuilder::com_port(double port) { com_port_ = port; return *this; }
SettingsBuilder& SettingsBuilder::spare(std::string text) { spare_ = std::move(text); return *this; }

std::string SettingsBuilder::text() const {
    const std::string crlf = "\r\n";
    std::string out;
    // Each row gives a line such as "Car01, 101 " followed by CRLF.
    for (const Row& row : rows_) out += row.name + "," + number_item(row.id) + crlf;
    out += number_item(race_time_) + "," + number_item(low_limit_) + crlf;
    // A comma goes before every flag except the first.
    for (std::size_t i = 0; i < flags_.size(); ++i) out += (i ? "," : "") + number_item(flags_[i]);
    out += crlf;
    // The spare text is written as given, without number formatting.
    out += number_item(com_port_) + "," + spare_ + crlf;
    out += '\x1A';
    return out;
}

std::string sample_settings() {
    SettingsBuilder b;
    for (int k = 0; k < 24; ++k) {
        const int n = k + 1;
        // n / 10 and n % 10 make two-digit names, so k = 0 gives "Car01" with id 101, and k = 23
        // gives "Car24" with id 124.
        b.entrant(k, "Car" + std::to_string(n / 10) + std::to_string(n % 10), 101 + k);
    }
    // Only these three flags are set; the rest keep the values flags_ starts with.
    return b.say_position(1).say_name(1).say_lap(1).sound_beep(1).text();
}

}  // namespace kvel::test
