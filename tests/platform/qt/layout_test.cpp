// Windows built from layouts: places, frames, fonts, colours and texts as
// the program sees them through the platform.
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QImage>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QScrollBar>
#include <QTest>

#include "platform/qt/cp932.h"
#include "platform/qt/text_grid.h"
#include "qt_fixture.h"
#include "window/form_layouts.h"

namespace kvel::qt_test {
namespace {

TEST_F(QtPlatformTest, MainWindowOfTheEditionWithClearButtonsKeepsItsLayout) {
    const FormLayout& layout = form_layout(EditionId::E131_24c, FormId::MainForm);
    platform_->create_form(FormId::MainForm, layout);
    FormWindow* main = platform_->window(FormId::MainForm);
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->isVisible()) << "1.31b creates its main window hidden";
    platform_->show_form(FormId::MainForm, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    // No frame here (offscreen), so the client takes the whole outer size.
    EXPECT_EQ(main->frameGeometry(), QRect(0, 0, 1023, 767));
    EXPECT_EQ(main->minimumSize(), main->maximumSize()) << "not resizable";
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Korvik Vimo Ver1.31b (24-ID)"));
    const Qt::WindowFlags flags = main->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    struct Place {
        const char* name;
        QRect at;
    };
    for (const Place& p : {Place{"BUTTON27", {91, 2, 161, 22}}, Place{"BUTTON12", {728, 34, 21, 20}},
                           Place{"BUTTON52", {140, 84, 28, 20}}, Place{"TEXT13", {7, 400, 77, 18}},
                           Place{"EDIT99", {931, 422, 42, 22}}, Place{"EDIT1", {7, 170, 84, 225}},
                           Place{"GROUP5", {0, 446, 1008, 62}}})
        EXPECT_EQ(widget(FormId::MainForm, p.name)->geometry(), p.at) << p.name;

    // The lap buttons' full-width captions fit their 21 pixels.
    auto* lap = static_cast<QPushButton*>(widget(FormId::MainForm, "BUTTON10"));
    EXPECT_EQ(lap->text(), QString::fromUtf8("９"));
    EXPECT_LE(QFontMetrics(lap->font()).horizontalAdvance(lap->text()), lap->width() - 2);
    EXPECT_FALSE(widget(FormId::MainForm, "MCI1")->isVisible());
    ASSERT_NE(main->grid(), nullptr);
    EXPECT_EQ(main->grid()->columns(), 130);
    EXPECT_EQ(main->grid()->rows(), 50);
}

TEST_F(QtPlatformTest, ControlsTakeTheirKindFontAndColoursFromTheLayout) {
    show_main();
    auto* label = static_cast<QLabel*>(widget(FormId::MainForm, "TEXT1"));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0x00FFFF)) << "aqua name label";
    EXPECT_EQ(label->frameShape(), QFrame::Box) << "thin border";
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    auto* box = static_cast<QLineEdit*>(widget(FormId::MainForm, "EDIT1"));
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::white));
    auto* laps = static_cast<QPlainTextEdit*>(widget(FormId::MainForm, "EDIT2"));
    EXPECT_TRUE(laps->isReadOnly());
    EXPECT_EQ(laps->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(widget(FormId::MainForm, "BUTTON1")->palette().color(QPalette::Button), QColor(0xC0C0C0));

    // The layouts' MS P Gothic is the installed Konatu at the pixel height of
    // its point size on a 96-dpi screen; a Japanese caption has real glyphs
    // in it.
    const QFont font = widget(FormId::MainForm, "BUTTON3")->font();
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Konatu"));
    EXPECT_EQ(font.pixelSize(), 13) << "10 points";
    QFontMetrics metrics(font);
    for (char32_t ch : QString::fromUtf8("０計測ﾌｧｲﾙ〜").toUcs4()) EXPECT_TRUE(metrics.inFontUcs4(ch)) << static_cast<unsigned>(ch);

    platform_->set_font_height({FormId::MainForm, "button3"}, 12);
    EXPECT_EQ(widget(FormId::MainForm, "BUTTON3")->font().pixelSize(), 12);
    EXPECT_EQ(QFontInfo(widget(FormId::MainForm, "BUTTON3")->font()).family(), QStringLiteral("Konatu"));
}

