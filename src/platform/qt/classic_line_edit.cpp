#include "platform/qt/classic_line_edit.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>
#include <QTimerEvent>

#include "platform/qt/classic_style.h"

namespace kvel {

namespace {

// QLineEdit's cursorRect() begins this far left of the caret's pixel column.
constexpr int kCursorRectLead = 5;

}  // namespace

ClassicLineEdit::ClassicLineEdit(QWidget* parent) : QLineEdit(parent) {
    // The classic style gives the toolkit's caret no width.
    give_classic_style(this);
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { restart_blink(); });
    connect(this, &QLineEdit::selectionChanged, this, [this] { restart_blink(); });
}

QRect ClassicLineEdit::caret_rect() const {
    const QRect around = cursorRect();
    return {around.x() + kCursorRectLead, around.y(), 1, around.height() - 1};
}

void ClassicLineEdit::restart_blink() {
    if (!hasFocus() || isReadOnly()) return;
    update();  // the caret may have moved
    caret_on_ = true;
    const int flash_ms = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash_ms >= 2) blink_.start(flash_ms / 2, this);
    else blink_.stop();  // a caret that does not blink
}

void ClassicLineEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!caret_on_ || !hasFocus() || isReadOnly()) return;
    QPainter p(this);
    p.fillRect(caret_rect(), palette().color(QPalette::Text));
}

void ClassicLineEdit::focusInEvent(QFocusEvent* event) {
    // Tab into a box selects its whole text, also where a kept selection
    // holds a part of it (the toolkit selects all only where none is).
    const Qt::FocusReason reason = event->reason();
    if (keeps_selection_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) deselect();
    QLineEdit::focusInEvent(event);
    restart_blink();
}

void ClassicLineEdit::focusOutEvent(QFocusEvent* event) {
    // The toolkit drops the selection here unless the focus went to another
    // window or a popup; a box that keeps it takes it back, the caret at the
    // same end.
    const int start = selectionStart(), end = selectionEnd(), caret = cursorPosition();
    QLineEdit::focusOutEvent(event);
    if (keeps_selection_ && start >= 0 && !hasSelectedText()) {
        if (caret == start) setSelection(end, start - end);
        else setSelection(start, end - start);
    }
    blink_.stop();
    caret_on_ = false;
    update();
}

void ClassicLineEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() != blink_.timerId()) {
        QLineEdit::timerEvent(event);
        return;
    }
    caret_on_ = !caret_on_;
    update(caret_rect());
}

}  // namespace kvel
