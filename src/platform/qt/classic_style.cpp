#include "platform/qt/classic_style.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>

#include "platform/qt/classic_edges.h"

namespace kvel {

namespace {

constexpr int kCheckSquare = 13;   // a check box's square, edge included
constexpr int kRadioCircle = 12;   // a radio button's circle, edge included
constexpr int kRadioDot = 4;

// A control looks disabled when it or a control it is part of was
// disabled, not while its window is disabled under a dialog.
bool looks_disabled(const QStyleOption& option, const QWidget* widget) {
    if (!widget) return !(option.state & QStyle::State_Enabled);
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (w->testAttribute(Qt::WA_ForceDisabled)) return true;
    return false;
}

// A square or circle of `size` in the middle of the indicator's height, at
// its left.
QRect indicator_box(const QRect& indicator, int size) {
    return {indicator.left(), indicator.top() + (indicator.height() - size) / 2, size, size};
}

// The check mark: seven columns three pixels high, down two and up four,
// in the square's middle.
void draw_check_mark(QPainter& p, const QRect& square, QRgb colour) {
    constexpr int kTops[] = {2, 3, 4, 3, 2, 1, 0};
    const QPoint at = square.topLeft() + QPoint(3, 3);
    for (int column = 0; column < 7; ++column) p.fillRect(at.x() + column, at.y() + kTops[column], 1, 3, QColor(colour));
}

void draw_check_box(QPainter& p, const QStyleOption& option, bool disabled) {
    const QRect square = indicator_box(option.rect, kCheckSquare);
    // Held down by the mouse or disabled, the square is silver.
    const bool silver = disabled || (option.state & QStyle::State_Sunken);
    p.fillRect(square.adjusted(2, 2, -2, -2), QColor(silver ? kClassicSilver : kClassicWhite));
    draw_edge(p, square, kSunkenEdge);
    if (option.state & QStyle::State_On) draw_check_mark(p, square, disabled ? kClassicDarkGrey : kClassicBlack);
}

// The circle, its edge and its dot are the pixels of discs of 12, 10, 8
// and 4 pixels across about the circle's middle: the ring between 12 and
// 10 is the edge's outer line, the ring between 10 and 8 its inner line,
// each split into the half above and left of the diagonal from the bottom
// left to the top right and the half below and right of it.
void draw_radio_button(QPainter& p, const QStyleOption& option, bool disabled) {
    const QRect circle = indicator_box(option.rect, kRadioCircle);
    const bool silver = disabled || (option.state & QStyle::State_Sunken);
    const bool on = option.state & QStyle::State_On;
    // Distances from the middle in half pixels: a pixel's centre lies at a
    // half pixel.
    auto within = [](int x, int y, int across) {
        const int dx = 2 * x + 1 - kRadioCircle, dy = 2 * y + 1 - kRadioCircle;
        return dx * dx + dy * dy <= across * across;
    };
    for (int y = 0; y < kRadioCircle; ++y)
        for (int x = 0; x < kRadioCircle; ++x) {
            const bool top_left = x + y < kRadioCircle - 1;
            QRgb colour;
            if (on && within(x, y, kRadioDot)) colour = disabled ? kClassicDarkGrey : kClassicBlack;
            else if (within(x, y, kRadioCircle - 4)) colour = silver ? kClassicSilver : kClassicWhite;
            else if (within(x, y, kRadioCircle - 2))
                colour = top_left ? kSunkenEdge.inner_top_left : kSunkenEdge.inner_bottom_right;
            else if (within(x, y, kRadioCircle))
                colour = top_left ? kSunkenEdge.outer_top_left : kSunkenEdge.outer_bottom_right;
            else continue;
            p.fillRect(circle.left() + x, circle.top() + y, 1, 1, QColor(colour));
        }
}

// A solid triangle pointing up or down in the middle of `face`, a row
// narrower by two pixels at a time towards its point.
void draw_arrow(QPainter& p, const QRect& face, bool up, QRgb colour) {
    const int rows = std::max(2, (std::min(face.width(), face.height()) - 2) / 2);
    const int base = 2 * rows - 1;
    const int left = face.left() + (face.width() - base) / 2;
    const int top = face.top() + (face.height() - rows) / 2;
    for (int i = 0; i < rows; ++i) {
        const int row = up ? top + i : top + rows - 1 - i;  // i counts from the point
        p.fillRect(left + rows - 1 - i, row, 2 * i + 1, 1, QColor(colour));
    }
}

// A raised silver button on the bar, pressed while the mouse holds it.
void draw_arrow_button(QPainter& p, const QRect& r, bool up, bool pressed, bool disabled) {
    p.fillRect(r, QColor(kClassicSilver));
    draw_edge(p, r, pressed ? pressed_edge(kClassicSilver) : raised_edge_on_white(kClassicSilver));
    const QRect face = r.adjusted(2, 2, -2, -2).translated(pressed ? QPoint(1, 1) : QPoint(0, 0));
    if (!disabled) {
        draw_arrow(p, face, up, kClassicBlack);
        return;
    }
    // Etched, as a disabled button's caption.
    draw_arrow(p, face.translated(1, 1), up, kClassicWhite);
    draw_arrow(p, face, up, kClassicDarkGrey);
}

// A vertical bar's track, slider and two arrow buttons. The track's checks are
// fixed to the bar, and the slider's look changes only in the two rows at
// each of its ends, so that a row away from them looks the same wherever
// the slider is (SliderEdgeScrollBar repaints only the rows that change).
void draw_scroll_bar(QPainter& p, const QStyleOptionSlider& bar, const QStyle& style, const QWidget* widget,
                     bool disabled) {
    auto part = [&](QStyle::SubControl sc) { return style.subControlRect(QStyle::CC_ScrollBar, &bar, sc, widget); };
    auto pressed = [&](QStyle::SubControl sc) {
        return (bar.activeSubControls & sc) && (bar.state & QStyle::State_Sunken);
    };
    if (bar.subControls & QStyle::SC_ScrollBarGroove) {
        const QRect groove = part(QStyle::SC_ScrollBarGroove);
        p.fillRect(groove, QColor(kClassicSilver));
        p.save();
        p.setBrushOrigin(0, 0);
        p.fillRect(groove, QBrush(QColor(kClassicWhite), Qt::Dense4Pattern));
        p.restore();
    }
    const bool scrolls = bar.maximum > bar.minimum;
    if ((bar.subControls & QStyle::SC_ScrollBarSlider) && scrolls) {
        const QRect slider = part(QStyle::SC_ScrollBarSlider);
        p.fillRect(slider, QColor(kClassicSilver));
        draw_edge(p, slider, raised_edge_on_white(kClassicSilver));
    }
    if (bar.subControls & QStyle::SC_ScrollBarSubLine)
        draw_arrow_button(p, part(QStyle::SC_ScrollBarSubLine), true, pressed(QStyle::SC_ScrollBarSubLine), disabled);
    if (bar.subControls & QStyle::SC_ScrollBarAddLine)
        draw_arrow_button(p, part(QStyle::SC_ScrollBarAddLine), false, pressed(QStyle::SC_ScrollBarAddLine), disabled);
}

class ClassicStyle final : public QProxyStyle {
public:
    // Over a style of the application's own kind, which gives every size.
    ClassicStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
            case PE_IndicatorCheckBox:
                draw_check_box(*painter, *option, looks_disabled(*option, widget));
                return;
            case PE_IndicatorRadioButton:
                draw_radio_button(*painter, *option, looks_disabled(*option, widget));
                return;
            case PE_FrameFocusRect:
                // A list's current line, selected, is framed in white.
                draw_focus_frame(*painter, option->rect,
                                 (option->state & State_Selected) ? kClassicWhite : kClassicBlack);
                return;
            default:
                QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control == CC_ScrollBar && bar && bar->orientation == Qt::Vertical) {
            draw_scroll_bar(*painter, *bar, *this, widget, looks_disabled(*option, widget));
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

QStyle* classic_style() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new ClassicStyle;
        style->setParent(qApp);
    }
    return style;
}

void give_classic_style(QWidget* control) { control->setStyle(classic_style()); }

void use_classic_selection_colours() {
    QPalette palette = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Highlight, QColor(kClassicNavy));
        palette.setColor(group, QPalette::HighlightedText, QColor(kClassicWhite));
    }
    QApplication::setPalette(palette);
}

}  // namespace kvel
