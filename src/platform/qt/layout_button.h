// A push button as the layouts draw it: a raised silver face whose caption
// uses the whole width (the lap buttons are only 21 pixels wide), a dotted
// focus frame, and the program's keyboard click: Enter or Space pressed on
// the focused button shows it pressed, and the release of the same key
// clicks it. Other keys pass to the window unhandled. It looks
// disabled only when disabled itself, not while its window is.
#pragma once

#include <QPushButton>

namespace kvel {

class LayoutButton final : public QPushButton {
public:
    explicit LayoutButton(QWidget* parent);

    // Where the caption is drawn: inside the raised edges.
    QRect text_area() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int key_down_ = 0;  // the key that holds the button down, or 0
};

}  // namespace kvel
