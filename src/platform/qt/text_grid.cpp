#include "platform/qt/text_grid.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/qt/cp932.h"
#include "platform/qt/fonts.h"
#include "shared/cp932_chars.h"

namespace kvel {

TextGrid::TextGrid(int columns, int rows, int cell_height, QSize surface, QColor background, QWidget* parent)
    : QWidget(parent),
      columns_(columns),
      rows_(rows),
      background_(background),
      font_(grid_font(kGridCellWidth, cell_height)),
      cell_w_(kGridCellWidth),
      cell_h_(cell_height),
      drawing_(surface, QImage::Format_ARGB32_Premultiplied),
      cells_(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), '\0')),
      ink_(static_cast<std::size_t>(rows), std::vector<QRgb>(static_cast<std::size_t>(columns), 0)) {
    // Columns and rows keep the pitch the layouts were drawn for; the font's
    // line stands in the middle of its row.
    QFontMetrics metrics(font_);
    baseline_ = (cell_h_ - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    drawing_.fill(Qt::transparent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QRect TextGrid::cell_rect(int column, int row) const {
    return {column * cell_w_, row * cell_h_, cell_w_, cell_h_};
}

bool TextGrid::in_grid(int column, int row) const {
    return column >= 0 && column < columns_ && row >= 0 && row < rows_;
}

void TextGrid::touch_cells(int row, int first_column, int last_column) {
    // One cell of margin on each side: a double-byte character spans two.
    first_column = std::max(0, first_column - 1);
    last_column = std::min(columns_ - 1, last_column + 1);
    update(QRect(cell_rect(first_column, row).topLeft(), cell_rect(last_column, row).bottomRight()));
}

void TextGrid::print(int column, int row, std::string_view text, QColor colour) {
    std::string& cells = cells_[static_cast<std::size_t>(row)];
    std::vector<QRgb>& ink = ink_[static_cast<std::size_t>(row)];
    const QRgb rgb = colour.rgb();
    int first_changed = columns_, last_changed = -1;
    for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) < columns_; ++i) {
        const auto c = static_cast<std::size_t>(column) + i;
        if (cells[c] == text[i] && ink[c] == rgb) continue;
        cells[c] = text[i];
        ink[c] = rgb;
        first_changed = std::min(first_changed, static_cast<int>(c));
        last_changed = std::max(last_changed, static_cast<int>(c));
    }
    if (last_changed >= 0) touch_cells(row, first_changed, last_changed);
}

void TextGrid::fill_box(int x1, int y1, int x2, int y2, QColor colour) {
    const QRect box = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
    QPainter painter(&drawing_);
    painter.fillRect(box, colour);
    update(box);
}

void TextGrid::draw_line(int x1, int y1, int x2, int y2, QColor colour) {
    QPainter painter(&drawing_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(colour, 0);  // one pixel, both end points drawn
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(x1, y1, x2, y2);
    update(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(-1, -1, 1, 1));
}

void TextGrid::clear() {
    drawing_.fill(Qt::transparent);
    for (std::string& row : cells_) std::fill(row.begin(), row.end(), '\0');
    update();
}

void TextGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, background_);
    painter.drawImage(area, drawing_, area);
    painter.setFont(font_);
    const int first_row = std::max(0, area.top() / cell_h_);
    const int last_row = std::min(rows_ - 1, area.bottom() / cell_h_);
    const int first_column = std::max(0, area.left() / cell_w_ - 1);
    const int last_column = std::min(columns_ - 1, area.right() / cell_w_);
    for (int row = first_row; row <= last_row; ++row) paint_row(painter, row, first_column, last_column);
}

void TextGrid::paint_row(QPainter& painter, int row, int first_column, int last_column) {
    const std::string& cells = cells_[static_cast<std::size_t>(row)];
    const std::vector<QRgb>& ink = ink_[static_cast<std::size_t>(row)];
    // Walk from the row's start so that double-byte characters pair up as
    // they were printed.
    for (int c = 0; c <= last_column;) {
        const auto b = static_cast<unsigned char>(cells[static_cast<std::size_t>(c)]);
        const int width = (is_lead_byte(b) && c + 1 < columns_) ? 2 : 1;
        if (b != 0 && c + width - 1 >= first_column) {
            const QString glyph = cp932_to_unicode(std::string_view(&cells[static_cast<std::size_t>(c)],
                                                                    static_cast<std::size_t>(width)));
            if (glyph != QLatin1String(" ")) {
                painter.setPen(QColor::fromRgb(ink[static_cast<std::size_t>(c)]));
                painter.drawText(QPoint(c * cell_w_, row * cell_h_ + baseline_), glyph);
            }
        }
        c += width;
    }
}

}  // namespace kvel
