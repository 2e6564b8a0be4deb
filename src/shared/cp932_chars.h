// Characters of code page 932 texts: a lead byte and the byte after it make
// one double-byte character; every other byte is a character of its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace kvel {

inline bool is_lead_byte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Bytes of the character at `at`: two for a lead byte with a byte after it,
// else one.
inline std::size_t char_length(std::string_view text, std::size_t at) {
    return is_lead_byte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

}  // namespace kvel