TEST_F(QtPlatformTest, DialogsAreTopLevelWindowsThatADisabledMainWindowLeavesUsable) {
    show_main();
    platform_->create_form(FormId::Form4, test_dialog_layout());
    FormWindow* dialog = platform_->window(FormId::Form4);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint) << "the layout has no close box";

    QWidget* save = widget(FormId::MainForm, "BUTTON1");
    QWidget* name = widget(FormId::MainForm, "TEXT1");
    const QImage save_enabled = save->grab().toImage(), name_enabled = name->grab().toImage();

    platform_->activate_form(FormId::Form4);
    platform_->show_form(FormId::Form4, true);
    platform_->enable_form(FormId::MainForm, false);
    EXPECT_FALSE(platform_->window(FormId::MainForm)->isEnabled());
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_TRUE(widget(FormId::Form4, "BUTTON39")->isEnabled());
    EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(100, 100));

    // Under a dialog the main window's controls look as they did; only a
    // control disabled itself looks disabled.
    EXPECT_EQ(save->grab().toImage(), save_enabled);
    EXPECT_EQ(name->grab().toImage(), name_enabled);
    platform_->enable_form(FormId::MainForm, true);
    platform_->set_enabled({FormId::MainForm, "BUTTON1"}, false);
    EXPECT_NE(save->grab().toImage(), save_enabled);
}

TEST_F(QtPlatformTest, TextsCrossTheBoundaryAsCodePage932) {
    show_main();
    struct Case {
        const char* what;
        std::string cp932;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"ASCII", "Machine0", "Machine0"},
        {"kanji", "\x8c\x76\x91\xaa", QString::fromUtf8("計測")},
        {"wave dash", "A\x81\x60" "B", QString::fromUtf8("A～B")},
        {"half-width katakana", "\xcc\xa7\xb2\xd9", QString::fromUtf8("ﾌｧｲﾙ")},
        {"empty", "", ""},
    };
    const ControlRef label{FormId::MainForm, "TEXT1"};
    for (const Case& c : cases) {
        platform_->set_text(label, c.cp932);
        EXPECT_EQ(static_cast<QLabel*>(widget(FormId::MainForm, "TEXT1"))->text(), c.shown) << c.what;
        EXPECT_EQ(platform_->get_text(label), c.cp932) << c.what;
    }
    // What an operator types into a box comes back as code page 932; the
    // wave dash of a Japanese input method included.
    platform_->create_form(FormId::Form4, test_dialog_layout());
    static_cast<QLineEdit*>(widget(FormId::Form4, "EDIT1"))->setText(QString::fromUtf8("〜ｱ計€"));
    EXPECT_EQ(platform_->get_text({FormId::Form4, "edit1"}), "\x81\x60\xb1\x8c\x76?");
}

// A character that code page 932 cannot hold reaches the program as "?",
// and the platform says that the box holds one, so that a name is never
// stored with "?" in its place: an emoji, a Hangul letter, and the U+FFFD
// that invalid UTF-8 pasted from the clipboard becomes.
TEST_F(QtPlatformTest, ABoxSaysWhenItHoldsACharacterOutsideCodePage932) {
    platform_->create_form(FormId::Form4, test_dialog_layout());
    auto* box = static_cast<QLineEdit*>(widget(FormId::Form4, "EDIT1"));
    const ControlRef ref{FormId::Form4, "EDIT1"};
    struct Case {
        QString typed;
        std::string read;
        bool outside;
    };
    const Case cases[] = {
        {QStringLiteral("Tom"), "Tom", false},
        {QString::fromUtf8("計測 ｱ〜?"), "\x8c\x76\x91\xaa \xb1\x81\x60?", false},
        {QString::fromUtf8("Tom🏁"), "Tom?", true},
        {QString::fromUtf8("한"), "?", true},
        {QString::fromUtf8("€"), "?", true},
        {QString(QChar(0xFFFD)), "?", true},
    };
    for (const Case& c : cases) {
        box->setText(c.typed);
        EXPECT_EQ(platform_->get_text(ref), c.read) << c.typed.toStdString();
        EXPECT_EQ(platform_->holds_character_outside_code_page(ref), c.outside) << c.typed.toStdString();
    }

    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), QByteArray("Tom\xff\xc3(", 6));
    QApplication::clipboard()->setMimeData(data);
    box->clear();
    box->paste();
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Tom"))) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QChar(0xFFFD))) << box->text().toStdString();
    EXPECT_TRUE(platform_->holds_character_outside_code_page(ref));

    platform_->set_text(ref, "Tom");
    EXPECT_FALSE(platform_->holds_character_outside_code_page(ref));
}

TEST_F(QtPlatformTest, LapListsTakeAndGiveCrLfLines) {
    show_main();
    const ControlRef laps{FormId::MainForm, "EDIT2"};
    platform_->set_text(laps, "  2   61.07\r\n  1   30.50");
    EXPECT_EQ(static_cast<QPlainTextEdit*>(widget(FormId::MainForm, "EDIT2"))->blockCount(), 2);
    EXPECT_EQ(platform_->get_text(laps), "  2   61.07\r\n  1   30.50");
}

