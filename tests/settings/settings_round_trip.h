// The settings file's round trip as a property, shared by the tests and the
// fuzz target: any entrant table and options that the program can hold,
// written and read back, are the same values (texts byte for byte, numbers
// as their number texts, which is what the file keeps of them), and written
// again give the same bytes.
//
// What the program can hold: what start-up reads from any file that reads,
// names that the Name/ID dialog stores, and any finite number.
#pragma once

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "settings/name_entry.h"
#include "settings/settings_form.h"
#include "shared/text_file.h"

namespace kvel::test {

// An empty text when the property holds for `values`, else what broke.
inline std::string round_trip_fault(const SettingsValues& values) {
    auto written = settings_file_bytes(values);
    if (const auto* refusal = std::get_if<SettingsWriteRefusal>(&written))
        return "the write was refused: " + refusal->what_is_wrong;
    const std::string& bytes = std::get<std::string>(written);
    auto read = read_settings_bytes(bytes);
    if (const auto* failure = std::get_if<SettingsReadFailure>(&read))
        return "the written file does not read: " + failure->what_is_wrong;
    const SettingsValues& back = std::get<SettingsValues>(read);

    auto same_number = [](float a, float b) { return number_text(a) == number_text(b); };
    for (int k = 0; k < kSettingsRows; ++k) {
        if (back.names[k] != values.names[k]) return "the name of row " + std::to_string(k) + " changed";
        if (!same_number(back.ids[k], values.ids[k])) return "the ID of row " + std::to_string(k) + " changed";
    }
    const Options& a = values.opt;
    const Options& b = back.opt;
    const std::pair<float, float> numbers[] = {
        {a.race_time, b.race_time},   {a.low_limit, b.low_limit},   {a.say_position, b.say_position},
        {a.say_name, b.say_name},     {a.say_lap, b.say_lap},       {a.say_lap_time, b.say_lap_time},
        {a.sound_mci, b.sound_mci},   {a.sound_beep, b.sound_beep}, {a.sound_none, b.sound_none},
        {a.com_port, b.com_port},
    };
    for (const auto& [before, after] : numbers)
        if (!same_number(before, after)) return "an option changed: " + number_text(before) + " became " + number_text(after);
    if (b.settings_spare != a.settings_spare) return "the spare text changed";

    auto again = settings_file_bytes(back);
    if (!std::holds_alternative<std::string>(again) || std::get<std::string>(again) != bytes)
        return "a second write gives other bytes";
    return {};
}

// The values that start-up takes from a file's bytes, or none when it does
// not read.
inline std::optional<SettingsValues> loaded_from(const std::string& file) {
    auto read = read_settings_bytes(file);
    if (auto* values = std::get_if<SettingsValues>(&read)) return *values;
    return std::nullopt;
}

// A number typed as `text` (any dialog field gives one of these), or, for
// four bytes, any finite float with those bits.
inline float typed_number(std::string_view text) {
    if (text.size() == sizeof(float)) {
        float bits = 0;
        std::memcpy(&bits, text.data(), sizeof bits);
        if (std::isfinite(bits)) return bits;
    }
    return to_stored(text_to_number(text));
}

// Values as an operator could leave them, from pieces of text: the first
// 24 pieces are typed names (a name the dialog refuses leaves the row as
// it was), the next 24 typed IDs, then the ten numeric options; the spare
// text, which only a file gives, is what the reader makes of the next
// piece.
inline SettingsValues typed_over(SettingsValues values, const std::vector<std::string>& pieces) {
    auto piece = [&](std::size_t i) -> std::optional<std::string_view> {
        if (i < pieces.size()) return std::string_view(pieces[i]);
        return std::nullopt;
    };
    for (int k = 0; k < kSettingsRows; ++k) {
        if (auto name = piece(k); name && !name_fault(*name)) values.names[k] = std::string(*name);
        if (auto id = piece(kSettingsRows + k)) values.ids[k] = typed_number(*id);
    }
    float* const options[] = {&values.opt.race_time,  &values.opt.low_limit,   &values.opt.say_position,
                              &values.opt.say_name,   &values.opt.say_lap,     &values.opt.say_lap_time,
                              &values.opt.sound_mci,  &values.opt.sound_beep,  &values.opt.sound_none,
                              &values.opt.com_port};
    std::size_t next = 2 * kSettingsRows;
    for (float* option : options)
        if (auto text = piece(next++)) *option = typed_number(*text);
    if (auto spare = piece(next)) values.opt.settings_spare = ItemReader(std::string(*spare) + "\r\n").read_text().value_or("");
    return values;
}

}  // namespace kvel::test
