#include "platform/qt/text_grid.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/qt/cp932.h"
#include "platform/qt/fonts.h"
#include "shared/cp932_chars.h"

namespace kvel {

namespace {

// A transparent image whose memory is not written until something is drawn
// on it: zeroed memory is transparent in this format, and the system gives
// it without touching it, so an image of the whole client area costs only
// the part that is drawn on.
QImage transparent_image(QSize size) {
    constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
    const qsizetype line = size.width() * static_cast<qsizetype>(sizeof(QRgb));
    void* pixels = std::calloc(static_cast<std::size_t>(line * size.height()), 1);
    if (!pixels) throw std::bad_alloc();
    return QImage(static_cast<uchar*>(pixels), size.width(), size.height(), line, kFormat, std::free, pixels);
}

}  // namespace

TextGrid::TextGrid(int columns, int rows, int cell_height, QSize surface, QColor background, QWidget* parent)
    : QWidget(parent),
      columns_(columns),
      rows_(rows),
      background_(background),
      font_(grid_font(kGridCellWidth, cell_height)),
      cell_w_(kGridCellWidth),
      cell_h_(cell_height),
      drawing_(transparent_image(surface)),
      cells_(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), '\0')),
      ink_(static_cast<std::size_t>(rows), std::vector<QRgb>(static_cast<std::size_t>(columns), 0)) {
    // Columns and rows keep the pitch the layouts were drawn for; the font's
    // line stands in the middle of its row.
    QFontMetrics metrics(font_);
    baseline_ = (cell_h_ - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QRect TextGrid::cell_rect(int column, int row) const {
    return {column * cell_w_, row * cell_h_, cell_w_, cell_h_};
}

QPoint TextGrid::text_origin(int column, int row) const { return {column * cell_w_, row * cell_h_ + baseline_}; }

bool TextGrid::in_grid(int column, int row) const {
    return column >= 0 && column < columns_ && row >= 0 && row < rows_;
}

void TextGrid::touch_cells(int row, int first_column, int last_column) {
    // One cell of margin on each side: a double-byte character spans two.
    first_column = std::max(0, first_column - 1);
    last_column = std::min(columns_ - 1, last_column + 1);
    // Painted at once: the clock's print is the one thing of its pass to
    // show, and painting it then spares the pass after it that a paint
    // left for the next message processing would bring.
    repaint(QRect(cell_rect(first_column, row).topLeft(), cell_rect(last_column, row).bottomRight()));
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
    drawn_ |= box & drawing_.rect();
    update(box);
}

void TextGrid::draw_line(int x1, int y1, int x2, int y2, QColor colour) {
    QPainter painter(&drawing_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(colour, 0);  // one pixel, both end points drawn
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(x1, y1, x2, y2);
    const QRect line = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(-1, -1, 1, 1);
    drawn_ |= line & drawing_.rect();
    update(line);
}

void TextGrid::clear() {
    QPainter painter(&drawing_);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(drawn_, Qt::transparent);
    drawn_ = QRect();
    for (std::string& row : cells_) std::fill(row.begin(), row.end(), '\0');
    update();
}

void TextGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, background_);
    // Nothing was drawn outside `drawn_`: the layer is transparent there.
    const QRect drawn = area & drawn_;
    if (!drawn.isEmpty()) painter.drawImage(drawn, drawing_, drawn);
    painter.setFont(font_);
    const int first_row = std::max(0, area.top() / cell_h_);
    const int last_row = std::min(rows_ - 1, area.bottom() / cell_h_);
    const int first_column = std::max(0, area.left() / cell_w_ - 1);
    const int last_column = std::min(columns_ - 1, area.right() / cell_w_);
    for (int row = first_row; row <= last_row; ++row) paint_row(painter, row, first_column, last_column);
}

// The grid's font draws without antialiasing: every pixel of a glyph is
// the full text colour or untouched. So a glyph drawn once onto a
// transparent image and put on the cells is the very pixels drawing its
// text there gives, without laying the text out again on every repaint.
const TextGrid::Glyph& TextGrid::glyph(std::string_view character, QRgb colour) {
    quint64 key = colour;
    for (char byte : character) key = (key << 8) | static_cast<unsigned char>(byte);
    key |= quint64{character.size()} << 56;
    if (auto found = glyphs_.constFind(key); found != glyphs_.constEnd()) return *found;
    const QString text = cp932_to_unicode(character);
    // Room for a glyph that reaches a cell beyond its own on every side.
    const QPoint origin(2 * cell_w_, cell_h_ + baseline_);
    QImage canvas(6 * cell_w_, 3 * cell_h_, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(font_);
        painter.setPen(QColor::fromRgb(colour));
        painter.drawText(origin, text);
    }
    QRect inked;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) != 0) inked |= QRect(x, y, 1, 1);
    if (inked.isEmpty()) return *glyphs_.insert(key, Glyph{});  // a character without ink
    return *glyphs_.insert(key, Glyph{canvas.copy(inked), inked.topLeft() - origin});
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
            const Glyph& drawn = glyph(std::string_view(&cells[static_cast<std::size_t>(c)],
                                                        static_cast<std::size_t>(width)),
                                       ink[static_cast<std::size_t>(c)]);
            if (!drawn.ink.isNull())
                painter.drawImage(text_origin(c, row) + drawn.offset, drawn.ink);
        }
        c += width;
    }
}

}  // namespace kvel
