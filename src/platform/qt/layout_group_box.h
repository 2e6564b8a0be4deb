// A group box as the layouts draw it: an etched frame whose top edge runs
// through the middle of the caption, the caption on the window's colour
// near the left end, and nothing painted inside, so that whatever lies
// under the frame shows through.
#pragma once

#include <QGroupBox>

namespace kvel {

class LayoutGroupBox final : public QGroupBox {
public:
    explicit LayoutGroupBox(QWidget* parent);

    // Where the caption stands (its width is the caption's own).
    QRect caption_rect() const;
    // The room the caption has: the top line between the frame's corners.
    QRect caption_room() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kvel
