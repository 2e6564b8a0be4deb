// The Qt benchmark's one door into the desktop platform's internals.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/platform.h"

namespace kvel::bench {

// The desktop platform working in `dir`, without sound and with no serial
// port opened. Needs a QApplication.
std::unique_ptr<Platform> make_desktop_platform(const std::filesystem::path& dir);

}  // namespace kvel::bench
