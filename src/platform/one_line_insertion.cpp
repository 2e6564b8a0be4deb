#include "platform/one_line_insertion.h"

#include <algorithm>

namespace kvel {

namespace {

template <typename Char>
constexpr Char kLineBreaks[] = {Char('\r'), Char('\n')};

}  // namespace

template <typename Char>
OneLineEdit<Char> cut_insertion_at_line_break(std::basic_string_view<Char> before,
                                              std::basic_string_view<Char> after, std::size_t cursor) {
    using View = std::basic_string_view<Char>;
    OneLineEdit<Char> kept{std::basic_string<Char>(after), cursor};
    if (cursor > after.size()) return kept;
    // The text after the cursor is the end of the text before the edit.
    const View rest = after.substr(cursor);
    if (rest.size() > before.size() || before.substr(before.size() - rest.size()) != rest) return kept;

    // The edit put after[start, cursor) in place of before[start, before's
    // end - rest); what both begin with was there already.
    const auto limit = static_cast<std::ptrdiff_t>(std::min(cursor, before.size() - rest.size()));
    const auto start = static_cast<std::size_t>(
        std::mismatch(before.begin(), before.begin() + limit, after.begin()).first - before.begin());
    const View inserted = after.substr(start, cursor - start);
    const std::size_t line_break = inserted.find_first_of(View(kLineBreaks<Char>, 2));
    if (line_break == View::npos) return kept;

    kept.cursor = start + line_break;
    kept.text = std::basic_string<Char>(after.substr(0, kept.cursor));
    kept.text.append(rest);
    return kept;
}

template OneLineEdit<char> cut_insertion_at_line_break(std::string_view, std::string_view, std::size_t);
template OneLineEdit<char16_t> cut_insertion_at_line_break(std::u16string_view, std::u16string_view, std::size_t);

}  // namespace kvel
