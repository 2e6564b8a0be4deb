// The settings file: 24 entrant lines (name, ID) and three option lines,
// 59 items in one stream, lines ended by CR LF and the file by 0x1A.
//
// File name and case: the edition's name ("kvel119.dat", or "KVEL119.dat")
// is looked up in the working directory; when no file has exactly that name,
// a file whose name differs only in upper and lower case is taken instead,
// and the file is written back under the name found. Editions started in one
// folder therefore share one file, as they do where file names ignore case.
//
// Texts the reader would split: a name or spare text holding "," or ":" is
// written in double quotes, which the reader takes whole. A double quote
// cannot stand inside such a quoted item, and an unquoted text that begins
// with one is read as an unclosed quoted item; in a text that holds "," or
// ":" or begins with a double quote, every double quote is therefore written
// as "'". All other texts are written unchanged.
#include "settings/settings_file.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "program/program.h"
#include "shared/cp932_chars.h"
#include "shared/names.h"
#include "shared/number_text.h"
#include "shared/text_file.h"

namespace kvel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCaption = "Korvik Vimo";
constexpr std::string_view kPlace = "load_settings";

// Error numbers of the start-up failures.
constexpr int kErrorNotFound = 53;
constexpr int kErrorCannotOpen = 75;
constexpr int kErrorCutShort = 62;
constexpr int kErrorNotANumber = 13;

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

// Everything the file holds, copied out of the program or read in whole
// before it replaces the program's values.
struct SettingsValues {
    std::array<Text, kSettingsRows> names;
    std::array<float, kSettingsRows> ids{};
    Options opt;
};

// One item: where its value lives, what it is in operator words, and the
// line it belongs in.
struct Slot {
    Text* text = nullptr;
    float* number = nullptr;
    bool ends_line = false;
    std::string what;
    int line = 0;
};

std::vector<Slot> slots_of(SettingsValues& v) {
    std::vector<Slot> slots;
    for (int k = 0; k < kSettingsRows; ++k) {
        const std::string row = std::to_string(k);
        slots.push_back({&v.names[k], nullptr, false, "the name of entrant " + row, k + 1});
        slots.push_back({nullptr, &v.ids[k], true, "the ID of entrant " + row, k + 1});
    }
    int line = kSettingsRows + 1;
    for (const OptionItem& item : kOptionItems) {
        Slot s;
        s.text = item.text ? &(v.opt.*item.text) : nullptr;
        s.number = item.number ? &(v.opt.*item.number) : nullptr;
        s.ends_line = item.ends_line;
        s.what = std::string(item.what);
        s.line = line;
        if (item.ends_line) ++line;
        slots.push_back(std::move(s));
    }
    return slots;
}

SettingsValues values_of(const Program& prog) {
    SettingsValues v;
    v.names = prog.ent.entrant_name;
    v.ids = prog.ent.entrant_id;
    v.opt = prog.opt;
    return v;
}

// ---- the file's name ----

// The edition's file when it exists, else an existing file whose name
// differs only in case (the first in byte order), else the edition's name.
fs::path settings_path(Program& prog) {
    const fs::path dir = prog.p.working_directory();
    const std::string name(prog.ed.settings_file);
    std::error_code ec;
    if (fs::exists(dir / name, ec)) return dir / name;

    std::vector<std::string> variants;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string found = it->path().filename().string();
        if (same_name(found, name)) variants.push_back(std::move(found));
    }
    if (variants.empty()) return dir / name;
    return dir / *std::min_element(variants.begin(), variants.end());
}

// ---- writing ----

bool begins_with_quote(std::string_view text) {
    const auto first = text.find_first_not_of(std::string_view(" \0", 2));
    return first != std::string_view::npos && text[first] == '"';
}

// The bytes of a text item that reads back whole (see the file comment).
Text text_item(std::string_view text) {
    const bool has_separator = text.find_first_of(",:") != std::string_view::npos;
    if (!has_separator && !begins_with_quote(text)) return Text(text);
    Text safe(text);
    std::replace(safe.begin(), safe.end(), '"', '\'');
    return has_separator ? "\"" + safe + "\"" : safe;
}

std::string settings_bytes(const Program& prog) {
    SettingsValues v = values_of(prog);
    ItemWriter w;
    for (const Slot& s : slots_of(v)) {
        if (s.text) w.text(text_item(*s.text));
        else w.number(*s.number);
        if (s.ends_line) w.end_line();
        else w.text(",");
    }
    return w.bytes();
}

