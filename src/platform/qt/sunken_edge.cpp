#include "platform/qt/sunken_edge.h"

#include <QFrame>
#include <QPainter>

#include "platform/qt/classic_edges.h"

namespace kvel {

SunkenLineEdit::SunkenLineEdit(QWidget* parent) : ClassicLineEdit(parent) {
    setFrame(false);
    setTextMargins(kSunkenEdgeWidth, kSunkenEdgeWidth, kSunkenEdgeWidth, kSunkenEdgeWidth);
}

void SunkenLineEdit::paintEvent(QPaintEvent* event) {
    ClassicLineEdit::paintEvent(event);
    QPainter p(this);
    draw_edge(p, rect(), kSunkenEdge);
}

void give_sunken_edge(QWidget* box) {
    QPalette palette = box->palette();
    // A frame draws the edge from these roles. The same in every state: a
    // box of a window disabled under a dialog keeps its look.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Dark, QColor(kSunkenEdge.outer_top_left));
        palette.setColor(group, QPalette::Shadow, QColor(kSunkenEdge.inner_top_left));
        palette.setColor(group, QPalette::Light, QColor(kSunkenEdge.outer_bottom_right));
        palette.setColor(group, QPalette::Midlight, QColor(kSunkenEdge.inner_bottom_right));
    }
    box->setPalette(palette);
    if (auto* frame = qobject_cast<QFrame*>(box)) frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
}

}  // namespace kvel
