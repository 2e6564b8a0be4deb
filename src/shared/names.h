// Names compared the way the original platform compares control, form and
// file names: ASCII letters without regard to case, every other byte as is.
#pragma once

#include <string_view>

namespace kvel {

inline bool same_name(std::string_view a, std::string_view b) {
    auto upper = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(static_cast<unsigned char>(a[i])) != upper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace kvel
