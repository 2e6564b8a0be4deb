/*
 * Each position becomes a kept single character, a kept lead-and-trail byte pair, or one byte
 * shown as <XX>; the pieces are appended until the next one would pass max_bytes.
 */
#include "shared/readable_text.h"

#include <utility>

#include "shared/cp932_chars.h"

namespace kvel {

namespace {

bool is_trail_byte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
bool is_single_character(unsigned char b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF); }

Text hex_of(unsigned char b) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return Text{'<', kDigits[b >> 4], kDigits[b & 0x0F], '>'};
}

// The readable form of the character at `i` and how many bytes it takes.
std::pair<Text, std::size_t> readable_at(std::string_view bytes, std::size_t i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (is_single_character(b)) return {Text(1, bytes[i]), 1};
    // A lead byte with no valid trail byte after it, or at the very end, falls through to <XX> and
    // takes one byte, so the next byte is judged on its own.
    if (is_lead_byte(b) && i + 1 < bytes.size() && is_trail_byte(static_cast<unsigned char>(bytes[i + 1])))
        return {Text(bytes.substr(i, 2)), 2};
    return {hex_of(b), 1};
}

}  // namespace

Text readable_text(std::string_view bytes, std::size_t max_bytes) {
    Text out;
    for (std::size_t i = 0; i < bytes.size();) {
        auto [piece, taken] = readable_at(bytes, i);
        // The limit applies to the output's size; "..." comes on top of it, and a piece is never
        // split.
        if (out.size() + piece.size() > max_bytes) return out + "...";
        out += piece;
        i += taken;
    }
    return out;
}

}  // namespace kvel
