// The platform's modal boxes and the save dialog, in Unicode; the platform
// converts the program's code page 932 texts at the call.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/platform.h"

namespace kvel {

inline constexpr const char* kProductTitle = "Korvik Vimo";

// OK/Cancel with the question icon; Esc and the box's close button answer
// Cancel. True for OK.
bool ask_ok_cancel_box(QWidget* owner, const QString& caption, const QString& text);

// Qt's own save dialog (never the desktop's), one filter, no overwrite
// question, starting in `directory` with `initial_name` filled in. Returns
// the chosen path as typed or picked, or a null string on Cancel. The
// process's working directory is left as it is.
QString save_file_name(QWidget* owner, const QString& directory, const QString& initial_name,
                       const QString& filter);

// A message with OK and its tone's icon (a failure the error icon, a
// notice the information icon), modal: the owner takes no input until the
// operator closes the box (OK, Esc or its close button), and then gets the
// activation back. Returns when the box is closed.
void message_box(QWidget* owner, MessageTone tone, const QString& caption, const QString& text);

// The one box for the timing receiver's messages. It is shown beside the
// windows without waiting and without taking the keyboard, so that a race
// goes on behind it; a new message replaces the text and the icon of the
// box still shown, and a box the operator has closed is shown anew.
class ReceiverMessageBox {
public:
    ReceiverMessageBox() = default;
    ReceiverMessageBox(const ReceiverMessageBox&) = delete;
    ReceiverMessageBox& operator=(const ReceiverMessageBox&) = delete;
    ~ReceiverMessageBox();

    void show(QWidget* owner, MessageTone tone, const QString& caption, const QString& text);
    // The box while it is shown, else null.
    QMessageBox* shown() const;

private:
    QPointer<QMessageBox> box_;
};

// A failure: the error number, the place and the words, under the product
// title. It only shows; ending the program is the caller's.
void error_box(QWidget* owner, int number, const QString& place, const QString& text);

}  // namespace kvel
