// The settings file's round trip as a property, shared by the tests and the
// fuzz target: any entrant table and options that the program can hold are
// written to a file that reads back with every item in place; loading it
// gives each text back without the blanks at its ends where the file holds
// it unquoted, everything else byte for byte, and each number as its number
// text (which is what the file keeps of it); and saving what was loaded
// gives a file that loads as the same values and saves as the same bytes.
// The file holds a text in double quotes only where the reader needs them.
//
// What the program can hold: what start-up reads from any file that reads,
// names that the Name/ID dialog stores, and any finite number.
#pragma once

#include <algorithm>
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

// Whether the file can keep a text only in double quotes: unquoted, the
// reader would end it at "," ":" or CR, or skip a NUL byte or take a double
// quote as an opening quote where the text begins after its blanks.
inline bool needs_quotes(std::string_view text) {
    if (text.find_first_of(std::string_view(",:\r")) != std::string_view::npos) return true;
    const std::size_t first = text.find_first_not_of(' ');
    return first != std::string_view::npos && (text[first] == '"' || text[first] == '\0');
}

// The text as the file gives it back: quoted byte for byte, unquoted
// without the blanks at its ends.
inline std::string as_read_back(std::string_view text) {
    if (needs_quotes(text)) return std::string(text);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The values as the file gives them back.
inline SettingsValues as_read_back(SettingsValues values) {
    for (Text& name : values.names) name = as_read_back(name);
    values.opt.settings_spare = as_read_back(values.opt.settings_spare);
    return values;
}

// An empty text when `back` is `expected`, else what differs.
inline std::string difference(const SettingsValues& expected, const SettingsValues& back) {
    auto same_number = [](float a, float b) { return number_text(a) == number_text(b); };
    for (int k = 0; k < kSettingsRows; ++k) {
        if (back.names[k] != expected.names[k]) return "the name of row " + std::to_string(k) + " changed";
        if (!same_number(back.ids[k], expected.ids[k])) return "the ID of row " + std::to_string(k) + " changed";
    }
    const Options& a = expected.opt;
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
    return {};
}

// The file's bytes for `values` and what they load as, or what broke.
inline std::variant<std::pair<std::string, SettingsValues>, std::string> saved_and_loaded(const SettingsValues& values) {
    auto written = settings_file_bytes(values);
    if (const auto* refusal = std::get_if<SettingsWriteRefusal>(&written))
        return "the write was refused: " + refusal->what_is_wrong;
    std::string bytes = std::get<std::string>(written);
    auto read = read_settings_bytes(bytes);
    if (const auto* failure = std::get_if<SettingsReadFailure>(&read))
        return "the written file does not read: " + failure->what_is_wrong;
    return std::pair{std::move(bytes), std::get<SettingsValues>(read)};
}

// An empty text when the property holds for `values`, else what broke.
inline std::string round_trip_fault(const SettingsValues& values) {
    auto first = saved_and_loaded(values);
    if (const auto* fault = std::get_if<std::string>(&first)) return *fault;
    const auto& [bytes, back] = std::get<std::pair<std::string, SettingsValues>>(first);
    if (std::string d = difference(as_read_back(values), back); !d.empty()) return d;

    // The quotes of the file are the texts' own and two around each text
    // that needs them.
    std::size_t quotes = 0;
    auto count_quotes = [&](const Text& text) {
        quotes += static_cast<std::size_t>(std::count(text.begin(), text.end(), '"')) + (needs_quotes(text) ? 2 : 0);
    };
    std::for_each(values.names.begin(), values.names.end(), count_quotes);
    count_quotes(values.opt.settings_spare);
    if (static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '"')) != quotes)
        return "the file holds double quotes that no text needs";

    auto second = saved_and_loaded(back);
    if (const auto* fault = std::get_if<std::string>(&second)) return "saved again, " + *fault;
    const auto& [bytes_again, back_again] = std::get<std::pair<std::string, SettingsValues>>(second);
    if (std::string d = difference(back, back_again); !d.empty()) return "saved again and loaded, " + d;
    auto third = settings_file_bytes(back_again);
    if (!std::holds_alternative<std::string>(third) || std::get<std::string>(third) != bytes_again)
        return "a third save gives other bytes";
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
