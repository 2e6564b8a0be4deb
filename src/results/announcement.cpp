// The position summary read aloud: how far the race has gone, then each
// named entrant in order of position with its place, name and lap count.
#include "results/announcement.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "program/program.h"
#include "shared/number_text.h"

namespace kvel {

namespace {

// Code page 932 literals.
constexpr std::string_view kMinutesFinished = "\x95\xaa\x8f\x49\x97\xb9\x81\x41\x81\x41";  // 分終了、、
constexpr std::string_view kHours = "\x8e\x9e\x8a\xd4";                                   // 時間
constexpr std::string_view kMinutes = "\x95\xaa";                                         // 分
constexpr std::string_view kSeconds = "\x95\x62";                                         // 秒
constexpr std::string_view kElapsed = "\x8c\x6f\x89\xdf\x81\x41\x81\x41";                 // 経過、、
constexpr std::string_view kPlace = "\x88\xca\x81\x41";                                   // 位、
constexpr std::string_view kPause = "\x81\x41";                                           // 、
constexpr std::string_view kLaps = "\x83\x89\x83\x62\x83\x76\x81\x41";                    // ラップ、
constexpr std::string_view kZeroClockText = "00";

// The minutes of a finished race, or the elapsed hours, minutes and
// seconds that are not "00" (hundredths are never said).
Text race_part(const Program& prog) {
    if (prog.clock.race_clock >= prog.opt.race_time)
        return computed_number_text(static_cast<long double>(prog.opt.race_time) / 60) +
               Text(kMinutesFinished);

    struct ClockPart { const Text& text; std::string_view unit; };
    const ClockPart parts[] = {
        {prog.clock.clock_hh, kHours}, {prog.clock.clock_mm, kMinutes}, {prog.clock.clock_ss, kSeconds}};
    Text said;
    for (const ClockPart& part : parts)
        if (part.text != kZeroClockText)
            said += computed_number_text(text_to_number(part.text)) + Text(part.unit);
    return said + Text(kElapsed);
}

float position_of(const Program& prog, int e) {
    const auto& position = prog.ent.position;
    return e < static_cast<int>(position.size()) ? position[e] : 0.0f;
}

float laps_of(const Program& prog, int e) {
    const auto& laps = prog.ent.laps;
    return e < static_cast<int>(laps.size()) ? laps[e] : 0.0f;
}

// Named entrants by ascending position; a shared position keeps index order.
std::vector<int> announced_entrants(const Program& prog) {
    std::vector<int> order;
    for (int e = 0; e < prog.ed.entrant_count; ++e)
        if (!prog.ent.entrant_name[e].empty()) order.push_back(e);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return position_of(prog, a) < position_of(prog, b); });
    return order;
}

}  // namespace

void build_announcement(Program& prog) {
    EntrantTable& ent = prog.ent;
    const std::vector<int> order = announced_entrants(prog);

    // The working lists: names and lap counts in the order announced.
    ent.name_by_position.assign(prog.ed.entrant_count, Text());
    ent.laps_by_position.fill(0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        ent.name_by_position[i] = ent.entrant_name[order[i]];
        ent.laps_by_position[i] = laps_of(prog, order[i]);
    }

    // An option says its part only when it is exactly 1.
    const bool say_position = prog.opt.say_position == 1;
    const bool say_name = prog.opt.say_name == 1;
    const bool say_lap = prog.opt.say_lap == 1;

    prog.announce_text = race_part(prog);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int e = order[i];
        if (say_position)
            prog.announce_text +=
                computed_number_text(static_cast<long double>(position_of(prog, e)) + 1) + Text(kPlace);
        if (say_name) prog.announce_text += ent.name_by_position[i] + Text(kPause);
        if (say_lap) prog.announce_text += number_text(ent.laps_by_position[i]) + Text(kLaps);
    }
    prog.p.set_clipboard(prog.announce_text);
}

}  // namespace kvel
