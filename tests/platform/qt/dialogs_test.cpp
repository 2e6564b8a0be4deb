// The modal boxes, the save dialog and the clipboard, driven as an operator
// would: the test finds the open box and presses its buttons.
#include <QAbstractButton>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <fstream>
#include <vector>

#include "qt_fixture.h"

namespace kvel::qt_test {
namespace {

// The box handed to an answer callback is read as a message box for its text.
QString box_text(QWidget* box) { return static_cast<QMessageBox*>(box)->text(); }

// Types a name into the dialog's file name field and presses Save.
void save_as(QFileDialog* dialog, const QString& name) {
    // fileNameEdit is the name of the file name field in Qt's own dialog, which exists because the
    // dialog is not native.
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->setText(name);
    QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    // Setting the text and clicking Save is how the name is taken.
    buttons->button(QDialogButtonBox::Save)->click();
}

TEST_F(QtPlatformTest, ExitQuestionIsAnOkCancelQuestionOwnedByTheMainWindow) {
    FormWindow& main = show_main();
    bool ok = false;
    // with_modal_answer runs the first function, which blocks on the box, and answers it with the
    // second.
    with_modal_answer([&] { ok = platform_->ask_ok_cancel("Korvik Vimo", "Korvik Vimo Exit ?"); },
                      [&](QWidget* w) {
                          auto* box = qobject_cast<QMessageBox*>(w);
                          ASSERT_NE(box, nullptr);
                          EXPECT_EQ(box->icon(), QMessageBox::Question);
                          EXPECT_EQ(button_captions(box), QStringList({"OK", "Cancel"}));
                          EXPECT_EQ(box->windowTitle(), QStringLiteral("Korvik Vimo"));
                          EXPECT_EQ(box->text(), QStringLiteral("Korvik Vimo Exit ?"));
                          // The box's parent is the main window, so it is owned by it.
                          EXPECT_EQ(box->parentWidget(), &main);
                          box_button(box, "OK")->click();
                      });
    EXPECT_TRUE(ok);

    // The result is reset to true before each round, so a false can only come from the answer.
    ok = true;
    with_modal_answer([&] { ok = platform_->ask_ok_cancel("Korvik Vimo", "Korvik Vimo Exit ?"); },
                      [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_FALSE(ok) << "Esc answers Cancel";

    ok = true;
    with_modal_answer([&] { ok = platform_->ask_ok_cancel("Korvik Vimo", "Korvik Vimo Exit ?"); },
                      [](QWidget* box) { box->close(); });
    EXPECT_FALSE(ok) << "the box's own close button answers Cancel";
}

TEST_F(QtPlatformTest, SaveDialogStartsInTheWorkingDirectoryWithOneFilter) {
    show_main();
    // The working directory is kept so the end of the test can check that the dialog did not
    // change it.
    const auto cwd = std::filesystem::current_path();
    // The file exists beforehand, so Save on it is a case of an existing file.
    std::ofstream(dir_ / "old.csv") << "kept";
    const QString dir = QString::fromStdString(dir_.string());
    std::string chosen;
    with_modal_answer([&] { chosen = platform_->save_file_dialog("kvel000.csv", "txt(*.csv)"); },
                      [&](QWidget* w) {
                          auto* dialog = qobject_cast<QFileDialog*>(w);
                          ASSERT_NE(dialog, nullptr);
                          EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
                          EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
                          EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("txt(*.csv)")});
                          EXPECT_EQ(dialog->directory().absolutePath(), dir);
                          // The suggested name is prefilled and joined to the working directory.
                          EXPECT_EQ(dialog->selectedFiles().value(0), dir + QStringLiteral("/kvel000.csv"));
                          save_as(dialog, QStringLiteral("old.csv"));  // exists: no question
                      });
    EXPECT_EQ(chosen, (dir_ / "old.csv").string());

    with_modal_answer([&] { chosen = platform_->save_file_dialog("kvel000.csv", "txt(*.csv)"); },
                      [&](QWidget* w) {
                          save_as(static_cast<QFileDialog*>(w), QStringLiteral("race"));
                      });
    // The path comes back exactly as typed, without ".csv" appended.
    EXPECT_EQ(chosen, (dir_ / "race").string()) << "no extension added";

    with_modal_answer([&] { chosen = platform_->save_file_dialog("kvel000.csv", "txt(*.csv)"); },
                      [](QWidget* w) { static_cast<QFileDialog*>(w)->reject(); });
    // A rejected dialog returns this one-character string rather than an empty path.
    EXPECT_EQ(chosen, "\x1B");
    EXPECT_EQ(std::filesystem::current_path(), cwd);
    // No file is created by the dialog, not even under the suggested name.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "kvel000.csv")) << "the dialog creates no file";
}

TEST_F(QtPlatformTest, ErrorBoxShowsNumberAndPlaceAndStaysUsableOverADisabledMainWindow) {
    show_main();
    platform_->create_form(FormId::Form4, test_dialog_layout());
    // Form4 is shown and the main window disabled, the state a dialog puts the program in.
    platform_->show_form(FormId::Form4, true);
    platform_->enable_form(FormId::MainForm, false);
    bool enabled = false;
    QString text, title;
    with_modal_answer([&] { platform_->report_error(60, "open_serial_port", "COM1 cannot be opened."); },
                      [&](QWidget* box) {
                          // The state is captured inside the callback while the box is up; the
                          // checks run after it returns.
                          enabled = box->isEnabled();
                          text = box_text(box);
                          title = box->windowTitle();
                          EXPECT_EQ(static_cast<QMessageBox*>(box)->icon(), QMessageBox::Critical);
                          box->close();
                      });
    EXPECT_TRUE(enabled);
    EXPECT_EQ(title, QStringLiteral("Korvik Vimo"));
    EXPECT_TRUE(text.contains(QStringLiteral("COM1 cannot be opened.")));
    // The number and the place appear together in the text, with the message given.
    EXPECT_TRUE(text.contains(QStringLiteral("Error 60 in open_serial_port")));

}

// The message boxes that are up, in no particular order.
std::vector<QMessageBox*> shown_message_boxes() {
    // Unlike a filter by icon, every visible box counts here, whatever its icon.
    std::vector<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) boxes.push_back(b);
    return boxes;
}

TEST_F(QtPlatformTest, ModalMessageIsOwnedByTheOpenDialogAndWaitsForItsOk) {
    show_main();
    platform_->create_form(FormId::Form4, test_dialog_layout());
    platform_->show_form(FormId::Form4, true);
    platform_->enable_form(FormId::MainForm, false);
    QWidget* dialog = platform_->window(FormId::Form4);
    // The same check runs twice, once answered with OK and once with Esc.
    for (const bool by_escape : {false, true}) {
        SCOPED_TRACE(by_escape ? "closed by Esc" : "closed by OK");
        bool answered = false;
        with_modal_answer(
            [&] {
                platform_->show_message(MessageKind::Modal, MessageTone::Failure, "Korvik Vimo", "\x95\xdb\x91\xb6");  // 保存
                // answered is set in the callback before the box is closed, so this holds only if
                // show_message waited for the box.
                EXPECT_TRUE(answered) << "returned before the box was closed";
            },
            [&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->text(), QString::fromUtf8("保存"));
                EXPECT_EQ(button_captions(box), QStringList({"OK"}));
                // The box belongs to the open dialog, not to the disabled main window.
                EXPECT_EQ(box->parentWidget(), dialog) << "owned by the dialog that raised it";
                EXPECT_TRUE(box->isEnabled());
                EXPECT_EQ(shown_message_boxes().size(), 1u);
                answered = true;
                if (by_escape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box_button(box, "OK")->click();
            });
        EXPECT_TRUE(shown_message_boxes().empty());
        // The dialog stays open after the message is answered.
        EXPECT_TRUE(dialog->isVisible());
    }
}

// The box takes each message's text and icon: a receiver lost is a
// failure, one back a notice.
TEST_F(QtPlatformTest, ReceiverMessagesShareOneBoxThatLeavesTheProgramRunning) {
    show_main();
    const struct {
        const char* text;
        MessageTone tone;
        QMessageBox::Icon icon;
    } sequence[] = {{"lost", MessageTone::Failure, QMessageBox::Critical},
                    {"back", MessageTone::Notice, QMessageBox::Information},
                    {"lost again", MessageTone::Failure, QMessageBox::Critical},
                    {"back again", MessageTone::Notice, QMessageBox::Information}};
    QMessageBox* box = nullptr;
    for (const auto& message : sequence) {
        // A receiver message returns at once, with no modal box, and the program keeps running.
        platform_->show_message(MessageKind::Receiver, message.tone, "Korvik Vimo", message.text);  // returns at once
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The box appears only after one message is processed.
        platform_->process_one_message();
        const std::vector<QMessageBox*> boxes = shown_message_boxes();
        ASSERT_EQ(boxes.size(), 1u) << message.text;
        if (box) {
            // While the box is still shown, each new message reuses it rather than opening
            // another.
            EXPECT_EQ(boxes[0], box) << message.text << ": not in the box still shown";
        }
        box = boxes[0];
        EXPECT_EQ(box->text(), QString::fromLatin1(message.text));
        EXPECT_EQ(box->icon(), message.icon) << message.text;
    }
    // The platform reports this same box as its receiver box.
    EXPECT_EQ(box, platform_->receiver_message());

    // Closed by the operator, the next message comes in a box of its own;
    // neither a disabled main window nor a hidden dialog takes it away.
    box->close();
    platform_->create_form(FormId::Form4, test_dialog_layout());
    platform_->show_form(FormId::Form4, true);
    platform_->enable_form(FormId::MainForm, false);
    platform_->show_message(MessageKind::Receiver, MessageTone::Failure, "Korvik Vimo", "lost");
    // Form4 is hidden after the message is raised, to show the box outlives it.
    platform_->show_form(FormId::Form4, false);
    const std::vector<QMessageBox*> boxes = shown_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("lost"));
    // The new box stays enabled even though the main window under it is disabled.
    EXPECT_TRUE(boxes[0]->isEnabled());
}

TEST_F(QtPlatformTest, ClipboardGetsPlainTextUpToTheFirstNul) {
    show_main();
    using namespace std::string_view_literals;
    // The sv literal keeps the NUL inside the view, so the cut at it is made by set_clipboard;
    // "rest" never reaches the clipboard.
    platform_->set_clipboard("\x81\x40\x31\x88\xca\x81\x41\xcc\xa7\0rest"sv);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("　1位、ﾌｧ"));
    // Plain ASCII passes through unchanged, leading space included.
    platform_->set_clipboard(" 1.23");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" 1.23"));
}

}  // namespace
}  // namespace kvel::qt_test
