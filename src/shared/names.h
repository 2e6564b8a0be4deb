// Control, form and file names, and the sound commands' verbs, compared
// without regard to the case of ASCII letters; every other byte counts as
// it is, whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace kvel {

inline char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

// The name with its ASCII letters in upper case.
inline std::string upper_name(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = ascii_upper(c);
    return out;
}

inline bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    return true;
}

}  // namespace kvel
