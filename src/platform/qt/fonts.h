// The faces of the layouts on this system: the Japanese Gothic faces of the
// IPA fonts stand in for the layouts' MS Gothic faces, and the fixed-pitch
// IPA Gothic carries the main window's text grid.
#pragma once

#include <QFont>
#include <cstdint>
#include <string_view>

namespace kvel {

inline constexpr const char* kProportionalFamily = "IPAPGothic";
inline constexpr const char* kFixedFamily = "IPAGothic";
inline constexpr int kGridFontPixels = 18;

// The font of a control: the layout's face (code page 932 name) at its point
// size, bold and italic from the layout's style flags.
QFont control_font(std::string_view face_cp932, int points, std::uint32_t flags);
// The window font of the text grid: fixed pitch, `pixels` character height.
QFont grid_font(int pixels = kGridFontPixels);

}  // namespace kvel
