/*
 * Builds the desktop platform for benchmarks: a QtPlatform in `dir`, given a SoundPlayer with
 * device name "null".
 */
#include "qt_rig.h"

#include "platform/qt/qt_platform.h"
#include "platform/alsa/sound_player.h"

namespace kvel::bench {

std::unique_ptr<Platform> make_desktop_platform(const std::filesystem::path& dir) {
    return std::make_unique<QtPlatform>(dir, nullptr, std::make_unique<SoundPlayer>(dir, "null"));
}

}  // namespace kvel::bench
