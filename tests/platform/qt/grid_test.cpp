// The main window's text grid and clock panel, checked in the pixels the
// widget paints.
#include <QImage>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include "platform/qt/cp932.h"
#include "platform/qt/grid_palette.h"
#include "platform/qt/text_grid.h"
#include "qt_fixture.h"
#include "shared/cp932_chars.h"

namespace kvel::qt_test {
namespace {

// Counts the paint events of a widget and the area they covered.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    QRegion area;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            area += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

int count_pixels(const QImage& image, QRect area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == colour) ++n;
    return n;
}

class GridTest : public QtPlatformTest {
protected:
    void draw_ready_screen() {
        platform_->draw_box(56, 32, 180, 53, 15);
        platform_->draw_line(55, 32, 182, 32, 0);
        platform_->draw_line(56, 32, 56, 53, 0);
        platform_->set_text_colour(0);
        platform_->print_at(0, 2, " Time :   00:00:00'00");
    }
    QImage grab() { return grid().grab().toImage(); }
    TextGrid& grid() { return *platform_->window(FormId::MainForm)->grid(); }
};

TEST_F(GridTest, ClockPanelIsWhiteWithBlackEdgesUnderTheClockText) {
    show_main();
    draw_ready_screen();
    const QImage image = grab();
    EXPECT_EQ(image.pixel(55, 32) & 0xFFFFFF, 0x000000u) << "top edge, first point";
    EXPECT_EQ(image.pixel(182, 32) & 0xFFFFFF, 0x000000u) << "top edge, last point";
    EXPECT_EQ(image.pixel(56, 53) & 0xFFFFFF, 0x000000u) << "left edge, last point";
    EXPECT_EQ(image.pixel(180, 53) & 0xFFFFFF, 0xFFFFFFu) << "box corner, inclusive";
    EXPECT_EQ(image.pixel(181, 34) & 0xFFFFFF, 0xC0C0C0u) << "right of the box: silver";
    EXPECT_EQ(image.pixel(170, 34) & 0xFFFFFF, 0xFFFFFFu) << "panel above the text";

    const QRect clock = grid().cell_rect(10, 2).united(grid().cell_rect(20, 2));
    EXPECT_GT(count_pixels(image, clock, 0x000000), 40) << "black digits";
    EXPECT_GT(count_pixels(image, clock, 0xFFFFFF), 40) << "on the white panel";
    EXPECT_EQ(grid().row_bytes(2).substr(0, 21), " Time :   00:00:00'00");
}

// The layouts place the clock for a window font 8 pixels wide: the
// caption's colon ends left of the panel's edge at x 56, and the widest
// clock stays inside the panel, on rows that keep their 18-pixel pitch.
TEST_F(GridTest, ClockTextStaysInsideItsPanel) {
    show_main();
    EXPECT_EQ(grid().cell_size(), QSize(8, 18));
    for (const char* clock : {"00:00:00'00", "99:59:59'99", "88:88:88'88"}) {
        draw_ready_screen();
        platform_->print_at(10, 2, clock);
        const QImage image = grab();
        const QRect row(0, 36, 240, 18);
        const QRect caption(0, 36, 56, 18), panel_left(57, 33, 23, 21), digits(80, 33, 88, 21),
            panel_right(168, 33, 13, 21), beyond(181, 33, 59, 21);
        EXPECT_GT(count_pixels(image, caption, 0x000000), 20) << clock << ": the caption is there";
        EXPECT_EQ(count_pixels(image, panel_left, 0xFFFFFF), panel_left.width() * panel_left.height())
            << clock << ": nothing of the caption crosses the panel's edge";
        EXPECT_GT(count_pixels(image, digits, 0x000000), 60) << clock;
        EXPECT_EQ(count_pixels(image, panel_right, 0xFFFFFF), panel_right.width() * panel_right.height())
            << clock << ": the digits end inside the panel";
        EXPECT_EQ(count_pixels(image, beyond, 0xC0C0C0), beyond.width() * beyond.height())
            << clock << ": nothing right of the panel";
        EXPECT_EQ(count_pixels(image, row.adjusted(0, 18, 0, 18), 0x000000), 0) << clock << ": the row below is empty";
    }
}

TEST_F(GridTest, TextColourOneIsPureBlue) {
    show_main();
    platform_->set_text_colour(1);
    platform_->print_at(10, 2, "12:34:56'78");
    platform_->set_text_colour(0);
    platform_->print_at(10, 6, "12:34:56'78");
    const QImage image = grab();
    const QRect blue = grid().cell_rect(10, 2).united(grid().cell_rect(20, 2));
    EXPECT_GT(count_pixels(image, blue, 0x0000FF), 40);
    EXPECT_EQ(count_pixels(image, blue, 0x000080), 0) << "not navy";
    EXPECT_EQ(count_pixels(image, blue, 0x000000), 0);
    const QRect black = grid().cell_rect(10, 6).united(grid().cell_rect(20, 6));
    EXPECT_GT(count_pixels(image, black, 0x000000), 40);
    EXPECT_EQ(count_pixels(image, black, 0x808080), 0) << "not grey";
}

TEST_F(GridTest, OnlyChangedCellsAreRepainted) {
    FormWindow& main = show_main();
    draw_ready_screen();
    PaintCounter counter;
    grid().installEventFilter(&counter);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    counter.paints = 0;
    counter.area = {};
    platform_->print_at(10, 2, "00:00:00'00");  // as it stands
    platform_->process_one_message();
    EXPECT_EQ(counter.paints, 0) << "an unchanged clock costs no painting";

    platform_->print_at(10, 2, "00:00:00'01");
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints >= 1; }));  // the paint arrives
    EXPECT_GE(counter.paints, 1);
    const QRect changed = counter.area.boundingRect();
    EXPECT_LE(changed.width(), 3 * grid().cell_size().width()) << "the changed digit and its neighbours";
    EXPECT_TRUE(changed.intersects(grid().cell_rect(20, 2)));

    // Hidden and shown again, the window paints the same clock.
    const QImage before = grab();
    main.hide();
    main.show();
    EXPECT_EQ(grab(), before);
}

