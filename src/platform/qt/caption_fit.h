// Fixed texts whole in their controls: the room a control gives its
// caption (or its list lines, or the line a multi-line box must hold on one
// line), and font sizes made smaller where a text at the layout's size
// would not fit that room.
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

#include "platform/form_layout.h"

namespace kvel {

// The layout's own texts of a control: its caption, a list's lines, or the
// line a multi-line box must show on one line.
QStringList fixed_texts(const ControlLayout& layout);

// Makes the control's font a pixel smaller at a time until its fixed texts
// fit: each one no wider than the room the control draws it in and inked
// only inside that room, a list's lines all visible at once, and a
// multi-line box's line, at the font's widest digits, on one line.
void shrink_to_fit(QWidget* widget, ControlKind kind, const QStringList& texts);

struct FittedControl {
    QWidget* widget;
    const ControlLayout* layout;
};

// Fits a window's controls: controls that share a font keep sharing one,
// at the largest size at which all their fixed texts fit, so that a window
// shows one size where its layout has one. The multi-line boxes of a font
// share a size of their own.
void fit_fixed_texts(const std::vector<FittedControl>& controls);

}  // namespace kvel