// New lines go on top of a lap list without the lines below being written
// again; the box ends up as a whole new text would leave it: the same text,
// shown from its top, whatever the operator had scrolled to or clicked.
TEST_F(QtPlatformTest, LinesPutOnTopOfALapListLeaveItAsAWholeNewTextWould) {
    show_main();
    const ControlRef laps{FormId::MainForm, "EDIT2"};
    auto* box = static_cast<QPlainTextEdit*>(widget(FormId::MainForm, "EDIT2"));
    std::string whole;
    auto put = [&](const std::string& lines) {
        platform_->prepend_text(laps, lines);
        whole.insert(0, lines);
    };
    for (int lap = 1; lap <= 30; ++lap) put((lap < 10 ? "0" : "") + std::to_string(lap) + ": 12.34\r\n");
    platform_->process_one_message();  // the lines are in the box; the operator acts on it
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    QTextCursor clicked = box->textCursor();
    clicked.setPosition(40);
    box->setTextCursor(clicked);
    ASSERT_GT(box->verticalScrollBar()->value(), 0);
    put("Goal\r\n31: \x8c\x76 12.34\r\n");  // a double-byte character, converted on its own
    EXPECT_EQ(platform_->get_text(laps), whole);
    EXPECT_EQ(box->blockCount(), 33) << "32 lines and the empty one after the last line end";
    QCoreApplication::processEvents();
    const QImage shown = box->grab().toImage();
    const int scrolled_to = box->verticalScrollBar()->value();
    const int cursor_at = box->textCursor().position();

    platform_->set_text(laps, "");
    platform_->set_text(laps, whole);
    QCoreApplication::processEvents();
    EXPECT_EQ(scrolled_to, box->verticalScrollBar()->value());
    EXPECT_EQ(cursor_at, box->textCursor().position());
    EXPECT_EQ(shown, box->grab().toImage());

    // Other kinds of control take a text in front as well.
    const ControlRef label{FormId::MainForm, "TEXT1"};
    platform_->set_text(label, "cd");
    platform_->prepend_text(label, "ab");
    EXPECT_EQ(platform_->get_text(label), "abcd");
}

// A lap list takes its new lines at the next message processing, where the
// window is repainted; whoever reads or writes the box first, or a box with
// an event loop of its own, finds them in already.
TEST_F(QtPlatformTest, LinesForALapListGoInWhenTheBoxIsNextUsedOrShown) {
    show_main();
    const ControlRef laps{FormId::MainForm, "EDIT2"};
    auto* box = static_cast<QPlainTextEdit*>(widget(FormId::MainForm, "EDIT2"));
    auto shown_text = [&] { return box->toPlainText().toStdString(); };

    platform_->prepend_text(laps, "1: 30.50\r\n");
    platform_->prepend_text(laps, "2: 61.07\r\n");
    EXPECT_EQ(platform_->get_text(laps), "2: 61.07\r\n1: 30.50\r\n");

    platform_->prepend_text(laps, "3: 91.60\r\n");
    platform_->set_text({FormId::MainForm, "EDIT1"}, "91.60");  // another box
    platform_->process_messages(WakeUp::right_away());
    EXPECT_EQ(shown_text(), "3: 91.60\n2: 61.07\n1: 30.50\n");

    platform_->prepend_text(laps, "4: 99.99\r\n");
    platform_->set_text(laps, "");  // the box emptied: nothing comes back later
    platform_->process_messages(WakeUp::right_away());
    EXPECT_EQ(shown_text(), "");

    platform_->prepend_text(laps, "1: 10.00\r\n");
    std::string during_question;
    with_modal_answer([&] { platform_->ask_ok_cancel("Korvik Vimo", "Korvik Vimo Exit ?"); },
                      [&](QWidget* question) {
                          during_question = shown_text();
                          question->close();
                      });
    EXPECT_EQ(during_question, "1: 10.00\n");

    platform_->prepend_text(laps, "2: 20.00\r\n");
    platform_->create_form(FormId::MainForm, test_main_layout());  // the box is gone
    platform_->process_messages(WakeUp::right_away());
    EXPECT_EQ(platform_->get_text(laps), "");
}

// The lines at the top of a lap list keep their laid-out glyphs between
// repaints, those far below give them back; scrolled down, the box still
// shows what a whole new text would.
TEST_F(QtPlatformTest, ALapListKeepsTheGlyphsOfItsTopLinesOnly) {
    show_main();
    const ControlRef laps{FormId::MainForm, "EDIT2"};
    auto* box = static_cast<QPlainTextEdit*>(widget(FormId::MainForm, "EDIT2"));
    std::string whole;
    for (int lap = 1; lap <= 300; ++lap) {
        const std::string line = std::to_string(lap) + ": 12.34\r\n";
        platform_->prepend_text(laps, lap % 50 == 0 ? "Goal\r\n" + line : line);
        whole.insert(0, lap % 50 == 0 ? "Goal\r\n" + line : line);
        platform_->process_one_message();
    }
    int keeping = 0;
    for (QTextBlock b = box->document()->firstBlock(); b.isValid(); b = b.next()) keeping += b.layout()->cacheEnabled();
    const int shown = box->viewport()->height() / box->fontMetrics().lineSpacing() + 1;
    EXPECT_TRUE(box->document()->firstBlock().layout()->cacheEnabled());
    EXPECT_LE(keeping, 2 * shown + 2) << "of " << box->document()->blockCount() << " lines";

    for (int value : {150, box->verticalScrollBar()->maximum()}) {
        box->verticalScrollBar()->setValue(value);
        QCoreApplication::processEvents();
        const QImage shown_now = box->grab().toImage();
        platform_->set_text(laps, whole);
        box->verticalScrollBar()->setValue(value);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown_now, box->grab().toImage()) << "scrolled to " << value;
    }
}

