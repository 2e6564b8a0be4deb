/*
 * Reports why a typed name cannot be stored: a CR or LF first, else any name that text_item
 * refuses.
 */
#include "settings/name_entry.h"

#include "shared/text_file.h"

namespace kvel {

std::optional<NameFault> name_fault(std::string_view name) {
    // Checked first, so a name with both a line break and a bad double quote reports LineBreak.
    if (name.find_first_of(std::string_view("\r\n")) != std::string_view::npos) return NameFault::LineBreak;
    if (!text_item(name)) return NameFault::DoubleQuote;
    return std::nullopt;
}

}  // namespace kvel
