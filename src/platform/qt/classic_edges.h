// The two-pixel edges of the program's classic look: the raised face of its
// push buttons, scroll arrows and sliders, the same face pressed, and the
// sunken edge of its boxes, lists and check marks. Each edge is an outer
// and an inner line, one colour of each at the top and left, another at
// the bottom and right.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace kvel {

inline constexpr QRgb kClassicSilver = 0xC0C0C0;
inline constexpr QRgb kClassicDarkGrey = 0x808080;
inline constexpr QRgb kClassicWhite = 0xFFFFFF;
inline constexpr QRgb kClassicBlack = 0x000000;
inline constexpr QRgb kClassicNavy = 0x000080;  // selected text's background

struct EdgeColours {
    QRgb outer_top_left, inner_top_left, outer_bottom_right, inner_bottom_right;
};

// A face standing out: white over the face's own colour at the top and
// left, black over dark grey at the bottom and right.
constexpr EdgeColours raised_edge(QRgb face) {
    return {kClassicWhite, face, kClassicBlack, kClassicDarkGrey};
}
// A face standing out from a white client, as a scroll bar's arrows and
// slider do: the top and left lines swapped, the white one a pixel inside
// a line of the face's colour, so that the face's edge shows against the
// white.
constexpr EdgeColours raised_edge_on_white(QRgb face) {
    const EdgeColours raised = raised_edge(face);
    return {raised.inner_top_left, raised.outer_top_left, raised.outer_bottom_right, raised.inner_bottom_right};
}
// The face held down.
constexpr EdgeColours pressed_edge(QRgb face) {
    return {kClassicBlack, kClassicDarkGrey, kClassicWhite, face};
}
// A client set into the window: dark grey over black at the top and left,
// white over silver at the bottom and right.
inline constexpr EdgeColours kSunkenEdge{kClassicDarkGrey, kClassicBlack, kClassicWhite, kClassicSilver};

// Draws the edge on the outermost two pixels of `r`; the bottom and right
// lines take the corners they share with the top and left ones.
void draw_edge(QPainter& p, const QRect& r, const EdgeColours& colours);

// The dotted focus frame of a control that holds the keyboard focus, its
// outermost pixels on `r`: black, or on a selection its text's white.
void draw_focus_frame(QPainter& p, const QRect& r, QRgb colour = kClassicBlack);

}  // namespace kvel
