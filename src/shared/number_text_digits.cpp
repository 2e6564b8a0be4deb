#include "shared/number_text_digits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kvel::detail {

namespace {

// Digits after the point that the scientific form needs to show a double
// exactly: a value M * 2^k (M below 2^53) has at most about 16 + 0.7 * -k
// significant digits when k is negative, and at most 309 when it is whole.
int exact_precision(double magnitude) {
    int binary_exponent = 0;
    std::frexp(magnitude, &binary_exponent);
    const int k = binary_exponent - 53;
    return k >= 0 ? 320 : 20 - k;
}

void drop_trailing_zeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

}  // namespace

DecimalDigits exact_decimal(double magnitude) {
    DecimalDigits out;
    if (!(magnitude > 0) || !std::isfinite(magnitude)) return out;

    const int precision = exact_precision(magnitude);
    std::vector<char> buffer(static_cast<std::size_t>(precision) + 32);
    // With enough digits the scientific form is the exact expansion, so no
    // rounding happens here; to_chars ignores the locale's decimal point.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::scientific, precision);
    if (written.ec != std::errc()) return out;
    *written.ptr = '\0';

    const char* p = buffer.data();
    out.digits.push_back(*p++);
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') out.digits.push_back(*p++);
    }
    if (*p == 'e') out.exponent = std::atoi(p + 1);
    drop_trailing_zeros(out.digits);
    return out;
}

DecimalDigits round_half_up(const DecimalDigits& value, int keep) {
    DecimalDigits out;
    if (value.digits.empty() || keep < 0) return out;

    const auto kept = static_cast<std::size_t>(keep);
    out.exponent = value.exponent;
    out.digits = value.digits.substr(0, kept);
    const bool round_up = kept < value.digits.size() && value.digits[kept] >= '5';
    if (round_up) {
        std::size_t i = out.digits.size();
        while (i > 0 && out.digits[i - 1] == '9') {
            out.digits[i - 1] = '0';
            --i;
        }
        if (i > 0) {
            ++out.digits[i - 1];
        } else {
            // All nines (or nothing kept): the carry makes a new first digit.
            out.digits.insert(out.digits.begin(), '1');
            ++out.exponent;
        }
    }
    drop_trailing_zeros(out.digits);
    if (out.digits.empty()) out.exponent = 0;
    return out;
}

}  // namespace kvel::detail
