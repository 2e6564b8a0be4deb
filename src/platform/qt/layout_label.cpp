#include "platform/qt/layout_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace kvel {

namespace {

bool is_blank(QChar c) { return c == QLatin1Char(' '); }

// Where a line that starts at `from` ends: after the last blank-ended piece
// that fits, else after the last whole character that fits (at least one).
qsizetype line_end(const QString& paragraph, qsizetype from, const QFontMetricsF& metrics, qreal width) {
    const qsizetype n = paragraph.size();
    auto fits = [&](qsizetype end) { return metrics.horizontalAdvance(paragraph.mid(from, end - from)) <= width; };
    // The pieces that end at a blank or at the paragraph's end, each
    // without the blanks before its end.
    qsizetype best = -1;
    for (qsizetype end = from; end <= n; ++end) {
        if (end < n && !is_blank(paragraph[end])) continue;
        qsizetype word_end = end;
        while (word_end > from && is_blank(paragraph[word_end - 1])) --word_end;
        if (word_end == from || word_end == best) continue;  // blanks alone, or the piece before
        if (!fits(word_end)) break;
        best = word_end;
    }
    if (best >= 0) return best;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, paragraph);
    characters.setPosition(from);
    qsizetype end = characters.toNextBoundary();
    for (qsizetype next = characters.toNextBoundary(); next > 0 && fits(next); next = characters.toNextBoundary())
        end = next;
    return end;
}

}  // namespace

QStringList static_text_lines(const QString& text, const QFontMetricsF& metrics, qreal width, int max_lines) {
    QStringList lines;
    static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
    for (const QString& paragraph : text.split(line_break)) {
        qsizetype from = 0;
        do {
            if (static_cast<int>(lines.size()) >= max_lines) return lines;
            const qsizetype end = from < paragraph.size() ? line_end(paragraph, from, metrics, width) : from;
            QString line = paragraph.mid(from, end - from);
            while (!line.isEmpty() && is_blank(line.back())) line.chop(1);
            const qsizetype ink_end = from + line.size();
            from = end;
            while (from < paragraph.size() && is_blank(paragraph[from])) ++from;
            // Only blanks follow: they close the paragraph and stay with its
            // last line, as many as fit.
            if (from == paragraph.size())
                for (qsizetype closing = from - ink_end;
                     closing > 0 && metrics.horizontalAdvance(line + QLatin1Char(' ')) <= width; --closing)
                    line += QLatin1Char(' ');
            lines << line;
        } while (from < paragraph.size());
    }
    return lines;
}

LayoutLabel::LayoutLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setIndent(0);
}

void LayoutLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    const QRect area = contentsRect();
    const int line_height = std::max(1, QFontMetrics(font()).height());
    // A line taller than the box still shows as far as the box reaches.
    const int whole_lines = std::max(1, area.height() / line_height);
    p.setClipRect(area.adjusted(0, 0, 0, std::min(0, whole_lines * line_height - area.height())));
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    const QFontMetricsF metrics(font());
    const QStringList lines = static_text_lines(text(), metrics, area.width(), whole_lines);
    for (int i = 0; i < lines.size(); ++i) {
        const QRect line_area(area.left(), area.top() + i * line_height, area.width(), line_height);
        // A line wider than the box (one character wider than it) keeps its
        // beginning in view.
        const Qt::Alignment align =
            metrics.horizontalAdvance(lines[i]) > area.width() ? Qt::AlignLeft : alignment() & Qt::AlignHorizontal_Mask;
        p.drawText(line_area, static_cast<int>(align | Qt::AlignTop | Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces),
                   lines[i]);
    }
}

}  // namespace kvel
