// Fixed texts whole in their controls: the room a control gives its
// caption (or its list lines), and font sizes made smaller where a text at
// the layout's size would not fit that room.
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

#include "window/layout.h"

class QListWidget;

namespace kvel {

// Where a list draws the text of its lines, across its whole width.
QRect list_line_room(const QListWidget* list);

// Whether every text fits the control in its current font: each one no
// wider than the room the control draws its text in, and a list's lines all
// visible at once.
bool texts_fit(const QWidget* widget, ControlKind kind, const QStringList& texts);

// The layout's own texts of a control: its caption, or a list's lines.
QStringList fixed_texts(const ControlLayout& layout);

// Makes the control's font a pixel smaller at a time until its fixed texts
// fit.
void shrink_to_fit(QWidget* widget, ControlKind kind, const QStringList& texts);

struct FittedControl {
    QWidget* widget;
    const ControlLayout* layout;
};

// Fits a window's controls: controls that share a font keep sharing one,
// at the largest size at which all their fixed texts fit, so that a window
// shows one size where its layout has one.
void fit_fixed_texts(const std::vector<FittedControl>& controls);

}  // namespace kvel
