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

// The text without the blanks (0x20) that the reader drops at the ends of
// an unquoted item.
std::string_view without_end_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether the reader, given `text` unquoted before a separator, gives it
// back with only the blanks at its ends dropped. It ends an item at ","
// ":" or CR, and before an item it skips NUL bytes as well as blanks and
// takes a double quote as an opening quote.
bool reads_back_unquoted(std::string_view text) {
    if (text.find_first_of(std::string_view(",:\r")) != std::string_view::npos) return false;
    const std::string_view kept = without_end_blanks(text);
    return kept.empty() || (kept.front() != '\0' && kept.front() != '"');
}

}  // namespace

std::optional<TextItem> text_item(std::string_view text) {
    if (reads_back_unquoted(text)) return TextItem{Text(text), Text(without_end_blanks(text))};
    // Inside double quotes every byte up to the next double quote belongs
    // to the item.
    if (text.find('"') != std::string_view::npos) return std::nullopt;
    return TextItem{"\"" + Text(text) + "\"", Text(text)};
}

}  // namespace kvel
