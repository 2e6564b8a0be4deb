#include "platform/qt/caption_fit.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <optional>

#include "platform/qt/cp932.h"
#include "platform/qt/layout_button.h"
#include "platform/qt/layout_group_box.h"

namespace kvel {

namespace {

// Below this a text is no longer worth reading; a text that does not fit
// even here keeps this size.
constexpr int kSmallestPixels = 8;

QRect check_room(const QWidget* widget, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(widget);
    return widget->style()->subElementRect(element, &option, widget);
}

// Where a control draws a one-line text: the rectangle the text may take,
// and whether its line stands in the middle of it or at its top.
struct TextRoom {
    QRect rect;
    bool centred = false;
};

std::optional<TextRoom> text_room(const QWidget* widget, ControlKind kind) {
    switch (kind) {
        case ControlKind::CheckBox: return TextRoom{check_room(widget, QStyle::SE_CheckBoxContents), true};
        case ControlKind::RadioButton: return TextRoom{check_room(widget, QStyle::SE_RadioButtonContents), true};
        case ControlKind::GroupBox: return TextRoom{static_cast<const LayoutGroupBox*>(widget)->caption_room()};
        case ControlKind::Label: return TextRoom{widget->contentsRect()};
        case ControlKind::PushButton:
        case ControlKind::ListBox:
        case ControlKind::Edit:
        case ControlKind::MultiEdit:
        case ControlKind::SoundDevice: break;
    }
    return std::nullopt;
}

// No wider than the room, and every inked pixel, from the tallest letter
// to the lowest descender, inside it.
bool line_fits(const QFontMetrics& metrics, const TextRoom& room, const QString& text) {
    if (metrics.horizontalAdvance(text) > room.rect.width()) return false;
    const int line_top =
        room.centred ? room.rect.top() + (room.rect.height() - metrics.height()) / 2 : room.rect.top();
    const QRect ink = metrics.tightBoundingRect(text).translated(0, line_top + metrics.ascent());
    return ink.isEmpty() || (ink.top() >= room.rect.top() && ink.bottom() <= room.rect.bottom());
}

// Where a list draws the text of its lines, across its whole width.
QRect list_line_room(const QListWidget* list) {
    // The item views draw a line's text this far in from the item's edges.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return list->contentsRect().adjusted(margin, 0, -margin, 0);
}

bool list_fits(const QListWidget* list, const QStringList& lines) {
    const QFontMetrics metrics(list->font());
    const int width = list_line_room(list).width();
    for (const QString& line : lines)
        if (metrics.horizontalAdvance(line) > width) return false;
    return lines.size() * metrics.height() <= list->contentsRect().height();
}

// The caption's ink inside the room the button leaves it.
bool caption_fits(const LayoutButton* button, const QStringList& captions) {
    for (const QString& caption : captions) {
        const QRect ink = button->caption_ink(caption);
        if (!ink.isEmpty() && !button->caption_room().contains(ink)) return false;
    }
    return true;
}

// The width a multi-line box lays its lines out in: inside its frame,
// beside a scroll bar that is always there, less the document's margin on
// either side.
qreal box_line_width(const QPlainTextEdit* box) {
    int width = box->contentsRect().width();
    if (box->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= box->verticalScrollBar()->sizeHint().width();
    return width - 2 * box->document()->documentMargin();
}

// Each line on one line of the box, its digits at the widest digit of the
// font.
bool box_lines_fit(const QPlainTextEdit* box, const QStringList& lines) {
    const QFontMetricsF metrics(box->font());
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    for (QString line : lines) {
        for (QChar& c : line)
            if (c.isDigit()) c = widest;
        if (metrics.horizontalAdvance(line) > box_line_width(box)) return false;
    }
    return true;
}

bool texts_fit(const QWidget* widget, ControlKind kind, const QStringList& texts) {
    if (texts.isEmpty()) return true;
    if (kind == ControlKind::ListBox) return list_fits(static_cast<const QListWidget*>(widget), texts);
    if (kind == ControlKind::PushButton) return caption_fits(static_cast<const LayoutButton*>(widget), texts);
    if (kind == ControlKind::MultiEdit) return box_lines_fit(static_cast<const QPlainTextEdit*>(widget), texts);
    const std::optional<TextRoom> room = text_room(widget, kind);
    if (!room) return true;
    const QFontMetrics metrics(widget->font());
    for (const QString& text : texts)
        if (!line_fits(metrics, *room, text)) return false;
    return true;
}

}  // namespace

QStringList fixed_texts(const ControlLayout& layout) {
    QStringList texts;
    if (layout.kind == ControlKind::MultiEdit && !layout.one_line.empty())
        texts << cp932_to_unicode(layout.one_line);
    if (layout.kind == ControlKind::Edit || layout.kind == ControlKind::MultiEdit) return texts;
    if (!layout.caption.empty()) texts << cp932_to_unicode(layout.caption);
    for (const std::string& line : layout.lines) texts << cp932_to_unicode(line);
    return texts;
}

namespace {

// The largest pixel size, up to the current one, at which the texts fit.
int fitting_pixels(QWidget* widget, ControlKind kind, const QStringList& texts) {
    const QFont original = widget->font();
    int pixels = original.pixelSize();
    if (pixels <= 0 || texts_fit(widget, kind, texts)) return pixels;
    QFont font = original;
    while (pixels > kSmallestPixels) {
        font.setPixelSize(--pixels);
        widget->setFont(font);
        if (texts_fit(widget, kind, texts)) break;
    }
    widget->setFont(original);
    return pixels;
}

void set_pixels(QWidget* widget, int pixels) {
    if (widget->font().pixelSize() == pixels) return;
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

}  // namespace

void shrink_to_fit(QWidget* widget, ControlKind kind, const QStringList& texts) {
    set_pixels(widget, fitting_pixels(widget, kind, texts));
}

namespace {

// Controls of one font share a size, the multi-line boxes, which hold the
// program's lines rather than captions, apart from the others.
QString size_group(const FittedControl& c) {
    return c.widget->font().key() + (c.layout->kind == ControlKind::MultiEdit ? QStringLiteral("/lines") : QString());
}

}  // namespace

void fit_fixed_texts(const std::vector<FittedControl>& controls) {
    std::map<QString, int> group_pixels;
    for (const FittedControl& c : controls) {
        const int pixels = fitting_pixels(c.widget, c.layout->kind, fixed_texts(*c.layout));
        auto [it, added] = group_pixels.emplace(size_group(c), pixels);
        if (!added) it->second = std::min(it->second, pixels);
    }
    for (const FittedControl& c : controls) {
        const auto it = group_pixels.find(size_group(c));
        if (it->second > 0) set_pixels(c.widget, it->second);
    }
}

}  // namespace kvel
