// The sixteen lines of the Help list, code page 932. In the fixed-pitch list
// font every description after a bracketed button name begins at column 17.
#pragma once

#include <array>
#include <string_view>

namespace kvel {

inline constexpr int kHelpLineCount = 16;

const std::array<std::string_view, kHelpLineCount>& help_lines();

}  // namespace kvel
