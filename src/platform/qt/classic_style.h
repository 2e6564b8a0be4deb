// The program's classic look for the parts of its check boxes, radio
// buttons, lists and scroll bars that a widget style draws: a check box's
// mark in a white square inside the sunken edge of the boxes, a radio
// button's in a white circle inside the same edge, a dotted focus frame
// round their caption and round a list's current line, and vertical scroll
// bars of raised silver arrow buttons and slider on a silver and white
// checked track. One-line boxes that take it draw their own caret
// (ClassicLineEdit): the toolkit's has no width here.
//
// Every size, and so every caption's room and a list's text room, is the
// application style's: this style only paints.
#pragma once

class QStyle;
class QWidget;

namespace kvel {

// One style shared by all the controls that take it; it lives as long as
// the application.
QStyle* classic_style();

// Gives a check box, radio button, list, scroll bar or one-line box the
// classic look.
void give_classic_style(QWidget* control);

// Selected text in white on navy, in every window of the application, its
// own controls, message boxes and the save dialog alike, whether the window
// is active or not and in a window disabled under a dialog.
void use_classic_selection_colours();

}  // namespace kvel
