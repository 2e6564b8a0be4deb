// Lines of the texts the program writes, whose lines end in CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kvel::test {

// Every line without its CR LF; what follows the last CR LF (such as a
// closing 0x1A) is no line.
inline std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2)
        lines.emplace_back(text.substr(start, end - start));
    return lines;
}

// The first `count` lines with their CR LF.
inline std::string first_lines(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count; ++n) at = text.find("\r\n", at) + 2;
    return std::string(text.substr(0, at));
}

}  // namespace kvel::test
