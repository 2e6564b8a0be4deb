// What a plain-text clipboard holds of a text the program puts on it: the
// text up to its first NUL byte, where a plain text ends (a name from a
// hand-edited settings file may hold one). Both platforms take it so.
#pragma once

#include <string_view>

namespace kvel {

inline std::string_view clipboard_text(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace kvel
