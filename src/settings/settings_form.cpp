// The settings file: 24 entrant lines (name, ID) and three option lines,
// 59 items in one stream, lines ended by CR LF.
//
// Texts are written unchanged wherever the reader gives them back so with
// only the blanks at their ends dropped; a text that the reader would split
// at "," ":" or CR, or whose leading double quote or NUL byte it would take
// as no part of it, is written in double quotes, inside which the reader
// keeps every byte up to the next double quote.
#include "settings/settings_form.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <vector>

#include "shared/readable_text.h"
#include "shared/text_file.h"

namespace kvel {

namespace {

// ---- the items of the file, in order ----

// The options, in file order, with the lines they end.
struct OptionItem {
    std::string_view what;
    float Options::*number;
    Text Options::*text;
    bool ends_line;
};

constexpr OptionItem kOptionItems[] = {
    {"the race time", &Options::race_time, nullptr, false},
    {"the minimum lap time", &Options::low_limit, nullptr, true},
    {"the Position announcement option", &Options::say_position, nullptr, false},
    {"the Name announcement option", &Options::say_name, nullptr, false},
    {"the Lap announcement option", &Options::say_lap, nullptr, false},
    {"the lap-time option", &Options::say_lap_time, nullptr, false},
    {"the wave-file sound option", &Options::sound_mci, nullptr, false},
    {"the beep sound option", &Options::sound_beep, nullptr, false},
    {"the no-sound option", &Options::sound_none, nullptr, true},
    {"the port number", &Options::com_port, nullptr, false},
    {"the spare text", nullptr, &Options::settings_spare, true},
};

// One item: where its value lives, what it is in operator words, and the
// line it belongs in.
template <typename Values>
struct Slot {
    std::conditional_t<std::is_const_v<Values>, const Text*, Text*> text = nullptr;
    std::conditional_t<std::is_const_v<Values>, const float*, float*> number = nullptr;
    bool ends_line = false;
    std::string what;
    int line = 0;
};

template <typename Values>
std::vector<Slot<Values>> slots_of(Values& v) {
    std::vector<Slot<Values>> slots;
    for (int k = 0; k < kSettingsRows; ++k) {
        const std::string row = std::to_string(k);
        slots.push_back({&v.names[k], nullptr, false, "the name of entrant " + row, k + 1});
        slots.push_back({nullptr, &v.ids[k], true, "the ID of entrant " + row, k + 1});
    }
    int line = kSettingsRows + 1;
    for (const OptionItem& item : kOptionItems) {
        Slot<Values> s;
        if (item.text) s.text = &(v.opt.*item.text);
        if (item.number) s.number = &(v.opt.*item.number);
        s.ends_line = item.ends_line;
        s.what = std::string(item.what);
        s.line = line;
        if (item.ends_line) ++line;
        slots.push_back(std::move(s));
    }
    return slots;
}

// ---- reading ----

// Whether a text starts as a decimal number does (so that a failed read of
// it means a value beyond the number range).
bool begins_number(std::string_view t) {
    auto digit = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    if (digit(0)) return true;
    if (t.size() >= 2 && t[0] == '.' && digit(1)) return true;
    return t.size() >= 2 && (t[0] == '+' || t[0] == '-') && (digit(1) || t[1] == '.');
}

// What an unreadable number item holds, in operator words.
std::string describe_bad_number(std::string_view raw) {
    if (raw.empty()) return "nothing";
    if (raw.front() == '"') return "the quoted text " + readable_text(raw);
    if (begins_number(raw)) return "the number " + readable_text(raw) + " (too large)";
    return "the text \"" + readable_text(raw) + "\"";
}

// ---- writing ----

std::string quoted_for_message(std::string_view text) { return "(\"" + readable_text(text) + "\")"; }

// The first item in which two sets of values differ ("the name of entrant
// 3"), or an empty text when they are the same: the same texts byte for
// byte and the same number texts.
std::string settings_difference(const SettingsValues& a, const SettingsValues& b) {
    const auto slots_a = slots_of(a);
    const auto slots_b = slots_of(b);
    for (std::size_t i = 0; i < slots_a.size(); ++i) {
        const bool same = slots_a[i].text ? *slots_a[i].text == *slots_b[i].text
                                          : number_text(*slots_a[i].number) == number_text(*slots_b[i].number);
        if (!same) return slots_a[i].what;
    }
    return {};
}

}  // namespace

std::variant<SettingsValues, SettingsReadFailure> read_settings(ItemReader& reader) {
    SettingsValues v;
    for (const Slot<SettingsValues>& s : slots_of(v)) {
        if (reader.at_end()) {
            return SettingsReadFailure{kSettingsErrorCutShort, "it ends before " + s.what +
                                                                   ", which belongs in line " +
                                                                   std::to_string(s.line)};
        }
        if (s.text) {
            *s.text = reader.read_text().value_or(Text());
            continue;
        }
        const std::size_t item_at = reader.position();
        const std::optional<float> number = reader.read_number();
        if (!number) {
            return SettingsReadFailure{kSettingsErrorNotANumber,
                                       "line " + std::to_string(reader.line_number()) + " holds " +
                                           describe_bad_number(reader.item_as_written(item_at)) +
                                           " where " + s.what + " belongs"};
        }
        *s.number = *number;
    }
    return v;
}

std::variant<SettingsValues, SettingsReadFailure> read_settings_bytes(const std::string& bytes) {
    ItemReader reader(bytes);
    return read_settings(reader);
}

std::variant<std::string, SettingsWriteRefusal> settings_file_bytes(const SettingsValues& values) {
    ItemWriter w;
    // The values as the file is to give them back: each text as its item
    // reads back.
    SettingsValues expected = values;
    const std::vector<Slot<SettingsValues>> expected_slots = slots_of(expected);
    std::size_t i = 0;
    for (const Slot<const SettingsValues>& s : slots_of(values)) {
        if (s.text) {
            std::optional<TextItem> item = text_item(*s.text);
            if (!item) {
                return SettingsWriteRefusal{s.what + " " + quoted_for_message(*s.text) +
                                            " holds a double quote together with \",\" \":\" or a "
                                            "line break, or begins with one (after any blanks), "
                                            "which the file cannot keep"};
            }
            w.text(item->bytes);
            *expected_slots[i].text = std::move(item->read_back);
        } else {
            w.number(*s.number);
        }
        if (s.ends_line) w.end_line();
        else w.text(",");
        ++i;
    }

    // What the reader will make of these bytes is what counts.
    auto read_back = read_settings_bytes(w.bytes());
    if (const auto* failure = std::get_if<SettingsReadFailure>(&read_back))
        return SettingsWriteRefusal{"the file would not read back (" + failure->what_is_wrong + ")"};
    const std::string differs = settings_difference(expected, std::get<SettingsValues>(read_back));
    if (!differs.empty()) return SettingsWriteRefusal{differs + " would not read back as written"};
    return w.bytes();
}

}  // namespace kvel
