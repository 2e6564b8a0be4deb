// The sunken client edge of the layouts' boxes and lists, in the palette the
// program draws its push buttons and group boxes with: two pixels, dark grey
// over black at the top and left, white over silver at the bottom and
// right, and the box's own client inside it.
#pragma once

#include "platform/qt/classic_line_edit.h"

namespace kvel {

inline constexpr int kSunkenEdgeWidth = 2;

// A one-line box that draws the edge itself, its text inside it.
class SunkenLineEdit final : public ClassicLineEdit {
public:
    explicit SunkenLineEdit(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Gives a box or list the edge's colours and, when it is a frame (a lap
// list, a list box), the edge as its frame, its lines and scroll bar inside.
void give_sunken_edge(QWidget* box);

}  // namespace kvel
