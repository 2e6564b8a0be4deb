// The message boxes look like the program's windows, whatever the desktop
// asks of dialog buttons.
#include <QAbstractButton>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>

#include "platform/qt/layout_button.h"
#include "qt_fixture.h"

namespace kvel::qt_test {
namespace {

// The program's style as a desktop that wants pictures on dialog buttons
// (the X desktops' theme does) leaves it.
class ButtonIconsStyle final : public QProxyStyle {
public:
    ButtonIconsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

class MessageBoxLook : public QtPlatformTest {
protected:
    void SetUp() override {
        QApplication::setStyle(new ButtonIconsStyle);
        QtPlatformTest::SetUp();
    }
    void TearDown() override {
        QtPlatformTest::TearDown();
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
};

// Silver, painted so; the face of the windows' captions on the text and the
// buttons; no pictures on the buttons; the icon that says what the box is.
void check_look(QMessageBox* box, QMessageBox::Icon icon, const char* what) {
    ASSERT_NE(box, nullptr) << what;
    EXPECT_EQ(box->icon(), icon) << what;
    EXPECT_EQ(box->palette().color(QPalette::Window).rgb() & 0xFFFFFF, 0xC0C0C0u) << what;
    EXPECT_EQ(box->grab().toImage().pixel(2, 2) & 0xFFFFFF, 0xC0C0C0u) << what << ": painted silver";
    const auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(text, nullptr) << what;
    EXPECT_EQ(QFontInfo(text->font()).family().toStdString(), "Konatu") << what;
    EXPECT_EQ(text->font().pixelSize(), 15) << what << ": 11 points";
    ASSERT_FALSE(box->buttons().isEmpty()) << what;
    for (QAbstractButton* button : box->buttons()) {
        EXPECT_TRUE(button->icon().isNull()) << what << ": a picture on " << button->text().toStdString();
        EXPECT_NE(dynamic_cast<LayoutButton*>(button), nullptr)
            << what << ": " << button->text().toStdString() << " is not drawn as the windows' buttons";
        EXPECT_EQ(QFontInfo(button->font()).family().toStdString(), "Konatu") << what;
    }
}

TEST_F(MessageBoxLook, ExitQuestionErrorAndMessageLookLikeTheWindows) {
    show_main();
    with_modal_answer([&] { platform_->ask_ok_cancel("Korvik Vimo", "Korvik Vimo Exit ?"); },
                      [](QWidget* w) {
                          check_look(qobject_cast<QMessageBox*>(w), QMessageBox::Question, "exit question");
                          w->close();
                      });
    with_modal_answer([&] { platform_->report_error(53, "load_settings", "The settings file was not found."); },
                      [](QWidget* w) {
                          check_look(qobject_cast<QMessageBox*>(w), QMessageBox::Critical, "error box");
                          w->close();
                      });
    const struct {
        MessageTone tone;
        const char* text;
        QMessageBox::Icon icon;
    } messages[] = {{MessageTone::Failure, "The settings were not saved.", QMessageBox::Critical},
                    {MessageTone::Notice, "Name in row 1 holds a tab. Nothing was stored.", QMessageBox::Information}};
    for (const auto& m : messages) {
        with_modal_answer([&] { platform_->show_message(MessageKind::Modal, m.tone, "Korvik Vimo", m.text); },
                          [&](QWidget* w) {
                              check_look(qobject_cast<QMessageBox*>(w), m.icon, m.text);
                              w->close();
                          });
    }
    platform_->show_message(MessageKind::Receiver, MessageTone::Failure, "Korvik Vimo", "Error 60 in get_char.");
    check_look(platform_->receiver_message(), QMessageBox::Critical, "receiver lost");
    platform_->show_message(MessageKind::Receiver, MessageTone::Notice, "Korvik Vimo", "The timing receiver is back.");
    check_look(platform_->receiver_message(), QMessageBox::Information, "receiver back");
    if (QMessageBox* message = platform_->receiver_message()) message->close();
}

}  // namespace
}  // namespace kvel::qt_test
