// What a single-line edit box keeps of text the operator brings in (a
// paste, a drop, an input method's commit): the inserted part up to its
// first line break, with the text around it unchanged, as a name copied
// from a list with its line end comes in as the name alone. Text that the
// program itself puts in a box is not cut.
//
// Plain C++ over the code units of either platform: code page 932 bytes
// (CR and LF never occur inside a double-byte character) or UTF-16 (they
// never occur inside a surrogate pair).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvel {

template <typename Char>
struct OneLineEdit {
    std::basic_string<Char> text;
    std::size_t cursor = 0;
};

// `before` and `after` are a box's text before and after one edit by the
// operator, and `cursor` where that edit left the cursor: at the end of what
// it inserted (after the text that replaced a selection). Gives the text
// with that inserted part cut at its first CR or LF, and the cursor at the
// end of what is left of it. An edit that inserted nothing (a deletion) is
// kept as it is, and so is one whose cursor does not stand at the end of an
// insertion (after[cursor..] not the end of `before`).
template <typename Char>
OneLineEdit<Char> cut_insertion_at_line_break(std::basic_string_view<Char> before,
                                              std::basic_string_view<Char> after, std::size_t cursor);

}  // namespace kvel
