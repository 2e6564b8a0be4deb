// Text and check state of a control by its kind, in Unicode (the caller
// converts from and to code page 932). Multi-line boxes take and give CR LF
// line ends, as the core writes them.
#pragma once

#include <QString>
#include <QWidget>

#include "platform/form_layout.h"

namespace kvel {

void set_control_text(QWidget* widget, ControlKind kind, const QString& text);
// The control's text becomes `text` followed by the text it had. A
// multi-line box takes it as an insertion at its start, so the lines below
// are neither converted nor laid out again, and shows its top.
void prepend_control_text(QWidget* widget, ControlKind kind, const QString& text);
QString control_text(const QWidget* widget, ControlKind kind);
void set_control_checked(QWidget* widget, ControlKind kind, bool checked);
bool control_checked(const QWidget* widget, ControlKind kind);

}  // namespace kvel
