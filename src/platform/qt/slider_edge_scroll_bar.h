// A vertical scroll bar that repaints only the rows a change of its slider
// changes.
//
// A lap list grows by a line at every lap, so its slider moves or shortens
// by a pixel or less each time. A scroll bar repaints itself whole on every
// change of its range, and filling its whole height costs more than the
// rest of a lap (Qt even hands such tall fills to a pool of threads and
// waits for them). In the program's style the groove's pattern is fixed to
// the bar and the slider is the same across the bar from row to row but
// for its edges at its ends, so a row looks the same wherever the slider
// is, as long as the slider's ends are not in or next to it: only the rows
// at the slider's old and new ends, and those between them, need painting.
// Anything else that changes the bar's look (its size, its state, a range
// to scroll appearing or going, the mouse over it, a slider held down)
// repaints it whole.
#pragma once

#include <QScrollBar>
#include <QStyle>
#include <optional>

namespace kvel {

class SliderEdgeScrollBar final : public QScrollBar {
public:
    explicit SliderEdgeScrollBar(QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the bar's look depends on.
    struct Look {
        QRect bar, groove, slider, sub_line, add_line;
        QStyle::State state;
        bool scrolls = false;  // a range to scroll through, and a slider shown
        qint64 palette = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool same_but_slider(const Look& other) const;
    };
    Look look() const;

    std::optional<Look> painted_;  // as the last paint left the bar
};

}  // namespace kvel
