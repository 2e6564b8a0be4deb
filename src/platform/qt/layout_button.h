// A push button as the layouts draw it: a raised silver face with its
// caption in the middle, a dotted focus frame, and the program's keyboard
// click: Enter or Space pressed on the focused button shows it pressed,
// and the release of the same key clicks it. Other keys pass to the window
// unhandled. It looks disabled only when disabled itself, not while its
// window is.
//
// The focus frame and the etched caption of a disabled button stay on the
// face, a pixel clear of the caption's ink: the frame stands a pixel inside
// the face, or on its edge where the ink comes closer, and the caption's
// font is chosen so that its ink keeps to caption_room().
#pragma once

#include <QPushButton>

namespace kvel {

class LayoutButton final : public QPushButton {
public:
    explicit LayoutButton(QWidget* parent);

    // The flat face inside the raised edges.
    QRect face() const;
    // Where the caption's ink must stay: two pixels inside the face, room
    // for the focus frame on the face's edge and a pixel between it and
    // the ink (the etched caption's light copy takes the pixel too).
    QRect caption_room() const;
    // The pixels `caption` inks at the button's font, on the button at rest.
    QRect caption_ink(const QString& caption) const;
    // Where the dotted focus frame runs (its outermost pixels), at rest.
    QRect focus_frame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The point on the baseline where `caption` begins, at rest: centred
    // on the face by its advance and its font's line; and the caption's ink
    // from there.
    struct PlacedCaption {
        QPoint origin;
        QRect ink;
    };
    PlacedCaption placed_caption(const QString& caption) const;

    int key_down_ = 0;  // the key that holds the button down, or 0
};

}  // namespace kvel
