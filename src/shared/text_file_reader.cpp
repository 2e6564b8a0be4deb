// The text-file item reader.
#include <cfloat>
#include <cmath>

#include "shared/number_text_scan.h"
#include "shared/readable_text.h"
#include "shared/text_file.h"

namespace kvel {

namespace {

bool is_separator(char c) { return c == ',' || c == ':' || c == '\r'; }

void drop_trailing_blanks(Text& t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
}

void set_reason(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
}

}  // namespace

ItemReader::ItemReader(std::string bytes) : data_(std::move(bytes)) {}

ItemReader::ItemReader(MoreBytes more) : more_(std::move(more)) {}

// Whether the data holds a byte at `pos`, taking more of the stream as
// needed. A 0x1A is the end only when nothing follows it, so one byte
// beyond `pos` is looked at.
bool ItemReader::has(std::size_t pos) {
    while (more_ && data_.size() <= pos + 1)
        if (!more_(data_)) more_ = nullptr;
    if (more_) return true;
    std::size_t end = data_.size();
    if (end > 0 && data_[end - 1] == kTextFileEnd) --end;
    return pos < end;
}

void ItemReader::skip_blanks() {
    while (has(pos_) && (data_[pos_] == ' ' || data_[pos_] == '\0')) ++pos_;
}

bool ItemReader::at_separator() { return has(pos_) && is_separator(data_[pos_]); }

// Consumes the byte that ends an item (and the LF of a CR LF).
void ItemReader::consume_separator() {
    if (!has(pos_)) {
        item_pending_ = false;
        return;
    }
    const char c = data_[pos_++];
    if (c == '\r' && has(pos_) && data_[pos_] == '\n') ++pos_;
    item_pending_ = (c == ',' || c == ':');
}

// An item that begins with a double quote; pos_ is on that quote.
Text ItemReader::read_quoted_text() {
    const std::size_t open = pos_ + 1;
    std::size_t close = open;
    while (has(close) && data_[close] != '"') ++close;
    if (has(close)) {
        Text t = data_.substr(open, close - open);
        pos_ = close + 1;
        while (has(pos_) && data_[pos_] == ' ') ++pos_;
        consume_separator();  // whatever comes next ends the item
        return t;
    }
    // No closing quote: the item runs to the CR.
    pos_ = open;
    while (has(pos_) && data_[pos_] != '\r') ++pos_;
    Text t = data_.substr(open, pos_ - open);
    drop_trailing_blanks(t);
    consume_separator();
    return t;
}

std::optional<Text> ItemReader::read_text() {
    skip_blanks();
    item_start_ = pos_;
    if (!has(pos_)) {
        if (!item_pending_) return std::nullopt;
        item_pending_ = false;
        return Text();
    }
    if (data_[pos_] == '"') return read_quoted_text();

    const std::size_t start = pos_;
    while (has(pos_) && !is_separator(data_[pos_])) ++pos_;
    Text t = data_.substr(start, pos_ - start);
    drop_trailing_blanks(t);
    consume_separator();
    return t;
}

std::optional<float> ItemReader::read_number(std::string* why) {
    skip_blanks();
    item_start_ = pos_;
    if (!has(pos_)) {
        set_reason(why, item_pending_ ? "an empty item where a number belongs"
                                      : "the end of the file where a number belongs");
        item_pending_ = false;
        return std::nullopt;
    }
    if (at_separator()) {
        consume_separator();
        set_reason(why, "an empty item where a number belongs");
        return std::nullopt;
    }
    if (data_[pos_] == '"') {
        const Text quoted = read_quoted_text();
        set_reason(why, "the text \"" + readable_text(quoted) + "\" in double quotes where a number belongs");
        return std::nullopt;
    }

    // The number's characters end at a blank or a separator. After blanks,
    // a separator is consumed; any other byte starts the next item.
    const std::size_t start = pos_;
    while (has(pos_) && data_[pos_] != ' ' && !is_separator(data_[pos_])) ++pos_;
    const std::string chars = data_.substr(start, pos_ - start);
    skip_blanks();
    if (at_separator() || !has(pos_)) consume_separator();
    else item_pending_ = false;

    const auto scanned = detail::scan_number(chars);
    if (!scanned) {
        set_reason(why, "the text \"" + readable_text(chars) + "\" where a number belongs");
        return std::nullopt;
    }
    if (std::fabs(scanned->value) > FLT_MAX) {
        set_reason(why, "a number too large (\"" + readable_text(chars) + "\")");
        return std::nullopt;
    }
    return static_cast<float>(scanned->value);
}

bool ItemReader::at_end() {
    std::size_t p = pos_;
    while (has(p) && (data_[p] == ' ' || data_[p] == '\0')) ++p;
    return !has(p) && !item_pending_;
}

int ItemReader::line_number() const {
    int line = 1;
    for (std::size_t i = 0; i < item_start_ && i < data_.size(); ++i) {
        if (data_[i] == '\r') ++line;
        else if (data_[i] == '\n' && (i == 0 || data_[i - 1] != '\r')) ++line;
    }
    return line;
}

Text ItemReader::item_as_written(std::size_t pos) {
    while (has(pos) && (data_[pos] == ' ' || data_[pos] == '\0')) ++pos;
    std::size_t stop = pos;
    if (has(pos) && data_[pos] == '"') {
        ++stop;
        while (has(stop) && data_[stop] != '"' && data_[stop] != '\r') ++stop;
        if (has(stop) && data_[stop] == '"') ++stop;
    } else {
        while (has(stop) && !is_separator(data_[stop])) ++stop;
    }
    Text t = data_.substr(pos, stop - pos);
    drop_trailing_blanks(t);
    return t;
}

}  // namespace kvel
