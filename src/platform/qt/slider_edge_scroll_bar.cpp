#include "platform/qt/slider_edge_scroll_bar.h"

#include <QStyleOptionSlider>
#include <algorithm>

namespace kvel {

namespace {

// Rows within this distance of a slider's end take its edge lines.
constexpr int kEdgeRows = 2;

// The rows from the nearer to the farther of two ends, with their edges.
QRect rows_between(int width, int a, int b) {
    const int top = std::min(a, b) - kEdgeRows, bottom = std::max(a, b) + kEdgeRows;
    return {0, top, width, bottom - top + 1};
}

}  // namespace

SliderEdgeScrollBar::SliderEdgeScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

bool SliderEdgeScrollBar::Look::same_but_slider(const Look& other) const {
    return bar == other.bar && groove == other.groove && sub_line == other.sub_line &&
           add_line == other.add_line && state == other.state && scrolls == other.scrolls &&
           palette == other.palette && direction == other.direction;
}

SliderEdgeScrollBar::Look SliderEdgeScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    const QStyle* s = style();
    auto part = [&](QStyle::SubControl sc) { return s->subControlRect(QStyle::CC_ScrollBar, &option, sc, this); };
    return Look{option.rect,
                part(QStyle::SC_ScrollBarGroove),
                part(QStyle::SC_ScrollBarSlider),
                part(QStyle::SC_ScrollBarSubLine),
                part(QStyle::SC_ScrollBarAddLine),
                option.state,
                option.maximum > option.minimum,
                option.palette.cacheKey(),
                option.direction};
}

void SliderEdgeScrollBar::sliderChange(SliderChange change) {
    const bool only_slider_can_change = painted_ && orientation() == Qt::Vertical && !underMouse() &&
                                        !isSliderDown() &&
                                        !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this);
    if (only_slider_can_change) {
        const Look now = look();
        if (now.same_but_slider(*painted_) && !now.slider.isEmpty() && !painted_->slider.isEmpty()) {
            // Every change since the last paint is measured from it, so the
            // rows updated cover all the slider went through meanwhile.
            const QRect& was = painted_->slider;
            if (now.slider != was) {
                update(rows_between(width(), was.top(), now.slider.top()));
                update(rows_between(width(), was.bottom(), now.slider.bottom()));
            }
            return;
        }
    }
    QScrollBar::sliderChange(change);  // the whole bar
}

void SliderEdgeScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    painted_ = look();
}

}  // namespace kvel
