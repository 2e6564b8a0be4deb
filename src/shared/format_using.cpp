// Formatted fields: a "#...#.##" numeric field and "@" text fields.
#include "shared/number_text.h"

#include <cmath>
#include <optional>

#include "shared/number_text_digits.h"

namespace kvel {

namespace {

struct NumericField {
    std::size_t begin = 0, end = 0;  // the field's bytes in the mask
    int whole_positions = 0;          // "#" before the point
    int decimals = 0;                 // "#" after the point
    bool has_point = false;
};

// The first run of "#" with at most one "." (a "." may open it: ".##").
std::optional<NumericField> find_numeric_field(std::string_view mask) {
    std::size_t i = 0;
    while (i < mask.size() && !(mask[i] == '#' || (mask[i] == '.' && i + 1 < mask.size() && mask[i + 1] == '#')))
        ++i;
    if (i == mask.size()) return std::nullopt;

    NumericField f;
    f.begin = i;
    for (; i < mask.size(); ++i) {
        if (mask[i] == '#') {
            ++(f.has_point ? f.decimals : f.whole_positions);
        } else if (mask[i] == '.' && !f.has_point) {
            f.has_point = true;
        } else {
            break;
        }
    }
    f.end = i;
    return f;
}

// The value laid out in the field, or nullopt when its whole part (with the
// "-") needs more positions than the field has.
std::optional<Text> fill_numeric_field(const NumericField& f, float stored) {
    const double value = static_cast<double>(stored);
    const bool negative = value < 0;
    const auto exact = detail::exact_decimal(std::fabs(value));
    const auto r = detail::round_half_up(exact, exact.exponent + 1 + f.decimals);
    auto digit_at = [&r](int place) {  // the digit at 10^place, 0 outside the digits
        const int index = r.exponent - place;
        return index >= 0 && index < static_cast<int>(r.digits.size())
                   ? r.digits[static_cast<std::size_t>(index)]
                   : '0';
    };

    Text whole;
    if (r.digits.empty() || r.exponent < 0) whole = "0";  // "0" before the point below 1
    else for (int place = r.exponent; place >= 0; --place) whole.push_back(digit_at(place));
    if (negative) whole.insert(whole.begin(), '-');
    if (static_cast<int>(whole.size()) > f.whole_positions) return std::nullopt;

    Text out(static_cast<std::size_t>(f.whole_positions) - whole.size(), ' ');
    out.append(whole);
    if (f.has_point) out.push_back('.');
    for (int place = -1; place >= -f.decimals; --place) out.push_back(digit_at(place));
    return out;
}

}  // namespace

Text format_using(std::string_view mask, float stored) {
    const auto field = find_numeric_field(mask);
    if (!field) return Text(mask);  // no field: the literals alone
    Text out(mask.substr(0, field->begin));
    if (auto filled = fill_numeric_field(*field, stored)) out.append(*filled);
    else out.append("%" + number_text(stored));  // too wide: the overflow form
    out.append(mask.substr(field->end));
    return out;
}

Text format_using(std::string_view mask, std::initializer_list<std::string_view> texts) {
    if (mask.find('@') == std::string_view::npos) return Text(mask);
    Text out;
    std::size_t m = 0;
    auto copy_literals = [&] {
        while (m < mask.size() && mask[m] != '@') out.push_back(mask[m++]);
    };
    copy_literals();
    for (std::string_view text : texts) {
        if (m == mask.size()) {  // more items than fields: the mask starts over
            m = 0;
            copy_literals();
        }
        out.append(text);
        ++m;
        copy_literals();
    }
    return out;
}

}  // namespace kvel
