// Formatted fields: a "#...#.##" numeric field and "@" text fields.
#include "shared/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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

// The decimal digits of a whole number ("0" for zero).
std::string_view decimal_digits(std::uint64_t value, char (&buffer)[24]) {
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

// Lays the value out in the field at the end of `out`; false, leaving `out`
// as it was, when its whole part (with the "-") needs more positions than
// the field has.
bool append_numeric_field(Text& out, const NumericField& f, float stored) {
    const bool negative = stored < 0;
    const float magnitude = std::fabs(stored);
    auto append = [&](std::string_view whole, auto decimal_at) {  // whole: "0" below 1
        const int width = static_cast<int>(whole.size()) + (negative ? 1 : 0);
        if (width > f.whole_positions) return false;
        out.append(static_cast<std::size_t>(f.whole_positions - width), ' ');
        if (negative) out.push_back('-');
        out.append(whole);
        if (f.has_point) out.push_back('.');
        for (int i = 1; i <= f.decimals; ++i) out.push_back(decimal_at(i));
        return true;
    };

    // Most values: rounded in whole-number arithmetic on the float's bits,
    // which gives what the exact expansion rounded half upward gives.
    if (const auto scaled = detail::scaled_half_up(magnitude, f.decimals)) {
        const std::uint64_t unit = detail::power_of_ten(f.decimals);
        char decimals[9];
        std::uint64_t fraction = *scaled % unit;
        for (int i = f.decimals - 1; i >= 0; --i, fraction /= 10) decimals[i] = static_cast<char>('0' + fraction % 10);
        char buffer[24];
        return append(decimal_digits(*scaled / unit, buffer), [&](int i) { return decimals[i - 1]; });
    }

    // The rest (huge values, many decimals): the exact expansion rounded at
    // the field's last decimal.
    const detail::DecimalDigits exact = detail::exact_decimal(magnitude);
    const detail::DecimalDigits r = detail::round_half_up(exact, exact.exponent + 1 + f.decimals);
    auto digit_at = [&r](int place) {  // the digit at 10^place, 0 outside the digits
        const int index = r.exponent - place;
        return index >= 0 && index < static_cast<int>(r.digits.size())
                   ? r.digits[static_cast<std::size_t>(index)]
                   : '0';
    };
    Text whole;
    if (r.digits.empty() || r.exponent < 0) whole = "0";  // "0" before the point below 1
    else for (int place = r.exponent; place >= 0; --place) whole.push_back(digit_at(place));
    return append(whole, [&](int i) { return digit_at(-i); });
}

}  // namespace

Text format_using(std::string_view mask, float stored) {
    const auto field = find_numeric_field(mask);
    if (!field) return Text(mask);  // no field: the literals alone
    Text out(mask.substr(0, field->begin));
    if (!append_numeric_field(out, *field, stored)) out.append("%" + number_text(stored));  // too wide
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
