#include "platform/qt/layout_group_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace kvel {

namespace {

// The caption starts this far from the frame's left edge and keeps the same
// distance from its right edge.
constexpr int kCaptionInset = 7;

}  // namespace

LayoutGroupBox::LayoutGroupBox(QWidget* parent) : QGroupBox(parent) {
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
}

QRect LayoutGroupBox::caption_room() const {
    const QFontMetrics metrics(font());
    return {kCaptionInset, 0, std::max(0, width() - 2 * kCaptionInset), metrics.ascent() + metrics.descent()};
}

QRect LayoutGroupBox::caption_rect() const {
    QRect r = caption_room();
    r.setWidth(std::min(r.width(), QFontMetrics(font()).horizontalAdvance(title())));
    return r;
}

void LayoutGroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect caption = caption_rect();
    const int top = caption.height() / 2;
    // Etched frame: a grey line with a white one inside and below it.
    const int right = width() - 1, bottom = height() - 1;
    p.setPen(QColor(0x808080));
    p.drawLine(0, top, right - 1, top);
    p.drawLine(0, top, 0, bottom - 1);
    p.drawLine(0, bottom - 1, right - 1, bottom - 1);
    p.drawLine(right - 1, top, right - 1, bottom - 1);
    p.setPen(Qt::white);
    p.drawLine(1, top + 1, right - 2, top + 1);
    p.drawLine(1, top + 1, 1, bottom - 2);
    p.drawLine(0, bottom, right, bottom);
    p.drawLine(right, top, right, bottom);
    if (title().isEmpty()) return;
    // The caption interrupts the top edge: one pixel of the window's colour
    // on each side of its text.
    p.fillRect(caption.adjusted(-1, 0, 1, 0), palette().color(QPalette::Window));
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}

}  // namespace kvel
