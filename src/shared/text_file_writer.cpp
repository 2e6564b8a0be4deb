// The text-file writer's item forms.
#include "shared/number_text.h"
#include "shared/text_file.h"

namespace kvel {

ItemWriter& ItemWriter::text(std::string_view t) {
    out_.append(t);
    return *this;
}

ItemWriter& ItemWriter::number(float stored) {
    out_.append(number_text(stored)).push_back(' ');
    return *this;
}

ItemWriter& ItemWriter::computed(long double computed) {
    out_.append(computed_number_text(computed)).push_back(' ');
    return *this;
}

ItemWriter& ItemWriter::field(std::string_view formatted) {
    out_.append(formatted);
    return *this;
}

ItemWriter& ItemWriter::end_line() {
    out_.append("\r\n");
    return *this;
}

namespace {

// Whether the reader gives back `text` whole when it stands unquoted before
// a separator: it would end the item early at "," ":" or CR, skip blanks
// and NUL bytes before it, take a leading double quote as an opening
// quote, and drop blanks at its end.
bool reads_back_unquoted(std::string_view text) {
    if (text.find_first_of(std::string_view(",:\r")) != std::string_view::npos) return false;
    if (text.empty()) return true;
    const char first = text.front();
    return first != ' ' && first != '\0' && first != '"' && text.back() != ' ';
}

}  // namespace

std::optional<Text> text_item_bytes(std::string_view text) {
    if (reads_back_unquoted(text)) return Text(text);
    // Inside double quotes every byte up to the next double quote belongs
    // to the item.
    if (text.find('"') != std::string_view::npos) return std::nullopt;
    return "\"" + Text(text) + "\"";
}

}  // namespace kvel
