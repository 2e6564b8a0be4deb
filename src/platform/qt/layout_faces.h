// The fonts the program's windows are drawn in, chosen before Qt starts.
//
// The windows use the faces the layouts map to (fonts.h). Reading the
// system's whole font configuration and listing every installed font costs
// start-up more than the rest of the first screen's fonts, so fontconfig
// is given a configuration of the program's own: only the folders of those
// faces' packages, read through the system's font caches, drawn as the
// system draws them by default (antialiased, slightly hinted, the default
// LCD filter, bold and oblique made up where a face has none).
//
// Qt draws its own dialogs and menus (the save dialog, the boxes' context
// menus) in the desktop's face, which only the system's configuration
// knows: it is added once the first screen is up.
#pragma once

#include <filesystem>
#include <string>

namespace kvel {

// The program's fontconfig configuration for the file system under `root`
// ("/" but in tests): the folders of the faces' packages that hold them,
// and how to draw them. Empty when one of the layouts' faces (not the
// fallback) is missing.
std::string layout_faces_configuration(const std::filesystem::path& root);

// Before the QApplication is made. False, with the system's configuration
// left as it is, when one of the faces is not in its package's folder.
bool use_layout_faces_only();

// The application font in the desktop's face, and for Japanese it lacks in
// the face the system takes for it, from the system's font configuration;
// does nothing unless use_layout_faces_only() took effect, and only once.
void add_desktop_face();

}  // namespace kvel
