// Code page 932 texts of the window layouts: full-width captions and the
// font face names.
#pragma once

#include <string>
#include <string_view>

namespace kvel::cp932 {

inline constexpr std::string_view kFontPGothic =
    "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ Ｐゴシック
inline constexpr std::string_view kFontGothic =
    "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
inline constexpr std::string_view kFullWidthOk = "\x82\x6e\x82\x6a";  // ＯＫ
inline constexpr std::string_view kFullWidthStar = "\x81\x96";        // ＊

// "０" to "９": lead byte 0x82, trail bytes 0x4F to 0x58.
inline std::string full_width_digit(int digit) {
    return std::string{'\x82', static_cast<char>(0x4F + digit)};
}

}  // namespace kvel::cp932
