// The settings file's contents without the file: the 24 entrant names and
// IDs and the options, turned into the file's bytes and read back from
// them. Every text that the reader gives back can be written so that it
// reads back the same. A text written without quotes reads back without the
// blanks at its ends; a value that no form of the file gives back (a text
// with a double quote that also needs quotes, a number beyond the file's
// range) is refused, never written changed.
#pragma once

#include <array>
#include <string>
#include <variant>

#include "program/program.h"
#include "shared/edition.h"
#include "shared/number_text.h"
#include "shared/text_file.h"

namespace kvel {

struct SettingsValues {
    std::array<Text, kSettingsRows> names;
    std::array<float, kSettingsRows> ids{};
    Options opt;
};

// Error numbers of a file that cannot be read.
inline constexpr int kSettingsErrorCutShort = 62;
inline constexpr int kSettingsErrorNotANumber = 13;

struct SettingsReadFailure {
    int error_number = 0;
    std::string what_is_wrong;  // "line 7 holds the text "abc" where ..."
};

struct SettingsWriteRefusal {
    std::string what_is_wrong;  // "the name of entrant 2 ("...") holds ..."
};

// Reads the 59 items and nothing after them.
std::variant<SettingsValues, SettingsReadFailure> read_settings(ItemReader& reader);
std::variant<SettingsValues, SettingsReadFailure> read_settings_bytes(const std::string& bytes);
// The whole file, ended by CR LF (the closing 0x1A is the file writer's).
// Checked by reading it back: texts must come back as their items were
// written (an unquoted text without the blanks at its ends, a quoted one
// byte for byte) and numbers as their number texts.
std::variant<std::string, SettingsWriteRefusal> settings_file_bytes(const SettingsValues& values);

}  // namespace kvel
