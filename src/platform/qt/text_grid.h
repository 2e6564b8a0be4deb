// The main window's drawing surface: a widget under the controls covering
// the client area. It keeps a drawing layer (boxes, lines) and a grid of
// character cells printed on top of it in the fixed-pitch window font, and
// repaints only the cells and pixels that changed. Everything survives
// expose and minimize, since it is repainted from this model.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvel {

class TextGrid final : public QWidget {
public:
    // Cells are `cell_height` pixels high (the window font's character
    // height) and as wide as the layouts' window font.
    TextGrid(int columns, int rows, int cell_height, QSize surface, QColor background, QWidget* parent);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    QSize cell_size() const { return {cell_w_, cell_h_}; }
    QRect cell_rect(int column, int row) const;
    bool in_grid(int column, int row) const;
    // The font the cells are printed in, and where in a cell its text
    // stands (the start of its base line).
    const QFont& text_font() const { return font_; }
    QPoint text_origin(int column, int row) const;

    // Code page 932 text from a cell on; bytes past the last column are cut.
    // The caller has checked the position.
    void print(int column, int row, std::string_view text, QColor colour);
    // Corners inclusive.
    void fill_box(int x1, int y1, int x2, int y2, QColor colour);
    void draw_line(int x1, int y1, int x2, int y2, QColor colour);
    // Everything printed or drawn goes.
    void clear();

    // The bytes printed in a row (NUL where nothing was printed).
    const std::string& row_bytes(int row) const { return cells_[static_cast<std::size_t>(row)]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A character drawn once in one colour: its inked pixels, placed
    // relative to the point its text is drawn at.
    struct Glyph {
        QImage ink;
        QPoint offset;
    };
    // The character of one or two code page 932 bytes.
    const Glyph& glyph(std::string_view character, QRgb colour);
    void paint_row(class QPainter& painter, int row, int first_column, int last_column);
    void touch_cells(int row, int first_column, int last_column);

    int columns_, rows_;
    QColor background_;
    QFont font_;
    int cell_w_ = 0, cell_h_ = 0, baseline_ = 0;
    QImage drawing_;                       // transparent where nothing was drawn
    QRect drawn_;                          // holds all that was drawn since the last clear
    std::vector<std::string> cells_;       // rows x columns bytes
    std::vector<std::vector<QRgb>> ink_;   // colour of each cell
    QHash<quint64, Glyph> glyphs_;  // by character bytes and colour
};

}  // namespace kvel
