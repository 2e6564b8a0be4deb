// libFuzzer target: the settings file's round trip for whatever the input
// makes of the program's values. Each input is taken twice: as a settings
// file that start-up reads, and as pieces (split at the byte 0xFF, which
// code page 932 never uses) that an operator types over the values of the
// seed file. Any values the program can hold must write a file that reads
// back with every item in place, each text as it was (an unquoted one
// without the blanks at its ends) and each number as its number text, and
// what was loaded must save and load again unchanged; a fault is reported
// and aborts, which libFuzzer keeps as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_round_trip.h"

namespace {

void check(const kvel::SettingsValues& values, const char* taken_as) {
    const std::string fault = kvel::test::round_trip_fault(values);
    if (fault.empty()) return;
    std::fprintf(stderr, "settings round trip, input taken as %s: %s\n", taken_as, fault.c_str());
    std::abort();
}

std::vector<std::string> pieces_of(const std::string& input) {
    std::vector<std::string> pieces(1);
    for (char c : input) {
        if (c == '\xFF') pieces.emplace_back();
        else pieces.back().push_back(c);
    }
    return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (const std::optional<kvel::SettingsValues> loaded = kvel::test::loaded_from(input))
        check(*loaded, "a settings file");
    check(kvel::test::typed_over(kvel::SettingsValues{}, pieces_of(input)), "typed pieces");
    return 0;
}
