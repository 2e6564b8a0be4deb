#include "settings/setup_fields.h"

#include "shared/edition.h"

namespace kvel {

namespace {

constexpr long double kNoLimitMinutes = 10080;  // 604800 s

// "0" stands for "--"; texts are compared whole, so " 0" is a number.
bool means_none(std::string_view text) { return text == kZeroField || text == kNoValueField; }

}  // namespace

Text race_time_field(float race_time) {
    if (race_time >= kUnlimitedRaceTime) return Text(kNoValueField);
    return computed_number_text(static_cast<long double>(race_time) / 60);
}

Text low_limit_field(float low_limit) { return number_text(low_limit); }

Text com_port_field(float com_port) {
    if (com_port == 0) return Text(kNoValueField);
    return number_text(com_port);
}

float race_time_from_field(std::string_view text) {
    long double minutes = kNoLimitMinutes;
    if (!means_none(text)) {
        minutes = text_to_number(text);
        if (minutes < 1) minutes = 1;
    }
    return to_stored(minutes * 60);
}

float low_limit_from_field(std::string_view text) { return to_stored(text_to_number(text)); }

float com_port_from_field(std::string_view text) {
    if (means_none(text)) return 0;
    long double port = text_to_number(text);
    if (port < 1) port = 1;
    if (port > kMaxComPort) port = kMaxComPort;
    return to_stored(port);
}

// Flags other than 0 and 1 come only from a hand-edited settings file; a
// box is set for what rounds to 1 (halves away from zero), the value the
// sound and voice code test for. Written as a range so that huge values
// need no integer conversion.
bool flag_checked(float flag) { return flag >= 0.5f && flag < 1.5f; }

float flag_from_check(bool checked) { return checked ? 1.0f : 0.0f; }

}  // namespace kvel
