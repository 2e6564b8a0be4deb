// Edition parameters: what differs between the six deliverables.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kvel {

enum class Version { V131b, V121b };

enum class EditionId { E131_24c, E131_24, E131_12, E121_12, E121_10, E121_8 };

inline constexpr std::size_t kEditionCount = 6;
// Every edition, in the order of EditionId.
inline constexpr std::array<EditionId, kEditionCount> kAllEditions = {
    EditionId::E131_24c, EditionId::E131_24, EditionId::E131_12,
    EditionId::E121_12,  EditionId::E121_10, EditionId::E121_8};

// The place of an edition in kAllEditions and in every per-edition table.
constexpr std::size_t edition_index(EditionId id) { return static_cast<std::size_t>(id); }
static_assert([] {
    for (std::size_t i = 0; i < kEditionCount; ++i)
        if (edition_index(kAllEditions[i]) != i) return false;
    return true;
}());

struct Edition {
    EditionId id;
    std::string_view program_name;  // "kvel000-131-24c"
    Version version;
    int entrant_count;              // 24, 12, 10 or 8
    int lap_capacity;               // 5000 or 999
    bool clear_buttons;
    std::string_view main_title;    // main window caption
    std::string_view settings_file; // "kvel119.dat", "KVEL119.dat" for 121-8
    // Codes taken as a passing: typed "/" and "*" map to entrants 10 and 11
    // only where there are 12 or more entrants.
    bool slash_star_entrants() const { return entrant_count >= 12; }
    bool is_131() const { return version == Version::V131b; }
};

const Edition& edition(EditionId id);
const Edition* edition_by_name(std::string_view program_name);

inline constexpr int kSettingsRows = 24;        // rows in the settings file
inline constexpr float kUnlimitedRaceTime = 604800.0f;
inline constexpr int kMaxComPort = 5;

}  // namespace kvel
