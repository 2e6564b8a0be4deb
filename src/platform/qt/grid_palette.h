// The main window's two 16-entry palettes: text colour numbers 0 to 7 take
// the bright half (1 is pure blue, 0 black); drawing colour numbers index the
// drawing palette directly (0 black, 14 silver, 15 white).
#pragma once

#include <QColor>

namespace kvel {

QColor text_palette_colour(int number);
QColor drawing_palette_colour(int number);

}  // namespace kvel
