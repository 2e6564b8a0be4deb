// Which entrant names the Name/ID dialog stores. A name holds no control
// character (no line break, tab or the like: bytes 0x00 to 0x1F and 0x7F,
// which in code page 932 are never part of a double-byte character), and
// the settings file must give it back byte for byte: a name that needs the
// file's double quotes ("," or ":" in it, a blank at either end, a double
// quote at its start) cannot hold a double quote as well.
#pragma once

#include <optional>
#include <string_view>

namespace kvel {

enum class NameFault { ControlCharacter, DoubleQuote };

// What keeps a typed name from being stored, if anything.
std::optional<NameFault> name_fault(std::string_view name);

}  // namespace kvel
