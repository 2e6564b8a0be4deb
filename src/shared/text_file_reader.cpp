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

ItemReader::ItemReader(std::string bytes) : data_(std::move(bytes)) {
    end_ = data_.size();
    if (end_ > 0 && data_[end_ - 1] == kTextFileEnd) --end_;
}

void ItemReader::skip_blanks() {
    while (pos_ < end_ && (data_[pos_] == ' ' || data_[pos_] == '\0')) ++pos_;
}

bool ItemReader::at_separator() const { return pos_ < end_ && is_separator(data_[pos_]); }

// Consumes the byte that ends an item (and the LF of a CR LF).
void ItemReader::consume_separator() {
    if (pos_ >= end_) {
        item_pending_ = false;
        return;
    }
    const char c = data_[pos_++];
    if (c == '\r' && pos_ < end_ && data_[pos_] == '\n') ++pos_;
    item_pending_ = (c == ',' || c == ':');
}

// An item that begins with a double quote; pos_ is on that quote.
Text ItemReader::read_quoted_text() {
    const std::size_t open = pos_ + 1;
    const std::size_t close = data_.find('"', open);
    if (close != std::string::npos && close < end_) {
        Text t = data_.substr(open, close - open);
        pos_ = close + 1;
        while (pos_ < end_ && data_[pos_] == ' ') ++pos_;
        consume_separator();  // whatever comes next ends the item
        return t;
    }
    // No closing quote: the item runs to the CR.
    pos_ = open;
    while (pos_ < end_ && data_[pos_] != '\r') ++pos_;
    Text t = data_.substr(open, pos_ - open);
    drop_trailing_blanks(t);
    consume_separator();
    return t;
}

std::optional<Text> ItemReader::read_text() {
    skip_blanks();
    item_start_ = pos_;
    if (pos_ >= end_) {
        if (!item_pending_) return std::nullopt;
        item_pending_ = false;
        return Text();
    }
    if (data_[pos_] == '"') return read_quoted_text();

    const std::size_t start = pos_;
    while (pos_ < end_ && !is_separator(data_[pos_])) ++pos_;
    Text t = data_.substr(start, pos_ - start);
    drop_trailing_blanks(t);
    consume_separator();
    return t;
}

std::optional<float> ItemReader::read_number(std::string* why) {
    skip_blanks();
    item_start_ = pos_;
    if (pos_ >= end_) {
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
    while (pos_ < end_ && data_[pos_] != ' ' && !is_separator(data_[pos_])) ++pos_;
    const std::string_view chars(data_.data() + start, pos_ - start);
    skip_blanks();
    if (at_separator() || pos_ >= end_) consume_separator();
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

bool ItemReader::at_end() const {
    std::size_t p = pos_;
    while (p < end_ && (data_[p] == ' ' || data_[p] == '\0')) ++p;
    return p >= end_ && !item_pending_;
}

int ItemReader::line_number() const {
    int line = 1;
    for (std::size_t i = 0; i < item_start_ && i < data_.size(); ++i) {
        if (data_[i] == '\r') ++line;
        else if (data_[i] == '\n' && (i == 0 || data_[i - 1] != '\r')) ++line;
    }
    return line;
}

}  // namespace kvel
