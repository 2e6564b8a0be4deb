// A static text as the layouts draw it: from the top of the area inside its
// border, without an indent, aligned as the layout says, showing only the
// lines that fit whole, so that a text too long for its box shows no
// cut-off strokes of a next line under the first.
#pragma once

#include <QFontMetricsF>
#include <QLabel>
#include <QStringList>

namespace kvel {

// The first `max_lines` lines of a static text in a box `width` pixels
// wide. A line break in the text begins a new line; a line wraps at a
// blank, the blanks there belonging to neither line; a word wider than a
// line breaks after its last whole character that fits (a character being
// what the reader sees as one: never half a surrogate pair or a letter
// without its accents), at least one character a line. So the first line
// begins with the text's beginning, leading blanks included. The blanks
// that close a paragraph (before a line break or at the text's end) stay
// at the end of its last line as far as they fit, taking their room in a
// text aligned to the right or the centre; those beyond are left out, so
// that they never move the text.
QStringList static_text_lines(const QString& text, const QFontMetricsF& metrics, qreal width, int max_lines);

class LayoutLabel final : public QLabel {
public:
    explicit LayoutLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kvel
