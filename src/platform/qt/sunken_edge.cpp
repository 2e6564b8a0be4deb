#include "platform/qt/sunken_edge.h"

#include <QFrame>
#include <QPainter>
#include <qdrawutil.h>

namespace kvel {

SunkenLineEdit::SunkenLineEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    setFrame(false);
    setTextMargins(kSunkenEdgeWidth, kSunkenEdgeWidth, kSunkenEdgeWidth, kSunkenEdgeWidth);
}

void SunkenLineEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter p(this);
    qDrawWinPanel(&p, rect(), palette(), true);
}

void give_sunken_edge(QWidget* box) {
    QPalette palette = box->palette();
    // The same in every state: a box of a window disabled under a dialog
    // keeps its look.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Dark, QColor(0x808080));   // outer line, top and left
        palette.setColor(group, QPalette::Shadow, Qt::black);        // inner line, top and left
        palette.setColor(group, QPalette::Light, Qt::white);         // outer line, bottom and right
        palette.setColor(group, QPalette::Midlight, QColor(0xC0C0C0));  // inner line, bottom and right
    }
    box->setPalette(palette);
    if (auto* frame = qobject_cast<QFrame*>(box)) frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
}

}  // namespace kvel
