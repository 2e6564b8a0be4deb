#include "platform/qt/layout_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace kvel {

LayoutLabel::LayoutLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setIndent(0);
}

void LayoutLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    const QRect area = contentsRect();
    // A line taller than the box still shows as far as the box reaches.
    const int line = QFontMetrics(font()).height();
    const int whole_lines = area.height() / std::max(1, line);
    QRect shown = area;
    if (whole_lines > 0) shown.setHeight(whole_lines * line);
    p.setClipRect(shown);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(area, static_cast<int>(alignment()) | Qt::TextWordWrap, text());
}

}  // namespace kvel
