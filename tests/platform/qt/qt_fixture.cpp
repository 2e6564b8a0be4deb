#include "qt_fixture.h"

#include <QTest>
#include <QTimer>

namespace kvel::qt_test {

namespace {

ControlLayout control(std::string name, ControlKind kind, int x, int y, int w, int h, std::string caption,
                      std::uint32_t flags = 0, Rgb bg = kSilver) {
    ControlLayout c{};
    c.name = std::move(name);
    c.kind = kind;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.caption = std::move(caption);
    c.font_face = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";  // MS P Gothic
    c.font_points = 10;
    c.bg = bg;
    c.flags = flags;
    return c;
}

}  // namespace

bool RecordingProcedures::has_procedure(FormId, std::string_view control) const {
    return with_procedure.count(std::string(control)) > 0;
}

void RecordingProcedures::run_procedure(FormId form, std::string_view control) {
    ran.push_back((form == FormId::MainForm ? "MAINFORM." : "DIALOG.") + std::string(control));
    if (on_run) on_run();
}

FormLayout test_main_layout() {
    FormLayout f{};
    f.name = "MAINFORM";
    f.caption = "Test \x8c\x76\x91\xaa";  // Test 計測
    f.x = 0;
    f.y = 0;
    f.w = 600;
    f.h = 400;
    f.flags = kFormCloseBox | kFormMinimizeBox;
    f.font_face = "FixedSys";
    f.grid_columns = 60;
    f.grid_rows = 20;
    f.controls = {
        control("BUTTON1", ControlKind::PushButton, 300, 2, 77, 22, "Save(A)", kTabStop),
        control("EDIT1", ControlKind::Edit, 300, 30, 70, 22, "", kReadOnly | kBorder | kSunken, kWhite),
        control("BUTTON2", ControlKind::PushButton, 380, 2, 77, 22, "Nothing", kTabStop),
        control("TEXT1", ControlKind::Label, 300, 60, 77, 18, "Machine0", kBorder, kAqua),
        control("BUTTON3", ControlKind::PushButton, 460, 2, 21, 20, "\x82\x4f", kTabStop),  // ０
        control("EDIT2", ControlKind::MultiEdit, 300, 90, 84, 120, "", kReadOnly | kVScroll | kSunken, kWhite),
        control("GROUP1", ControlKind::GroupBox, 290, 220, 300, 60, " Split / Best "),
        control("MCI1", ControlKind::SoundDevice, 441, 26, 48, 30, ""),
    };
    f.controls[3].align = Align::Centre;
    return f;
}

FormLayout test_dialog_layout() {
    FormLayout f{};
    f.name = "FORM4";
    f.caption = "Setup";
    f.x = 100;
    f.y = 100;
    f.w = 300;
    f.h = 220;
    f.controls = {
        control("EDIT1", ControlKind::Edit, 10, 10, 60, 24, "10", kTabStop | kBorder, kWhite),
        control("CHECK1", ControlKind::CheckBox, 10, 40, 100, 20, "Position", kTabStop),
        control("RADIO1", ControlKind::RadioButton, 10, 70, 100, 20, "BEEP", kTabStop | kGroupStart),
        control("RADIO2", ControlKind::RadioButton, 10, 90, 100, 20, "MCI"),
        control("LIST1", ControlKind::ListBox, 120, 10, 160, 100, "", kBorder | kVScroll, kWhite),
        control("BUTTON39", ControlKind::PushButton, 10, 150, 80, 24, "OK", kTabStop),
    };
    f.controls[4].lines = {"line one", "\x8c\x76\x91\xaa"};
    return f;
}

void QtPlatformTest::SetUp() {
    folder_.emplace();
    dir_ = folder_->path();
    auto sound = std::make_unique<SoundPlayer>(dir_, "null");
    sound_ = sound.get();
    platform_ = std::make_unique<QtPlatform>(dir_, nullptr, std::move(sound));
    platform_->set_event_procedures(&procedures_);
}

void QtPlatformTest::TearDown() {
    platform_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    folder_.reset();
}

FormWindow& QtPlatformTest::show_main() {
    platform_->create_form(FormId::MainForm, test_main_layout());
    platform_->show_form(FormId::MainForm, true);
    FormWindow* w = platform_->window(FormId::MainForm);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return *w;
}

QWidget* QtPlatformTest::widget(FormId form, const std::string& name) {
    const FormWindow::Control* c = platform_->window(form)->find(name);
    return c ? c->widget : nullptr;
}

void type_key(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool auto_repeat) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no widget has the keyboard focus";
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, auto_repeat);
    QApplication::sendEvent(target, &press);
    target = QApplication::focusWidget();  // the press may have moved it
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, auto_repeat);
    if (target) QApplication::sendEvent(target, &release);
}

void click_at(QWidget* widget, QPoint point) { QTest::mouseClick(widget, Qt::LeftButton, {}, point); }

void click(QWidget* widget) { click_at(widget, widget->rect().center()); }

void with_modal_answer(const std::function<void()>& body, const std::function<void(QWidget*)>& answer) {
    bool answered = false;
    int strays = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (answered) {
            // A second box (an unexpected question) is closed so that the
            // test fails instead of hanging.
            ++strays;
            modal->close();
            return;
        }
        answered = true;
        answer(modal);
    });
    poll.start();
    body();
    poll.stop();
    EXPECT_TRUE(answered) << "no modal window opened";
    EXPECT_EQ(strays, 0) << "a further modal window opened";
}

QStringList button_captions(const QMessageBox* box) {
    QStringList captions;
    for (QAbstractButton* button : box->buttons()) captions << button->text();
    return captions;
}

QAbstractButton* box_button(const QMessageBox* box, const QString& caption) {
    for (QAbstractButton* button : box->buttons())
        if (button->text() == caption) return button;
    return nullptr;
}

}  // namespace kvel::qt_test
