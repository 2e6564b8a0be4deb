// Settings files made by hand for tests, in the exact file format: 24
// entrant lines (name, ID), race time and minimum lap, the seven flags, port
// and spare text, each line ended by CR LF, then one 0x1A.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace kvel::test {

// A number item as the file holds it: the sign position (a blank, or "-"),
// up to six significant digits without a 0 before the point, one blank.
// Written here independently so that fixtures do not depend on the code
// under test.
std::string number_item(double value);

class SettingsBuilder {
public:
    // 24 empty rows with ID 0; race time 600 s, minimum lap 5 s; every flag
    // 0; no port; empty spare text.
    SettingsBuilder();

    SettingsBuilder& entrant(int row, std::string name, double id);
    SettingsBuilder& race_time(double seconds);
    SettingsBuilder& low_limit(double seconds);
    SettingsBuilder& say_position(double flag);
    SettingsBuilder& say_name(double flag);
    SettingsBuilder& say_lap(double flag);
    SettingsBuilder& say_lap_time(double flag);
    SettingsBuilder& sound_mci(double flag);
    SettingsBuilder& sound_beep(double flag);
    SettingsBuilder& sound_none(double flag);
    SettingsBuilder& com_port(double port);
    SettingsBuilder& spare(std::string text);

    std::string text() const;

private:
    struct Row {
        std::string name;
        double id = 0;
    };
    std::array<Row, 24> rows_{};
    double race_time_ = 600, low_limit_ = 5;
    // In file order: say_position, say_name, say_lap, say_lap_time,
    // sound_mci, sound_beep, sound_none.
    std::array<double, 7> flags_{};
    double com_port_ = 0;
    std::string spare_;
};

// Entrants "Car01" to "Car24" with IDs 101 to 124, race time 600 s, minimum
// lap 5 s, announcement of position, name and laps, beeps, no port.
std::string sample_settings();

// The 27 lines of a good settings file, without line ends: three named
// entrants, 21 unnamed ones, a 600 s race with a 5 s minimum lap, Position,
// Name and BEEP on, port 1, an empty spare text.
inline std::vector<std::string> sample_settings_lines() {
    std::vector<std::string> lines = {"Tom, 12 ", ", 0 ", "Ann Lee,-3 "};
    for (int k = 3; k < 24; ++k) lines.push_back(", " + std::to_string(k) + " ");
    lines.push_back(" 600 , 5 ");
    lines.push_back(" 1 , 1 , 0 , 0 , 0 , 1 , 0 ");
    lines.push_back(" 1 ,");
    return lines;
}

// Lines joined by CR LF, then `tail` (what a written file ends with by default).
inline std::string settings_file_of(const std::vector<std::string>& lines,
                                    const std::string& tail = "\r\n\x1A") {
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) bytes += (i ? "\r\n" : "") + lines[i];
    return bytes + tail;
}

}  // namespace kvel::test
