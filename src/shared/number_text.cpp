// Number to text for stored (float) and computed values, and the rounding of
// a computed value into a stored one.
#include "shared/number_text.h"

#include <cfloat>
#include <cmath>

#include "shared/number_text_digits.h"

namespace kvel {

namespace {

struct NumberStyle {
    int significant;      // digits kept
    char exponent_letter;
    int exponent_width;   // least digits of the exponent
};

constexpr NumberStyle kStoredStyle{6, 'E', 2};
constexpr NumberStyle kComputedStyle{15, 'D', 3};

Text plain_form(const detail::DecimalDigits& r) {
    const int n = r.exponent;
    const int c = static_cast<int>(r.digits.size());
    Text out;
    if (n >= 0) {
        for (int i = 0; i <= n; ++i) out.push_back(i < c ? r.digits[static_cast<std::size_t>(i)] : '0');
        if (c > n + 1) {
            out.push_back('.');
            out.append(r.digits, static_cast<std::size_t>(n + 1));
        }
    } else {
        // No "0" before the point of a value below 1.
        out.push_back('.');
        out.append(static_cast<std::size_t>(-n - 1), '0');
        out.append(r.digits);
    }
    return out;
}

Text exponent_form(const detail::DecimalDigits& r, const NumberStyle& style) {
    Text out(1, r.digits[0]);
    if (r.digits.size() > 1) {
        out.push_back('.');
        out.append(r.digits, 1);
    }
    out.push_back(style.exponent_letter);
    out.push_back(r.exponent >= 0 ? '+' : '-');
    Text magnitude = std::to_string(std::abs(r.exponent));
    if (static_cast<int>(magnitude.size()) < style.exponent_width)
        magnitude.insert(0, static_cast<std::size_t>(style.exponent_width) - magnitude.size(), '0');
    out.append(magnitude);
    return out;
}

bool uses_plain_form(const detail::DecimalDigits& r, int p) {
    const int n = r.exponent;
    const int c = static_cast<int>(r.digits.size());
    if (n >= 0) return n <= p - 1;
    return (-n - 1) + c <= p;
}

Text format_number(double value, const NumberStyle& style) {
    if (value == 0 || std::isnan(value)) return " 0";
    Text out(1, value < 0 ? '-' : ' ');
    const double magnitude = std::isinf(value) ? DBL_MAX : std::fabs(value);
    // Digit p + 1 of the exact expansion decides: 5 or more rounds up.
    const auto r = detail::significant_half_up(magnitude, style.significant);
    out.append(uses_plain_form(r, style.significant) ? plain_form(r)
                                                     : exponent_form(r, style));
    return out;
}

}  // namespace

Text number_text(float stored) {
    return format_number(static_cast<double>(stored), kStoredStyle);
}

Text computed_number_text(long double computed) {
    // A computed value is rounded to double first; beyond the double range
    // it stays at the largest finite double rather than becoming infinite.
    double as_double = 0;
    if (std::isnan(computed)) as_double = 0;
    else if (computed >= DBL_MAX) as_double = DBL_MAX;
    else if (computed <= -DBL_MAX) as_double = -DBL_MAX;
    else as_double = static_cast<double>(computed);
    return format_number(as_double, kComputedStyle);
}

float to_stored(long double computed) {
    if (std::isnan(computed)) return 0.0f;
    if (computed >= FLT_MAX) return FLT_MAX;
    if (computed <= -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(computed);
}

}  // namespace kvel
