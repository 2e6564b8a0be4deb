// The program's classic look for the parts of its check boxes, radio
// buttons and scroll bars that a widget style draws: a check box's mark in
// a white square inside the sunken edge of the boxes, a radio button's in a
// white circle inside the same edge, a dotted focus frame round their
// caption, and vertical scroll bars of raised silver arrow buttons and
// slider on a silver and white checked track.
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

// Gives a check box, radio button or scroll bar the classic look.
void give_classic_style(QWidget* control);

}  // namespace kvel
