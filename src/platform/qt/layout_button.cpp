#include "platform/qt/layout_button.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include "platform/qt/classic_edges.h"

namespace kvel {

namespace {

bool is_click_key(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

// How far the span first..last must move to lie within from..to; 0 when it
// lies within already or is longer than from..to.
int move_into(int first, int last, int from, int to) {
    if (last - first > to - from) return 0;
    if (first < from) return from - first;
    if (last > to) return to - last;
    return 0;
}

}  // namespace

LayoutButton::LayoutButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
}

QRect LayoutButton::face() const { return rect().adjusted(2, 2, -2, -2); }

QRect LayoutButton::caption_room() const { return face().adjusted(2, 2, -2, -2); }

LayoutButton::PlacedCaption LayoutButton::placed_caption(const QString& caption) const {
    const QFontMetrics metrics(font());
    const QRect f = face();
    const QPoint origin(f.left() + (f.width() - metrics.horizontalAdvance(caption)) / 2,
                        f.top() + (f.height() - metrics.height()) / 2 + metrics.ascent());
    // Ink that would reach past the room (a slash below the baseline, say)
    // moves in as far as it must, where the room is large enough for it.
    const QRect ink = metrics.tightBoundingRect(caption).translated(origin);
    const QRect room = caption_room();
    const QPoint in(move_into(ink.left(), ink.right(), room.left(), room.right()),
                    move_into(ink.top(), ink.bottom(), room.top(), room.bottom()));
    return {origin + in, ink.translated(in)};
}

QRect LayoutButton::caption_ink(const QString& caption) const {
    if (caption.isEmpty()) return {};
    return placed_caption(caption).ink;
}

QRect LayoutButton::focus_frame() const {
    const QRect f = face();
    QRect frame = f.adjusted(1, 1, -1, -1);
    const QRect ink = caption_ink(text());
    if (ink.isEmpty()) return frame;
    // A side that would touch the ink, or run through it, steps out to the
    // face's edge.
    if (ink.left() <= frame.left() + 1) frame.setLeft(f.left());
    if (ink.top() <= frame.top() + 1) frame.setTop(f.top());
    if (ink.right() >= frame.right() - 1) frame.setRight(f.right());
    if (ink.bottom() >= frame.bottom() - 1) frame.setBottom(f.bottom());
    return frame;
}

void LayoutButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown();
    const QRgb face = palette().color(QPalette::Button).rgb();
    p.fillRect(r, QColor(face));
    draw_edge(p, r, down ? pressed_edge(face) : raised_edge(face));
    // Pressed, the caption and its frame move a pixel down and right, onto
    // the face the pressed edges leave.
    const QPoint shift = down ? QPoint(1, 1) : QPoint(0, 0);
    const QPoint origin = placed_caption(text()).origin + shift;
    p.setFont(font());
    // Greyed only when the button itself is disabled, not while its window
    // is disabled under a dialog.
    if (!testAttribute(Qt::WA_ForceDisabled)) {
        p.setPen(palette().color(QPalette::ButtonText));
    } else {
        p.setPen(QColor(kClassicWhite));
        p.drawText(origin + QPoint(1, 1), text());
        p.setPen(QColor(kClassicDarkGrey));
    }
    p.drawText(origin, text());
    if (hasFocus()) draw_focus_frame(p, focus_frame().translated(shift));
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
