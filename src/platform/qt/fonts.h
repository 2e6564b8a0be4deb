// The faces and sizes of the layouts on this system.
//
// The layouts name MS Gothic faces with sizes in points, drawn for a screen
// of 96 dots per inch; the control tables set character heights in pixels.
// Sizes in points become that many 96-dpi pixels of character height (a
// control's font pixel size is its character height). The faces stand in
// for the layouts' ones with Latin letters as narrow as theirs, so that the
// captions fit the controls the layouts give them:
//   - the proportional MS P Gothic: Konatu, a Japanese Gothic with narrow
//     Latin letters (fonts-konatu), IPA P Gothic where it is missing;
//   - the fixed-pitch MS Gothic (the Help list): Konatu Tohaba, its
//     fixed-pitch companion, or IPA Gothic;
//   - the fixed-pitch window font of the main window's text grid: VL Gothic
//     (fonts-vlgothic), drawn without smoothing, in cells 8 pixels wide as
//     the layouts place the clock, or IPA Gothic.
#pragma once

#include <QFont>
#include <cstdint>
#include <string_view>

namespace kvel {

inline constexpr const char* kProportionalFamily = "Konatu";
inline constexpr const char* kProportionalFallback = "IPAPGothic";
inline constexpr const char* kFixedFamily = "Konatu Tohaba";
inline constexpr const char* kFixedFallback = "IPAGothic";
inline constexpr const char* kGridFamily = "VL Gothic";

// The text grid's cell: as wide as one character of the layouts' window
// font; as high as the window font's character height, which the layout
// gives (18 pixels).
inline constexpr int kGridCellWidth = 8;

// Pixels of character height for a size in points on a 96-dpi screen,
// rounded to the nearest pixel.
int points_to_pixels(int points);

// The font of a control: the layout's face (code page 932 name) at its size
// in points, bold and italic from the layout's style flags.
QFont control_font(std::string_view face_cp932, int points, std::uint32_t flags);

// The window font of the text grid: fixed pitch, the largest size up to
// `cell_height` pixels whose characters are at most `cell_width` wide.
QFont grid_font(int cell_width, int cell_height);

}  // namespace kvel