// ---- reading ----

// What stands where an item begins, as the operator would see it in the
// file: blanks before it skipped, up to its separator, at most 40 bytes.
Text shortened(std::string_view text) {
    constexpr std::size_t kMax = 40;
    if (text.size() <= kMax) return Text(text);
    std::size_t cut = 0;
    while (cut < text.size()) {
        const std::size_t next = cut + (is_lead_byte(static_cast<unsigned char>(text[cut])) ? 2 : 1);
        if (next > kMax) break;
        cut = next;
    }
    return Text(text.substr(0, cut)) + "...";
}

Text raw_item_at(std::string_view bytes, std::size_t pos) {
    std::size_t end = bytes.size();
    if (end > 0 && bytes[end - 1] == '\x1A') --end;
    while (pos < end && (bytes[pos] == ' ' || bytes[pos] == '\0')) ++pos;
    if (pos >= end) return Text();

    std::size_t stop = pos;
    if (bytes[pos] == '"') {
        const std::size_t close = bytes.find_first_of("\"\r", pos + 1);
        stop = (close < end && bytes[close] == '"') ? close + 1 : std::min(close, end);
    } else {
        stop = std::min(bytes.find_first_of(",:\r", pos), end);
    }
    std::string_view text = bytes.substr(pos, stop - pos);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return shortened(text);
}

// Whether a text starts as a decimal number does (so that a failed read of
// it means a value beyond the number range).
bool begins_number(std::string_view t) {
    auto digit = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    if (digit(0)) return true;
    if (t.size() >= 2 && t[0] == '.' && digit(1)) return true;
    return t.size() >= 2 && (t[0] == '+' || t[0] == '-') && (digit(1) || t[1] == '.');
}

// What an unreadable number item holds, in operator words.
std::string describe_bad_number(const Text& raw) {
    if (raw.empty()) return "nothing";
    if (raw.front() == '"') return "the quoted text " + raw;
    if (begins_number(raw)) return "the number " + raw + " (too large)";
    return "the text \"" + raw + "\"";
}

[[noreturn]] void fail_unreadable(Program& prog, int number, const std::string& file,
                                  const std::string& what_is_wrong) {
    fail(prog, number, kPlace,
         "The settings file " + file + " cannot be read: " + what_is_wrong +
             ". Correct the file or put a good copy in its place, then start Korvik Vimo again.");
}

}  // namespace

void load_settings(Program& prog) {
    const fs::path path = settings_path(prog);
    const std::string file = path.filename().string();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        fail(prog, kErrorNotFound, kPlace,
             "The settings file " + file + " was not found in " + path.parent_path().string() +
                 ". Korvik Vimo keeps its entrants and options in that file and cannot start "
                 "without it: put the file in that folder, then start Korvik Vimo again.");
    }

    auto whole = read_whole_file(path);
    if (const FileError* error = std::get_if<FileError>(&whole)) {
        fail(prog, kErrorCannotOpen, kPlace,
             "The settings file " + file + " in " + path.parent_path().string() +
                 " cannot be opened. " + error->message);
    }
    const std::string bytes = std::get<std::string>(std::move(whole));

    SettingsValues v = values_of(prog);
    ItemReader reader(bytes);
    for (const Slot& s : slots_of(v)) {
        if (reader.at_end()) {
            fail_unreadable(prog, kErrorCutShort, file,
                            "it ends before " + s.what + ", which belongs in line " +
                                std::to_string(s.line));
        }
        if (s.text) {
            *s.text = reader.read_text().value_or(Text());
            continue;
        }
        const std::size_t item_at = reader.position();
        const std::optional<float> number = reader.read_number();
        if (!number) {
            fail_unreadable(prog, kErrorNotANumber, file,
                            "line " + std::to_string(reader.line_number()) + " holds " +
                                describe_bad_number(raw_item_at(bytes, item_at)) + " where " +
                                s.what + " belongs");
        }
        *s.number = *number;
    }

    prog.ent.entrant_name = v.names;
    prog.ent.entrant_id = v.ids;
    prog.opt = v.opt;
}

bool save_settings(Program& prog) {
    const fs::path path = settings_path(prog);
    if (auto error = replace_text_file(path, settings_bytes(prog))) {
        prog.p.show_message(kCaption, "The settings were not saved in " + path.string() + ". " +
                                          error->message +
                                          " The entrants and options stay as they are in "
                                          "Korvik Vimo; the file keeps its earlier contents.");
        return false;
    }
    return true;
}

}  // namespace kvel
