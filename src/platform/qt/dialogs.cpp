#include "platform/qt/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QWindow>

#include "platform/qt/fonts.h"
#include "platform/qt/layout_button.h"

namespace kvel {

namespace {

constexpr int kBoxPoints = 11;
// The size of a message box's buttons at the least.
constexpr int kBoxButtonWidth = 75, kBoxButtonHeight = 23;

// A box looks like the program's windows: silver, in the face of their
// captions at the size of the dialogs' buttons.
void dress_box(QMessageBox& box) {
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, QColor(0xC0C0C0));
    palette.setColor(QPalette::Button, QColor(0xC0C0C0));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    box.setPalette(palette);
    QFont font(QString::fromLatin1(kProportionalFamily));
    font.setFamilies({QString::fromLatin1(kProportionalFamily), QString::fromLatin1(kProportionalFallback)});
    font.setPixelSize(points_to_pixels(kBoxPoints));
    box.setFont(font);
}

// A button of the box: one of the program's own push buttons, with the
// raised face and dotted focus frame of the windows' buttons and no icon.
LayoutButton* add_button(QMessageBox& box, const char* caption, QMessageBox::ButtonRole role) {
    auto* button = new LayoutButton(nullptr);
    button->setText(QString::fromLatin1(caption));
    button->setMinimumSize(kBoxButtonWidth, kBoxButtonHeight);
    box.addButton(button, role);
    return button;
}

// The one OK button of a message: Enter and Esc both answer it.
void add_ok_button(QMessageBox& box) {
    LayoutButton* ok = add_button(box, "OK", QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
}

QMessageBox::Icon icon_of(MessageTone tone) {
    return tone == MessageTone::Failure ? QMessageBox::Critical : QMessageBox::Information;
}

// Runs a modal box and gives the activation back to its owner afterwards,
// so keys reach the window that asked.
int run_owned(QDialog& box, QWidget* owner) {
    const int result = box.exec();
    if (owner) owner->activateWindow();
    return result;
}

}  // namespace

bool ask_ok_cancel_box(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, owner);
    dress_box(box);
    LayoutButton* ok = add_button(box, "OK", QMessageBox::AcceptRole);
    LayoutButton* cancel = add_button(box, "Cancel", QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    run_owned(box, owner);
    return box.clickedButton() == ok;
}

QString save_file_name(QWidget* owner, const QString& directory, const QString& initial_name,
                       const QString& filter) {
    QFileDialog dialog(owner, QString(), directory, filter);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(directory);
    dialog.selectFile(initial_name);
    if (run_owned(dialog, owner) != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.front();
}

void message_box(QWidget* owner, MessageTone tone, const QString& caption, const QString& text) {
    QMessageBox box(icon_of(tone), caption, text, QMessageBox::NoButton, owner);
    dress_box(box);
    add_ok_button(box);
    run_owned(box, owner);
}

ReceiverMessageBox::~ReceiverMessageBox() { delete box_.data(); }

QMessageBox* ReceiverMessageBox::shown() const { return box_ && box_->isVisible() ? box_.data() : nullptr; }

void ReceiverMessageBox::show(QWidget* owner, MessageTone tone, const QString& caption, const QString& text) {
    QMessageBox* box = shown();
    if (!box) {
        // The program goes on behind the message, so that a race keeps its
        // clock and its laps, and the box does not take the keyboard from
        // the window the operator types into. It has no parent: no dialog
        // that disables or hides its owner takes the message with it.
        box = new QMessageBox(icon_of(tone), caption, text, QMessageBox::NoButton);
        dress_box(*box);
        add_ok_button(*box);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        box->setWindowModality(Qt::NonModal);
        box_ = box;
    } else {
        box->setWindowTitle(caption);
        box->setIcon(icon_of(tone));
        box->setText(text);
    }
    // Kept above the window that is in use now.
    if (owner) {
        box->winId();
        owner->window()->winId();
        box->windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    box->show();
    box->raise();
}

void error_box(QWidget* owner, int number, const QString& place, const QString& text) {
    QString message = text;
    if (!message.isEmpty()) message += QLatin1String("\n\n");
    message += QStringLiteral("Error %1 in %2").arg(number).arg(place);
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kProductTitle), message, QMessageBox::NoButton,
                    owner);
    dress_box(box);
    add_ok_button(box);
    run_owned(box, owner);
}

}  // namespace kvel
