// Bytes from outside (a file's items, a name as typed) quoted in a message:
// what an operator can read stays as it is, every other byte shows as its
// hex value in angle brackets (<1B>), and a long text is cut short.
#pragma once

#include <cstddef>
#include <string_view>

#include "shared/number_text.h"

namespace kvel {

// Printable ASCII, half-width katakana and whole double-byte characters
// of code page 932 are kept; control characters, DEL and bytes that do not
// form a character become <XX>. At most `max_bytes` bytes of the result
// are taken from the text (a <XX> counts as four), cut between characters
// and followed by "..." when cut.
Text readable_text(std::string_view bytes, std::size_t max_bytes = 40);

}  // namespace kvel
