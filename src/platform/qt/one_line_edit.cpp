/*
 * Hangs a keeper object on a QLineEdit. The keeper tracks the box's text after every change, and
 * after each edit by the operator it runs cut_insertion_at_line_break on the previous text, the
 * new text and the cursor. Only when that result differs from the new text is it written back,
 * with its cursor. The keeper is the box's child, so it lives and dies with the box.
 */
#include "platform/qt/one_line_edit.h"

#include <string_view>

#include "platform/one_line_insertion.h"

namespace kvel {

namespace {

// A view onto the QString's own UTF-16 units, valid only while that string lives unchanged.
std::u16string_view units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// The box's text before the operator's next edit: textChanged follows every
// change, the program's and the operator's, and comes after textEdited.
class OneLineKeeper final : public QObject {
public:
    explicit OneLineKeeper(QLineEdit* edit) : QObject(edit), edit_(edit), known_(edit->text()) {
        // textEdited comes before textChanged, so known_ still holds the text from before this
        // edit when cut_edit runs.
        connect(edit, &QLineEdit::textEdited, this, [this] { cut_edit(); });
        connect(edit, &QLineEdit::textChanged, this, [this] { known_ = edit_->text(); });
    }

private:
    void cut_edit() {
        const QString after = edit_->text();
        const OneLineEdit<char16_t> kept =
            cut_insertion_at_line_break(units(known_), units(after), static_cast<std::size_t>(edit_->cursorPosition()));
        const QString text = QString::fromUtf16(kept.text.data(), static_cast<qsizetype>(kept.text.size()));
        // An edit with no line break comes back unchanged and is left alone.
        if (text == after) return;
        edit_->setText(text);
        edit_->setCursorPosition(static_cast<int>(kept.cursor));
    }

    QLineEdit* edit_;
    QString known_;
};

}  // namespace

void keep_to_one_line(QLineEdit* edit) { new OneLineKeeper(edit); }

}  // namespace kvel
