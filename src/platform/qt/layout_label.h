// A static text as the layouts draw it: from the top of the area inside its
// border, without an indent, wrapping at blanks, and showing only the lines
// that fit whole, so that a text too long for its box shows no cut-off
// strokes of a next line under the first.
#pragma once

#include <QLabel>

namespace kvel {

class LayoutLabel final : public QLabel {
public:
    explicit LayoutLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kvel
