#include "settings/name_entry.h"

#include <algorithm>

#include "shared/text_file.h"

namespace kvel {

namespace {

bool is_control_character(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

}  // namespace

std::optional<NameFault> name_fault(std::string_view name) {
    if (std::any_of(name.begin(), name.end(), is_control_character)) return NameFault::ControlCharacter;
    if (!text_item(name)) return NameFault::DoubleQuote;
    return std::nullopt;
}

}  // namespace kvel
