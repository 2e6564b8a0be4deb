// Byte-wise text operations on code page 932 texts.
#include "shared/number_text.h"

#include <algorithm>

#include "shared/cp932_chars.h"

namespace kvel {

namespace {

bool is_blank_at(std::string_view t, std::size_t i, std::size_t len) {
    if (len == 1) return t[i] == ' ';
    return static_cast<unsigned char>(t[i]) == 0x81 && static_cast<unsigned char>(t[i + 1]) == 0x40;
}

}  // namespace

Text mid_text(std::string_view text, int start, int count) {
    if (start < 1 || count <= 0 || static_cast<std::size_t>(start) > text.size()) return {};
    return Text(text.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(count)));
}

Text right_text(std::string_view text, int count) {
    if (count <= 0) return {};
    const auto n = std::min(text.size(), static_cast<std::size_t>(count));
    return Text(text.substr(text.size() - n));
}

int text_length(std::string_view text) { return static_cast<int>(text.size()); }

Text trim_text(std::string_view text) {
    // Walk whole characters from the front, so that a 0x81 0x40 pair is only
    // taken for the full-width blank when it really is one character.
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = char_length(text, i);
        if (!is_blank_at(text, i, len)) {
            begin = std::min(begin, i);
            end = i + len;
        }
        i += len;
    }
    if (begin >= end) return {};
    return Text(text.substr(begin, end - begin));
}

int compare_text(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace kvel
