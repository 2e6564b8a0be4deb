// The number grammar shared by text_to_number and the text-file reader.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kvel::detail {

struct ScannedNumber {
    long double value = 0;
    std::size_t length = 0;  // bytes that belong to the number
};

// Reads the number at the start of `text` ("12", "-.5", "1.5E-3", "2D10",
// "&H1F", "&o17"); reading stops at the first byte that cannot continue it.
// nullopt when the text does not begin a number.
std::optional<ScannedNumber> scan_number(std::string_view text);

}  // namespace kvel::detail
