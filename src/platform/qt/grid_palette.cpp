/*
 * Maps colour numbers to colours through two fixed 16-entry tables, one for printed text and one
 * for drawing. Both tables go through pick, which keeps only a number's low four bits, so any int
 * selects some entry.
 */
#include "platform/qt/grid_palette.h"

#include <array>

namespace kvel {

namespace {

using Palette = std::array<QRgb, 16>;

// Black, blue, red, magenta, green, cyan, yellow, white, then the dark half.
constexpr Palette kTextPalette{0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF,
                               0xFFFF00, 0xFFFFFF, 0x808080, 0x000080, 0x800000, 0x800080,
                               0x008000, 0x008080, 0x808000, 0xC0C0C0};

// Same colours as the text palette, but white moves to the last slot and the seven entries after
// yellow each shift up one place.
constexpr Palette kDrawingPalette{0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF,
                                  0xFFFF00, 0x808080, 0x000080, 0x800000, 0x800080, 0x008000,
                                  0x008080, 0x808000, 0xC0C0C0, 0xFFFFFF};

QColor pick(const Palette& palette, int number) {
    // Masking with 15 wraps every number into 0..15: 17 picks entry 1, and -1 picks entry 15.
    return QColor::fromRgb(palette[static_cast<std::size_t>(number & 15)]);
}

}  // namespace

QColor text_palette_colour(int number) { return pick(kTextPalette, number); }
QColor drawing_palette_colour(int number) { return pick(kDrawingPalette, number); }

}  // namespace kvel