// Printed characters are the very pixels the grid's font draws at their
// cells: in both text colours, on the panel and on the window's ground,
// single-byte and double-byte, also where a print covers an earlier one.
TEST_F(GridTest, PrintedCharactersAreThePixelsTheFontDraws) {
    show_main();
    platform_->draw_box(56, 32, 180, 53, 15);
    platform_->draw_line(55, 32, 182, 32, 0);
    QImage expected = grab();

    platform_->set_text_colour(0);
    platform_->print_at(0, 2, " Time :   12:34:56'78");
    platform_->set_text_colour(1);
    platform_->print_at(10, 2, "90:12");  // over the first digits, in the other colour
    struct Segment {
        int column, row, colour;
        std::string text;
    };
    // What the rows hold in the end, left to right.
    const Segment segments[] = {
        {0, 2, 0, " Time :   "},
        {10, 2, 1, "90:12"},
        {15, 2, 0, ":56'78"},
        {0, 4, 1, "0123456789:'"},
        {3, 5, 0, "AbgjQy|/_*@W%"},
        {1, 6, 0, "\x8c\x76\x91\xaa \xb1\xb2 \x83\x5e\x83\x43"},  // kanji, half-width kana, katakana
        {58, 7, 1, "\x8c\x76"},  // a double-byte character in the last two columns
    };
    for (const Segment& s : segments) {
        if (s.row == 2) continue;
        platform_->set_text_colour(s.colour);
        platform_->print_at(s.column, s.row, s.text);
    }
    for (int i = 0; i < 3; ++i) platform_->print_at(58, 7, "\x8c\x76");  // printed again: unchanged
    const QImage printed = grab();

    expected = expected.convertToFormat(printed.format());
    QPainter painter(&expected);
    painter.setFont(grid().text_font());
    for (const Segment& s : segments) {
        painter.setPen(text_palette_colour(s.colour));
        for (std::size_t i = 0; i < s.text.size();) {
            const std::size_t width = is_lead_byte(static_cast<unsigned char>(s.text[i])) ? 2 : 1;
            painter.drawText(grid().text_origin(s.column + static_cast<int>(i), s.row),
                             cp932_to_unicode(std::string_view(s.text).substr(i, width)));
            i += width;
        }
    }
    painter.end();
    EXPECT_EQ(printed, expected);
}

TEST_F(GridTest, ClearingTakesPrintsAndDrawingsAway) {
    show_main();
    draw_ready_screen();
    platform_->clear_drawing();
    const QImage image = grab();
    const QRect panel(56, 32, 125, 22);
    EXPECT_EQ(count_pixels(image, panel, 0xC0C0C0), panel.width() * panel.height());
    EXPECT_EQ(grid().row_bytes(2), std::string(60, '\0'));
    // Drawing goes on after a clear, elsewhere too.
    platform_->draw_box(300, 200, 309, 209, 15);
    EXPECT_EQ(count_pixels(grab(), QRect(300, 200, 10, 10), 0xFFFFFF), 100);
}

TEST_F(GridTest, APositionOutsideTheGridEndsTheProgram) {
    show_main();
    platform_->print_at(58, 19, "xyz");  // runs past the last column: cut
    EXPECT_EQ(grid().row_bytes(19).substr(58), "xy");
    for (QPoint at : {QPoint(60, 0), QPoint(0, 20), QPoint(-1, 2)}) {
        int exit_code = -1;
        with_modal_answer(
            [&] {
                try {
                    platform_->print_at(at.x(), at.y(), "x");
                } catch (const ProgramEnd& end) {
                    exit_code = end.exit_code;
                }
            },
            [](QWidget* box) { box->close(); });
        EXPECT_EQ(exit_code, 1) << at.x() << "," << at.y();
    }
}

}  // namespace
}  // namespace kvel::qt_test
