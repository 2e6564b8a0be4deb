#include "settings/name_entry.h"

namespace kvel {

namespace {

// The file reader skips blanks (and NUL bytes) before an item, so a quote
// after leading blanks still opens a quoted item.
bool begins_with_quote(std::string_view name) {
    const auto first = name.find_first_not_of(std::string_view(" \0", 2));
    return first != std::string_view::npos && name[first] == '"';
}

}  // namespace

// Bytes are tested one by one: in code page 932 the second byte of a
// double-byte character is 0x40 or above, so it is never "," ":" or '"'.
bool name_needs_quotes(std::string_view name) {
    return name.find_first_of(",:") != std::string_view::npos || begins_with_quote(name);
}

bool name_can_be_stored(std::string_view name) {
    return !name_needs_quotes(name) || name.find('"') == std::string_view::npos;
}

}  // namespace kvel
