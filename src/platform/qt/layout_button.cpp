#include "platform/qt/layout_button.h"

#include <QKeyEvent>
#include <QPainter>

namespace kvel {

namespace {

bool is_click_key(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

void bevel(QPainter& p, QRect r, QColor top_left, QColor bottom_right) {
    p.setPen(top_left);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottom_right);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

LayoutButton::LayoutButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
}

QRect LayoutButton::text_area() const { return rect().adjusted(2, 2, -2, -2); }

void LayoutButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown();
    p.fillRect(r, palette().color(QPalette::Button));
    if (down) {
        bevel(p, r, Qt::black, Qt::white);
        bevel(p, r.adjusted(1, 1, -1, -1), QColor(0x808080), palette().color(QPalette::Button));
    } else {
        bevel(p, r, Qt::white, Qt::black);
        bevel(p, r.adjusted(1, 1, -1, -1), palette().color(QPalette::Button), QColor(0x808080));
    }
    QRect text_area = this->text_area();
    if (down) text_area.translate(1, 1);
    p.setFont(font());
    // Greyed only when the button itself is disabled, not while its window
    // is disabled under a dialog.
    if (!testAttribute(Qt::WA_ForceDisabled)) {
        p.setPen(palette().color(QPalette::ButtonText));
    } else {
        p.setPen(Qt::white);
        p.drawText(text_area.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine, text());
        p.setPen(QColor(0x808080));
    }
    p.drawText(text_area, Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        QPen dotted(Qt::black, 0, Qt::DotLine);
        p.setPen(dotted);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

void LayoutButton::keyPressEvent(QKeyEvent* event) {
    if (is_click_key(event->key()) && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        if (!event->isAutoRepeat() && key_down_ == 0) {
            key_down_ = event->key();
            setDown(true);
        }
        event->accept();
        return;
    }
    // Not a button key: the window decides (arrows do not move the focus).
    event->ignore();
}

void LayoutButton::keyReleaseEvent(QKeyEvent* event) {
    if (is_click_key(event->key())) {
        event->accept();
        if (!event->isAutoRepeat() && event->key() == key_down_) {
            key_down_ = 0;
            setDown(false);
            click();
        }
        return;
    }
    event->ignore();
}

void LayoutButton::focusOutEvent(QFocusEvent* event) {
    if (key_down_ != 0) {
        key_down_ = 0;
        setDown(false);
    }
    QPushButton::focusOutEvent(event);
}

}  // namespace kvel
