// A one-line box with the classic caret: a bar one pixel wide in the box's
// text colour, blinking while the box holds the keyboard focus, the same on
// a selection as on the white. The toolkit's own caret, which inverts what
// lies under it (orange beside a selection), is not drawn.
//
// A box told to keep its selection shown still shows it when the focus
// leaves it, whichever way it goes; any other box drops its selection then,
// except for a change of window, after which it shows it as well.
#pragma once

#include <QBasicTimer>
#include <QLineEdit>

namespace kvel {

class ClassicLineEdit : public QLineEdit {
public:
    explicit ClassicLineEdit(QWidget* parent);

    void set_keeps_selection(bool keeps) { keeps_selection_ = keeps; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Where the caret is drawn while it is on, in the box's coordinates.
    QRect caret_rect() const;
    // The caret on now, blinking from this moment, as after every key.
    void restart_blink();

    QBasicTimer blink_;
    bool caret_on_ = false;
    bool keeps_selection_ = false;
};

}  // namespace kvel
