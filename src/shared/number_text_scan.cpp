// Text to number: the decimal and &H/&O grammars and the rounding of the
// result to single or double precision.
#include "shared/number_text_scan.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <string>

#include "shared/number_text.h"

namespace kvel::detail {

namespace {

constexpr long long kExponentCap = 100000;  // far beyond any finite double

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int digit_value(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    return v < base ? v : -1;
}

// "&H1F" and "&O17": a whole number, exact up to the 64-bit significand.
std::optional<ScannedNumber> scan_radix(std::string_view text) {
    if (text.size() < 3 || text[0] != '&') return std::nullopt;
    const char kind = text[1];
    const int base = (kind == 'H' || kind == 'h') ? 16 : (kind == 'O' || kind == 'o') ? 8 : 0;
    if (base == 0 || digit_value(text[2], base) < 0) return std::nullopt;

    ScannedNumber out;
    std::size_t i = 2;
    for (; i < text.size(); ++i) {
        const int d = digit_value(text[i], base);
        if (d < 0) break;
        if (out.value <= DBL_MAX) out.value = out.value * base + d;
    }
    if (out.value > DBL_MAX) out.value = DBL_MAX;
    out.length = i;
    return out;
}

// The decimal form split into its parts: value = sign * digits * 10^scale.
struct DecimalParts {
    bool negative = false;
    std::string digits;      // leading zeros removed
    long long scale = 0;
    char exponent_letter = 0;  // 0, 'E' or 'D'
    std::size_t length = 0;
};

bool begins_decimal(std::string_view t) {
    if (t.empty()) return false;
    if (is_digit(t[0])) return true;
    if (t[0] == '.') return t.size() > 1 && is_digit(t[1]);
    if (t[0] == '+' || t[0] == '-') return t.size() > 1 && (is_digit(t[1]) || t[1] == '.');
    return false;
}

DecimalParts split_decimal(std::string_view t) {
    DecimalParts p;
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-') p.negative = t[i++] == '-';

    long long fraction_digits = 0;
    bool seen_point = false;
    for (; i < t.size(); ++i) {
        if (t[i] == '.' && !seen_point) {
            seen_point = true;
        } else if (is_digit(t[i])) {
            if (!(p.digits.empty() && t[i] == '0')) p.digits.push_back(t[i]);
            if (seen_point) ++fraction_digits;
        } else {
            break;
        }
    }

    // An exponent counts only when at least one digit follows its letter.
    long long exponent = 0;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        std::size_t j = i + 1;
        bool exponent_negative = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) exponent_negative = t[j++] == '-';
        if (j < t.size() && is_digit(t[j])) {
            p.exponent_letter = (t[i] == 'E' || t[i] == 'e') ? 'E' : 'D';
            for (; j < t.size() && is_digit(t[j]); ++j)
                if (exponent < kExponentCap) exponent = exponent * 10 + (t[j] - '0');
            if (exponent_negative) exponent = -exponent;
            i = j;
        }
    }
    p.scale = exponent - fraction_digits;
    p.length = i;
    return p;
}

// Exact when the value is a whole number within the 32-bit range.
std::optional<long double> exact_whole(const std::string& core, long long scale, bool negative) {
    if (scale < 0 || static_cast<long long>(core.size()) + scale > 10) return std::nullopt;
    std::int64_t v = 0;
    for (char c : core) v = v * 10 + (c - '0');
    for (long long k = 0; k < scale; ++k) v *= 10;
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<long double>(v);
}

template <typename Float>
std::optional<long double> parse_rounded(const std::string& text) {
    Float v{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    if (result.ec != std::errc()) return std::nullopt;
    return static_cast<long double>(v);
}

long double decimal_value(const DecimalParts& p) {
    std::string core = p.digits;
    long long scale = p.scale;
    while (!core.empty() && core.back() == '0') {
        core.pop_back();
        ++scale;
    }
    if (core.empty()) return 0;
    if (auto whole = exact_whole(core, scale, p.negative)) return *whole;

    // Single precision for an E exponent or at most 7 digits as written
    // (trailing zeros count); double for a D exponent or more digits.
    const bool as_double =
        p.exponent_letter == 'D' || (p.exponent_letter == 0 && p.digits.size() > 7);
    const std::string text = core + "e" + std::to_string(scale);
    std::optional<long double> v =
        as_double ? parse_rounded<double>(text) : parse_rounded<float>(text);
    if (!v) {
        // Out of range. Beyond the float range a single-precision number keeps
        // its double value, so storing it can be refused or clamped later;
        // beyond the double range it is the largest finite double.
        const long long first_digit_exponent = static_cast<long long>(core.size()) - 1 + scale;
        if (first_digit_exponent < 0) v = 0.0L;
        else if (!as_double) v = parse_rounded<double>(text);
        if (!v) v = static_cast<long double>(DBL_MAX);
    }
    return p.negative ? -*v : *v;
}

}  // namespace

std::optional<ScannedNumber> scan_number(std::string_view text) {
    if (auto radix = scan_radix(text)) return radix;
    if (!begins_decimal(text)) return std::nullopt;
    const DecimalParts parts = split_decimal(text);
    return ScannedNumber{decimal_value(parts), parts.length};
}

}  // namespace kvel::detail

namespace kvel {

long double text_to_number(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    text.remove_prefix(first);
    text = text.substr(0, text.find(' '));  // nothing after a blank is read
    const auto scanned = detail::scan_number(text);
    return scanned ? scanned->value : 0;
}

}  // namespace kvel
