// Which entrant names the settings file can keep unchanged. A name holding
// "," or ":", or beginning (after blanks) with a double quote, needs the
// file's quoting; such a name cannot also hold a double quote, since a
// quoted item ends at the next one.
#pragma once

#include <string_view>

namespace kvel {

bool name_needs_quotes(std::string_view name);
bool name_can_be_stored(std::string_view name);

}  // namespace kvel
