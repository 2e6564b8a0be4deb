// The lines a static text shows: wrapped at blanks, a word too long for a
// line broken after its last whole character, the beginning always first.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QStringList>

#include "platform/qt/fonts.h"
#include "platform/qt/layout_label.h"
#include "window/cp932_texts.h"

namespace kvel::qt_test {
namespace {

QFontMetricsF metrics() { return QFontMetricsF(control_font(cp932::kFontPGothic, 11, 0)); }

qreal width_of(const QString& text) { return metrics().horizontalAdvance(text); }

// The lines shown, joined by "|".
std::string lines(const QString& text, qreal width, int max_lines = 10) {
    return static_text_lines(text, metrics(), width, max_lines).join(QLatin1Char('|')).toStdString();
}

// The digits are all as wide as each other.
TEST(StaticTextLines, WrapAtBlanksAndBreakOnlyWordsWiderThanALine) {
    struct Case {
        const char* what;
        QString text;
        qreal width;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"fits", "Kaze Raiden", width_of("Kaze Raiden"), "Kaze Raiden"},
        {"wraps at the blank", "Kaze Raiden", width_of("Kaze Raiden") - 1, "Kaze|Raiden"},
        {"the blanks at a break go", "Kaze   Raiden", width_of("Raiden"), "Kaze|Raiden"},
        {"one long word", "1234567890", width_of("1234") + 0.5, "1234|5678|90"},
        {"a long word after a short one", "12 3456789", width_of("1234"), "12|3456|789"},
        {"a leading blank stays, so does a closing one", " 1.66666666666667 ", width_of(" 1.666"),
         " 1.666|66666|66666|7 "},
        {"line breaks", "Goal\r\n04: 12.90\n", 200, "Goal|04: 12.90|"},
        {"narrower than a character", "abc", 1, "a|b|c"},
        {"empty", "", 50, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.text, c.width), c.expected) << c.what;
    EXPECT_EQ(lines("1234567890", width_of("1234"), 2), "1234|5678") << "no more lines than asked for";
}

// The blanks that close a paragraph (before a line break or at the text's
// end) belong to its last line as far as they fit in it; those that do not
// fit are left out, never moving a word to a line of its own. The blanks
// where a line wraps still belong to neither line.
TEST(StaticTextLines, ClosingBlanksStayAsFarAsTheyFit) {
    struct Case {
        const char* what;
        QString text;
        qreal width;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"one closing blank", " 10 ", 200, " 10 "},
        {"before each line break", "Goal  \r\n04: 12.90 \n", 200, "Goal  |04: 12.90 |"},
        {"as many as fit", "10    ", width_of("10  ") + 0.5, "10  "},
        {"none fits", " 10 ", width_of(" 10") + 0.5, " 10"},
        {"none fits beside two words", "Kaze Raiden  ", width_of("Kaze Raiden"), "Kaze Raiden"},
        {"the blanks at a break still go", "Kaze   Raiden ", width_of("Raiden "), "Kaze|Raiden "},
        {"after a broken word", "1234567890 ", width_of("1234"), "1234|5678|90 "},
        {"blanks alone", "   ", 200, "   "},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.text, c.width), c.expected) << c.what;
    EXPECT_EQ(lines("12 34 ", width_of("12"), 1), "12") << "a line that does not close its paragraph";
}

// A character is what the reader sees as one: a letter with its combining
// accent, a character beyond the 16-bit range (two code units).
TEST(StaticTextLines, NeverSplitACharacter) {
    const QString accented = QString::fromUtf8("e\xcc\x81").repeated(9);           // e + combining acute
    const QString wide = QString::fromUtf8("\xf0\xa0\xae\xb7").repeated(9);        // U+20BB7, a surrogate pair
    for (const QString& text : {accented, wide}) {
        const qreal one = width_of(text.left(2));
        for (qreal width : {one, one * 2.5, one * 4}) {
            const QStringList shown = static_text_lines(text, metrics(), width, 10);
            EXPECT_EQ(shown.join(QString()), text);
            for (const QString& line : shown) {
                EXPECT_EQ(line.size() % 2, 0) << "width " << width;
                EXPECT_FALSE(line.front().isLowSurrogate() || line.front().category() == QChar::Mark_NonSpacing);
            }
        }
    }
}

}  // namespace
}  // namespace kvel::qt_test
