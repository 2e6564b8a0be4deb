// Which entrant names the Name/ID dialog stores: those that some form of
// the settings file keeps. A name holds no control character (no line
// break, tab or the like: bytes 0x00 to 0x1F and 0x7F, which in code page
// 932 are never part of a double-byte character), and a name that the file
// can only keep in double quotes ("," or ":" in it, or a double quote first
// after any blanks) holds no double quote of its own. The file keeps every
// other name, a name written without quotes losing the blanks at its ends.
#pragma once

#include <optional>
#include <string_view>

namespace kvel {

enum class NameFault {
    ControlCharacter,
    DoubleQuote,
    // A character that code page 932 cannot hold (an emoji, say), which
    // only the platform sees: the name's bytes hold a "?" in its place.
    OutsideCodePage,
};

// What in a typed name's bytes keeps it from being stored, if anything.
std::optional<NameFault> name_fault(std::string_view name);

}  // namespace kvel
