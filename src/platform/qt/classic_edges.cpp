/*
 * Paints the classic two-pixel bevel as two nested one-pixel outlines, and the dotted focus
 * outline, each with antialiasing off so lines land on whole pixels.
 */
#include "platform/qt/classic_edges.h"

#include <QPainter>

namespace kvel {

namespace {

// The bottom and right lines are drawn last, so they overwrite the bottom-left and top-right
// corners.
void bevel(QPainter& p, const QRect& r, QRgb top_left, QRgb bottom_right) {
    p.setPen(QColor(top_left));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(bottom_right));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

void draw_edge(QPainter& p, const QRect& r, const EdgeColours& colours) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    bevel(p, r, colours.outer_top_left, colours.outer_bottom_right);
    // Inset by one pixel on every side, the inner line sits just inside the outer one.
    bevel(p, r.adjusted(1, 1, -1, -1), colours.inner_top_left, colours.inner_bottom_right);
    p.restore();
}

void draw_focus_frame(QPainter& p, const QRect& r, QRgb colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(colour), 0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // A rectangle's outline runs a pixel right of and below its edges.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

}  // namespace kvel
