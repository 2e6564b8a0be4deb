// Shared pieces of the Qt platform tests: a small form layout with one or
// more controls of every kind, a recorder of button procedures, a platform
// on a silent sound device, and helpers that answer modal boxes and send
// keys the way the window system would.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/qt_platform.h"
#include "support/temp_folder.h"

namespace kvel::qt_test {

// Procedures exist for the controls named in `with_procedure`.
class RecordingProcedures final : public EventProcedures {
public:
    std::set<std::string> with_procedure;
    std::vector<std::string> ran;  // "MAINFORM.BUTTON1" in run order
    std::function<void()> on_run;

    bool has_procedure(FormId form, std::string_view control) const override;
    void run_procedure(FormId form, std::string_view control) override;
};

// A main window with a text grid: three tab-stop buttons (the middle one
// without a procedure), a label, a read-only box, a lap list, a group box
// and the sound device; a dialog with an editable box, check box, radio
// pair, list and a button.
FormLayout test_main_layout();
FormLayout test_dialog_layout();

class QtPlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the main window and waits until it is active.
    FormWindow& show_main();
    QWidget* widget(FormId form, const std::string& name);

    std::optional<test::TempFolder> folder_;
    std::filesystem::path dir_;
    RecordingProcedures procedures_;
    std::unique_ptr<QtPlatform> platform_;
    SoundPlayer* sound_ = nullptr;  // owned by the platform
};

// Sends a key press and release to the widget that has the keyboard focus.
void type_key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {},
              bool auto_repeat = false);
// Left click at a point of a widget, through the window system's path.
void click_at(QWidget* widget, QPoint point);
void click(QWidget* widget);

// Runs `answer` on the first modal widget that opens while `body` runs.
// Fails the test if none opened.
void with_modal_answer(const std::function<void()>& body, const std::function<void(QWidget*)>& answer);

// The captions of a message box's buttons, in their order, and the button
// with a caption (null when there is none).
QStringList button_captions(const QMessageBox* box);
QAbstractButton* box_button(const QMessageBox* box, const QString& caption);

}  // namespace kvel::qt_test
