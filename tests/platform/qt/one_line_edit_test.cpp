// A single-line box takes what the operator brings in up to its first line
// break, by every way text comes in, and keeps the text around it; the
// program's own text is not cut.
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <functional>

#include "qt_fixture.h"

namespace kvel::qt_test {
namespace {

const ControlRef kEdit{FormId::Form4, "EDIT1"};

struct Way {
    const char* what;
    std::function<void(QLineEdit*, const QString&)> bring_in;
    std::string kept;  // brought in between "Car" and " 5", or at the drop's place
    int cursor;
};

TEST_F(QtPlatformTest, TextBroughtIntoABoxIsTakenUpToItsLineBreak) {
    const Way ways[] = {
        {"Ctrl+V",
         [](QLineEdit* e, const QString& text) {
             QApplication::clipboard()->setText(text);
             QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
             QApplication::sendEvent(e, &press);
         },
         "CarX\tY 5", 6},
        {"the context menu's Paste",
         [](QLineEdit* e, const QString& text) {
             QApplication::clipboard()->setText(text);
             e->paste();
         },
         "CarX\tY 5", 6},
        {"a drop",
         [](QLineEdit* e, const QString& text) {
             QMimeData data;
             data.setText(text);
             // Right of the text.
             const QPointF at(e->width() - 4, e->height() / 2);
             QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &enter);
             QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &drop);
         },
         "Car 5X\tY", 8},
        {"an input method",
         [](QLineEdit* e, const QString& text) {
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QApplication::sendEvent(e, &commit);
         },
         "CarX\tY 5", 6},
    };
    platform_->create_form(FormId::Form4, test_dialog_layout());
    auto* edit = static_cast<QLineEdit*>(widget(FormId::Form4, "EDIT1"));
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        platform_->set_text(kEdit, "Car 5");
        edit->setCursorPosition(3);
        way.bring_in(edit, QString::fromUtf8("X\tY\r\nZ\n"));
        EXPECT_EQ(platform_->get_text(kEdit), way.kept);
        EXPECT_EQ(edit->cursorPosition(), way.cursor);
    }
}

TEST_F(QtPlatformTest, TheProgramsOwnTextKeepsItsLineBreak) {
    platform_->create_form(FormId::Form4, test_dialog_layout());
    auto* edit = static_cast<QLineEdit*>(widget(FormId::Form4, "EDIT1"));
    platform_->set_text(kEdit, "Taro\r\nYamada");
    EXPECT_EQ(platform_->get_text(kEdit), "Taro\r\nYamada");
    // A key typed by the operator leaves it too: only what an edit inserts
    // is cut.
    edit->setCursorPosition(static_cast<int>(edit->text().size()));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(edit, &press);
    EXPECT_EQ(platform_->get_text(kEdit), "Taro\r\nYamadax");
}

}  // namespace
}  // namespace kvel::qt_test