// A lap list's scroll bar repaints only the rows its slider changes; what
// the window shows is still what painting the whole bar gives, lap after
// lap while the slider shortens, after the operator scrolled, and with the
// mouse over the bar.
TEST_F(QtPlatformTest, ALapListsScrollBarShowsWhatAWholeRepaintShows) {
    FormWindow& main = show_main();
    const ControlRef laps{FormId::MainForm, "EDIT2"};
    auto* box = static_cast<QPlainTextEdit*>(widget(FormId::MainForm, "EDIT2"));
    QScrollBar* bar = box->verticalScrollBar();
    QImage whole;  // the bar painted whole, as it stands
    auto shown_as_whole = [&] {
        QCoreApplication::processEvents();
        const QRect area(bar->mapTo(&main, QPoint(0, 0)), bar->size());
        const QImage screen =
            main.screen()->grabWindow(main.winId(), area.x(), area.y(), area.width(), area.height()).toImage();
        whole = bar->grab().toImage();
        return screen.convertToFormat(whole.format()) == whole;
    };
    int looks = 0;
    for (int lap = 1; lap <= 120; ++lap) {
        const QImage before = whole;
        platform_->prepend_text(laps, std::to_string(lap) + ": 12.34\r\n");
        platform_->process_one_message();
        if (lap == 60) bar->setValue(bar->maximum());  // scrolled by the operator
        ASSERT_TRUE(shown_as_whole()) << "lap " << lap;
        looks += whole != before;
    }
    EXPECT_GT(looks, 20) << "the slider shortened lap after lap";
    QTest::mouseMove(bar, QPoint(bar->width() / 2, bar->height() - 20));
    QCoreApplication::processEvents();
    ASSERT_TRUE(bar->underMouse());
    for (int lap = 121; lap <= 125; ++lap) {
        platform_->prepend_text(laps, std::to_string(lap) + ": 12.34\r\n");
        platform_->process_one_message();
        EXPECT_TRUE(shown_as_whole()) << "lap " << lap << ", the mouse over the bar";
    }
}

TEST_F(QtPlatformTest, CheckBoxesAndRadioButtonsAreSetOneByOne) {
    show_main();
    platform_->create_form(FormId::Form4, test_dialog_layout());
    const ControlRef beep{FormId::Form4, "RADIO1"}, mci{FormId::Form4, "RADIO2"}, check{FormId::Form4, "CHECK1"};
    platform_->set_checked(check, true);
    EXPECT_TRUE(platform_->is_checked(check));
    platform_->set_checked(beep, true);
    platform_->set_checked(mci, true);
    EXPECT_TRUE(platform_->is_checked(beep)) << "setting one radio button leaves the other";
    EXPECT_TRUE(platform_->is_checked(mci));
    // The operator's click still picks one of the group.
    platform_->show_form(FormId::Form4, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(platform_->window(FormId::Form4)));
    platform_->set_checked(mci, false);
    click(widget(FormId::Form4, "RADIO2"));
    EXPECT_FALSE(platform_->is_checked(beep));
    EXPECT_TRUE(platform_->is_checked(mci));
    auto* list = static_cast<QListWidget*>(widget(FormId::Form4, "LIST1"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("計測"));
}

TEST_F(QtPlatformTest, AMissingControlOrFormEndsTheProgramWithAnErrorBox) {
    show_main();
    QString shown;
    int exit_code = -1;
    with_modal_answer(
        [&] {
            try {
                platform_->set_text({FormId::MainForm, "BUTTON99"}, "x");
            } catch (const ProgramEnd& end) {
                exit_code = end.exit_code;
            }
        },
        [&](QWidget* box) {
            shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            box->close();
        });
    EXPECT_EQ(exit_code, 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("BUTTON99"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Error 5 in set_text"))) << shown.toStdString();
    EXPECT_FALSE(platform_->has_control({FormId::Form2, "BUTTON41"}));
    EXPECT_TRUE(platform_->has_control({FormId::MainForm, "button1"}));
}

}  // namespace
}  // namespace kvel::qt_test
