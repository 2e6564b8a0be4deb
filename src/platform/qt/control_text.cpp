#include "platform/qt/control_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace kvel {

namespace {

// A multi-line box holds its lines apart with LF; the program's texts use CR LF.
QString box_lines(const QString& text) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return lines;
}

}  // namespace

void set_control_text(QWidget* widget, ControlKind kind, const QString& text) {
    switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            auto* b = static_cast<QAbstractButton*>(widget);
            if (b->text() != text) b->setText(text);
            return;
        }
        case ControlKind::GroupBox: {
            auto* g = static_cast<QGroupBox*>(widget);
            if (g->title() != text) g->setTitle(text);
            return;
        }
        case ControlKind::Label: {
            auto* l = static_cast<QLabel*>(widget);
            if (l->text() != text) l->setText(text);
            return;
        }
        case ControlKind::Edit: {
            auto* e = static_cast<QLineEdit*>(widget);
            if (e->text() == text) return;
            e->setText(text);
            // A text the program puts in shows from its first character,
            // however long it is.
            e->setCursorPosition(0);
            return;
        }
        case ControlKind::MultiEdit: {
            auto* e = static_cast<QPlainTextEdit*>(widget);
            const QString plain = box_lines(text);
            if (e->toPlainText() != plain) e->setPlainText(plain);
            return;
        }
        case ControlKind::ListBox:
        case ControlKind::SoundDevice:
            widget->setWindowTitle(text);  // kept, never shown
            return;
    }
}

namespace {

// Every lap repaints the whole lap list, and laying out each shown line's
// glyphs anew at every paint costs more than the lap's own line. So the
// lines at the top keep their glyphs from one paint to the next; a line
// that has moved well below what the box shows gives them back (it is laid
// out anew without them), so that a long race does not keep them all.
void keep_glyphs_near_top(QPlainTextEdit* e, int new_lines) {
    QTextDocument* document = e->document();
    // The new lines, and the one that was on top before, now in a block of
    // its own.
    QTextBlock block = document->firstBlock();
    for (int i = 0; i <= new_lines && block.isValid(); ++i, block = block.next())
        block.layout()->setCacheEnabled(true);
    const int shown = e->viewport()->height() / std::max(1, e->fontMetrics().lineSpacing()) + 1;
    QTextBlock below = document->findBlockByNumber(2 * shown + 1);
    for (int i = 0; i < new_lines && below.isValid(); ++i, below = below.next()) {
        QTextLayout* layout = below.layout();
        if (!layout->cacheEnabled()) continue;
        // An empty layout without its glyphs: the box lays the line out
        // again if it is ever scrolled into view.
        layout->setCacheEnabled(false);
        layout->beginLayout();
        layout->endLayout();
    }
}

}  // namespace

void prepend_control_text(QWidget* widget, ControlKind kind, const QString& text) {
    if (kind != ControlKind::MultiEdit) {
        set_control_text(widget, kind, text + control_text(widget, kind));
        return;
    }
    auto* e = static_cast<QPlainTextEdit*>(widget);
    QTextDocument* document = e->document();
    // Each insertion would stay in the undo history for good; the program's
    // own text needs none (a whole new text clears it as well).
    if (document->isUndoRedoEnabled()) document->setUndoRedoEnabled(false);
    const QString plain = box_lines(text);
    QTextCursor(document).insertText(plain);
    keep_glyphs_near_top(e, static_cast<int>(plain.count(QLatin1Char('\n'))));
    // The box shows its top with the cursor there, as after a whole new text.
    e->moveCursor(QTextCursor::Start);
    e->verticalScrollBar()->setValue(0);
}

QString control_text(const QWidget* widget, ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: return static_cast<const QAbstractButton*>(widget)->text();
        case ControlKind::GroupBox: return static_cast<const QGroupBox*>(widget)->title();
        case ControlKind::Label: return static_cast<const QLabel*>(widget)->text();
        case ControlKind::Edit: return static_cast<const QLineEdit*>(widget)->text();
        case ControlKind::MultiEdit: {
            QString text = static_cast<const QPlainTextEdit*>(widget)->toPlainText();
            text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
            return text;
        }
        case ControlKind::ListBox: {
            const QListWidgetItem* item = static_cast<const QListWidget*>(widget)->currentItem();
            return item ? item->text() : QString();
        }
        case ControlKind::SoundDevice: return widget->windowTitle();
    }
    return {};
}

void set_control_checked(QWidget* widget, ControlKind kind, bool checked) {
    if (kind != ControlKind::CheckBox && kind != ControlKind::RadioButton) return;
    auto* b = static_cast<QAbstractButton*>(widget);
    // The program sets each radio button on its own: setting one does not
    // clear the others of its group, so Setup shows the flags as stored.
    QButtonGroup* group = b->group();
    const bool exclusive = group && group->exclusive();
    if (exclusive) group->setExclusive(false);
    b->setChecked(checked);
    if (exclusive) group->setExclusive(true);
}

bool control_checked(const QWidget* widget, ControlKind kind) {
    if (kind != ControlKind::CheckBox && kind != ControlKind::RadioButton) return false;
    return static_cast<const QAbstractButton*>(widget)->isChecked();
}

}  // namespace kvel
