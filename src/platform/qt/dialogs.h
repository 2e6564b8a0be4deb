// The platform's modal boxes and the save dialog, in Unicode; the platform
// converts the program's code page 932 texts at the call.
#pragma once

#include <QString>
#include <QWidget>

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

// Shows a message with OK and returns at once; the box stays until the
// operator closes it.
void information_box(QWidget* owner, const QString& caption, const QString& text);

// A failure: the error number, the place and the words, under the product
// title. It only shows; ending the program is the caller's.
void error_box(QWidget* owner, int number, const QString& place, const QString& text);

}  // namespace kvel
