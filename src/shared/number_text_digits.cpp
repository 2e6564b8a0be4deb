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

// The digits of `scaled` x 10^-places.
DecimalDigits digits_of_scaled(std::uint64_t scaled, int places) {
    DecimalDigits out;
    if (scaled == 0) return out;
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, scaled);
    out.digits.assign(buffer, written.ptr);
    out.exponent = static_cast<int>(out.digits.size()) - 1 - places;
    drop_trailing_zeros(out.digits);
    return out;
}

}  // namespace

std::uint64_t power_of_ten(int n) {
    std::uint64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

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

DecimalDigits significant_half_up(double magnitude, int keep) {
    // A whole number of at most `keep` digits keeps all of them.
    if (keep >= 1 && keep <= 18 && magnitude >= 0 && magnitude < static_cast<double>(power_of_ten(keep)) &&
        magnitude == std::floor(magnitude))
        return digits_of_scaled(static_cast<std::uint64_t>(magnitude), 0);
    return round_half_up(exact_decimal(magnitude), keep);
}

// Exact on the float's significand: magnitude = m x 2^k with m a whole
// number below 2^24, so m x 10^places (places up to 9) stays below 2^54.
std::optional<std::uint64_t> scaled_half_up(float magnitude, int places) {
    if (!std::isfinite(magnitude) || magnitude < 0 || places < 0 || places > 9) return std::nullopt;
    if (magnitude == 0) return 0;
    int binary_exponent = 0;
    const float fraction = std::frexp(magnitude, &binary_exponent);  // in [0.5, 1)
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
    const int k = binary_exponent - 24;
    const std::uint64_t scaled = m * power_of_ten(places);
    if (k >= 0) {
        if (k > 9) return std::nullopt;
        return scaled << k;
    }
    const int shift = -k;
    if (shift > 55) return 0;  // below half a unit: scaled < 2^54
    const std::uint64_t whole = scaled >> shift;
    const std::uint64_t rest = scaled - (whole << shift);
    return whole + (rest >= (std::uint64_t{1} << (shift - 1)) ? 1 : 0);
}

}  // namespace kvel::detail
