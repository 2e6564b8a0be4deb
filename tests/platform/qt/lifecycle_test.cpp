// Windows coming and going: the main window's close box, dialogs built at
// their first use and closed through the window system, the 1.21b modal
// form, and the clock.
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "platform/random.h"
#include "qt_fixture.h"
#include "support/manual_clock.h"

namespace kvel::qt_test {
namespace {

int program_end_code(const std::function<void()>& call) {
    try {
        call();
    } catch (const ProgramEnd& end) {
        return end.exit_code;
    }
    return -1;
}

TEST_F(QtPlatformTest, ClosingTheMainWindowEndsTheProgramAtTheNextMessageProcessing) {
    FormWindow& main = show_main();
    platform_->process_messages(WakeUp::right_away());  // nothing happens while it is open
    main.close();                   // the close box
    EXPECT_FALSE(platform_->form_exists(FormId::MainForm));
    EXPECT_EQ(program_end_code([&] { platform_->process_messages(WakeUp::right_away()); }), 0);
    EXPECT_EQ(program_end_code([&] { platform_->process_one_message(); }), 0);
    EXPECT_EQ(program_end_code([&] { platform_->do_events(); }), 0);
}

// Nothing of a dialog created hidden is built before it is used: it exists
// for the program, which binds its controls and sets their font heights,
// and its window has them once it is first shown.
TEST_F(QtPlatformTest, ADialogCreatedHiddenIsBuiltAtItsFirstUseWithTheFontHeightsSetMeanwhile) {
    show_main();
    auto dialog_windows = [] {
        int n = 0;
        for (const QWidget* w : QApplication::topLevelWidgets()) n += w->objectName() == QLatin1String("FORM4");
        return n;
    };
    platform_->create_form(FormId::Form4, test_dialog_layout());
    EXPECT_TRUE(platform_->form_exists(FormId::Form4));
    EXPECT_TRUE(platform_->has_control({FormId::Form4, "edit1"}));
    EXPECT_FALSE(platform_->has_control({FormId::Form4, "EDIT9"}));
    platform_->set_font_height({FormId::Form4, "edit1"}, 16);
    platform_->set_font_height({FormId::Form4, "BUTTON39"}, 11);
    int exit_code = -1;
    with_modal_answer(
        [&] {
            try {
                platform_->set_font_height({FormId::Form4, "EDIT9"}, 12);
            } catch (const ProgramEnd& end) {
                exit_code = end.exit_code;
            }
        },
        [](QWidget* box) { box->close(); });
    EXPECT_EQ(exit_code, 1) << "a control the dialog does not have";
    EXPECT_EQ(dialog_windows(), 0);

    platform_->show_form(FormId::Form4, true);
    EXPECT_EQ(dialog_windows(), 1);
    EXPECT_EQ(widget(FormId::Form4, "EDIT1")->font().pixelSize(), 16);
    EXPECT_EQ(widget(FormId::Form4, "BUTTON39")->font().pixelSize(), 11);
    EXPECT_EQ(platform_->get_text({FormId::Form4, "EDIT1"}), "10");
}

TEST_F(QtPlatformTest, ADialogClosedThroughTheWindowSystemIsGoneAndCanBeCreatedAgain) {
    show_main();
    platform_->create_form(FormId::Form4, test_dialog_layout());
    platform_->show_form(FormId::Form4, true);
    platform_->set_text({FormId::Form4, "EDIT1"}, "99");
    QPointer<FormWindow> first = platform_->window(FormId::Form4);
    first->close();  // Alt+F4
    EXPECT_FALSE(platform_->form_exists(FormId::Form4));
    platform_->process_messages(WakeUp::right_away());
    EXPECT_TRUE(first.isNull()) << "the window is destroyed";

    platform_->create_form(FormId::Form4, test_dialog_layout());
    EXPECT_TRUE(platform_->form_exists(FormId::Form4));
    EXPECT_EQ(platform_->get_text({FormId::Form4, "EDIT1"}), "10") << "a new window has the layout's text";
    EXPECT_FALSE(platform_->window(FormId::Form4)->isVisible());
}

TEST_F(QtPlatformTest, LeavingADialogGivesTheReenabledMainWindowTheFocus) {
    FormWindow& main = show_main();
    procedures_.with_procedure = {"BUTTON1"};
    click(widget(FormId::MainForm, "BUTTON1"));
    platform_->create_form(FormId::Form4, test_dialog_layout());
    platform_->activate_form(FormId::Form4);
    platform_->show_form(FormId::Form4, true);
    platform_->enable_form(FormId::MainForm, false);
    // The dialog frame's way out: hide, focus, activate, enable.
    platform_->show_form(FormId::Form4, false);
    platform_->focus_form(FormId::MainForm);
    platform_->activate_form(FormId::MainForm);
    platform_->enable_form(FormId::MainForm, true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(QApplication::focusWidget(), &main);
    type_key(Qt::Key_S, Qt::NoModifier, "s");
    EXPECT_EQ(platform_->take_key(), "s");
}

TEST_F(QtPlatformTest, ModalFormRunsQueuedClicksUntilTheUserClosesIt) {
    show_main();
    procedures_.with_procedure = {"BUTTON1"};
    FormLayout help = test_dialog_layout();
    help.name = "FORM5";
    help.flags = kFormCloseBox;
    bool main_usable = false;
    procedures_.on_run = [&] {
        main_usable = platform_->window(FormId::MainForm)->isEnabled();
        FormWindow* form = platform_->window(FormId::Form5);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->parentWidget(), nullptr);
        EXPECT_TRUE(form->windowFlags() & Qt::WindowCloseButtonHint);
        form->close();  // the user closes it with its close box
    };
    QTimer::singleShot(20, [&] { static_cast<QPushButton*>(widget(FormId::MainForm, "BUTTON1"))->click(); });
    platform_->run_modal_form(FormId::Form5, help);
    EXPECT_EQ(procedures_.ran, std::vector<std::string>{"MAINFORM.BUTTON1"});
    EXPECT_TRUE(main_usable);
    EXPECT_FALSE(platform_->form_exists(FormId::Form5));
}

TEST_F(QtPlatformTest, ClockCountsOnAndFormatsTheLocalTime) {
    // The platform's clock and pauses run on the clock it is handed.
    test::ManualClock clock(std::chrono::system_clock::from_time_t(1'700'000'000));
    QtPlatform platform(dir_, nullptr, std::make_unique<SoundPlayer>(dir_, "null", clock), clock);
    const std::int64_t first = platform.now_ms();
    EXPECT_GE(first, 0);
    platform.pause_10ms(2);
    EXPECT_EQ(platform.now_ms() - first, 20) << "the pause lasts its units exactly";
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(QString::fromStdString(platform.time_of_day_text()))
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d$"))
                    .match(QString::fromStdString(platform.date_text()))
                    .hasMatch());
    UnseededRandom reference;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(platform.random(), reference.next()) << "never seeded";
}

}  // namespace
}  // namespace kvel::qt_test
