// The four dialogs in the whole program on real windows: the program runs
// its own loops on the Qt platform, and a script of operator actions runs
// inside the program's message processing. Each step waits for what the
// operator would see (a window with its title, a text) and then types keys
// into the focused widget or clicks a button.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "qt_fixture.h"
#include "race/program_main.h"

namespace kvel::qt_test {
namespace {

// ---- the settings file ----

// Rows 1 to 23 are "Car2, 102 " to "Car24, 124 "; the first row, the race
// time line and what follows the last line vary per test. Ends with CR LF
// and the single 0x1A the program writes.
std::string settings_bytes(const std::string& first_row = "Car1, 101 ", const std::string& times = " 600 , 5 ",
                           const std::string& after_last_line = "") {
    // The first row gets its own line end here, and the loop adds rows 2 to 24, so every file
    // built here holds 24 entrant rows before the time line.
    std::string s = first_row + "\r\n";
    // For k = 2 this appends "Car2, 102 \r\n", and for k = 24 it appends "Car24, 124 \r\n"; each
    // row keeps the trailing space before CR LF that a rewritten file also has.
    for (int k = 2; k <= 24; ++k) s += "Car" + std::to_string(k) + ", " + std::to_string(100 + k) + " \r\n";
    s += times + "\r\n";
    // These two lines are the same in every call, so comparing whole files checks only the entrant
    // rows, the time line and whether a rewrite happened.
    s += " 1 , 1 , 1 , 0 , 0 , 1 , 0 \r\n";
    s += " 0 ,\r\n";
    // Text passed as after_last_line sits between the last item and the end byte. With kUnreadLine
    // there, a later comparison against settings_bytes() without it succeeds only if the program
    // rewrote the file.
    return s + after_last_line + "\x1a";
}

// A line past the last item is never read and is gone after any rewrite:
// it tells whether the program wrote the file.
const std::string kUnreadLine = "not read, gone after a rewrite\r\n";

std::string read_bytes(const std::filesystem::path& file) {
    // Binary mode keeps CR LF and the final byte unchanged, so the comparison with settings_bytes
    // is byte for byte.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- finding what is on the screen ----

QWidget* shown_window(const char* form_name, const QString& title) {
    // Both the object name and the title must match, and hidden windows are skipped, so a dialog
    // that was only hidden counts as closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(form_name) && w->windowTitle() == title) return w;
    return nullptr;
}

// Matches by object name alone, whatever the title, so it tells whether any window of that form is
// still up.
bool is_shown(const char* form_name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(form_name)) return true;
    return false;
}

template <typename T = QWidget>
T* child(QWidget* form, const char* name) {
    // A null form gives a null control rather than a crash, but the failure is still recorded, so
    // a later step can go on and report more.
    T* w = form ? form->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(w, nullptr) << "no control " << name;
    return w;
}

QAbstractButton* button_captioned(QWidget* form, const QString& caption) {
    // The caption must match exactly, including full-width characters and spelling as the form
    // shows them.
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
        if (b->text() == caption) return b;
    // The failure is recorded here and null is returned; press skips a null button, so the step
    // goes on without crashing.
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
}

QString label_text(QWidget* form, const char* name) {
    // A missing label reads as an empty string, so the caller's comparison fails with its own
    // message.
    auto* label = child<QLabel>(form, name);
    return label ? label->text() : QString();
}

QString edit_text(QWidget* form, const char* name) {
    auto* edit = child<QLineEdit>(form, name);
    return edit ? edit->text() : QString();
}

QMessageBox* exit_question() {
    // Only a message box that is the active modal widget and carries exactly this text counts, so
    // hints, error boxes and other questions are never taken for the exit question.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->text() == QLatin1String("Korvik Vimo Exit ?") ? box : nullptr;
}

// ---- operator input ----

void press(QAbstractButton* button) {
    // A null button was already reported by button_captioned, so nothing more is done here.
    if (button) click(button);
}

// Plain ASCII letters and digits, as the keyboard sends them.
void type_text(const QString& text) {
    for (QChar c : text) {
        int key = Qt::Key_unknown;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        // A digit maps onto the Qt digit keys: '7' gives Key_0 + 7, that is Key_7.
        if (c.isDigit()) key = Qt::Key_0 + (c.unicode() - '0');
        if (c.isLetter()) {
            // Letters map onto Key_A to Key_Z by their upper case: 'z' gives Key_A + 25, Key_Z,
            // and 'Z' gives the same key with Shift added below.
            key = Qt::Key_A + (c.toUpper().unicode() - 'A');
            if (c.isUpper()) modifiers = Qt::ShiftModifier;
        }
        // Any other character keeps Key_unknown but is still sent as the key's text.
        type_key(key, modifiers, QString(c));
    }
}

// Clicks into an edit, selects all of it and types over it.
void retype(QWidget* form, const char* edit_name, const QString& text) {
    auto* edit = child<QLineEdit>(form, edit_name);
    if (!edit) return;
    // Clicking first moves the focus the way the operator would, and the check below confirms that
    // the keys will reach this edit.
    click(edit);
    EXPECT_EQ(QApplication::focusWidget(), edit) << edit_name;
    // Ctrl+A selects the whole text so the typed characters replace it; with an empty text the
    // selection stays, and the next input replaces it.
    type_key(Qt::Key_A, Qt::ControlModifier);
    type_text(text);
}

// Text from an input method (Japanese), committed into the focused widget.
void commit_text(const QString& text) {
    QWidget* target = QApplication::focusWidget();
    // The assertion ends only this function, leaving the script step to continue.
    ASSERT_NE(target, nullptr);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    // The commit goes straight to the focused widget as a single event, the way a composed string
    // arrives, rather than as key presses.
    QApplication::sendEvent(target, &commit);
}

// The look of two main-window controls: a dialog disables the window
// without greying them out.
struct MainLook {
    QImage exit_button, race_time_label;
    // QImage equality compares the pixels, so any change in how the two controls are drawn makes
    // the looks differ.
    bool operator==(const MainLook&) const = default;
};

MainLook look_of(QWidget* main) {
    QAbstractButton* exit = button_captioned(main, QStringLiteral("Exit(E)"));
    auto* label = child<QLabel>(main, "TEXT25");
    if (!exit || !label) return {};
    // grab renders each control as it is drawn now, so a look taken before a dialog opens can be
    // compared with one taken while it is up.
    return {exit->grab().toImage(), label->grab().toImage()};
}

// What is on the screen, for the report of a step that never came.
std::string screen_state() {
    auto name = [](const QWidget* w) {
        return w ? (w->objectName() + QStringLiteral(" \"") + w->windowTitle() + QStringLiteral("\""))
                       .toStdString()
                 : std::string("none");
    };
    std::ostringstream out;
    // The active, focused and modal widgets, followed by every visible top-level window with its
    // enabled state, show which window a step stalled on.
    out << "active window: " << name(QApplication::activeWindow())
        << ", focus: " << name(QApplication::focusWidget())
        << ", modal: " << name(QApplication::activeModalWidget()) << "; shown:";
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) out << " " << name(w) << (w->isEnabled() ? "" : " (disabled)");
    return out.str();
}

// ---- the script ----

// Steps run one after the other from a timer, that is from whatever message
// processing the program does at the time (its polling passes, a message
// box). A step that waits too long fails the test and ends the program.
class Script {
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    Script() {
        // The timer fires only when the program processes messages in this thread, so the 5 ms is
        // a lower bound on how often a step is checked.
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }

    Script& step(std::string what, Condition ready, Action act) {
        // Steps run in the order they were added, each once, and only after its condition holds.
        steps_.push_back({std::move(what), std::move(ready), std::move(act)});
        return *this;
    }

    void start() {
        // The patience of the first step counts from the moment the script starts.
        waiting_.start();
        timer_.start();
    }

    bool finished() const { return next_ == steps_.size(); }

private:
    struct Step {
        std::string what;
        Condition ready;
        Action act;
    };

    // Generous: the whole suite may share two cores with other tests.
    static constexpr qint64 kPatienceMs = 30000;

    void tick() {
        // An action that opens or clicks a modal box runs a nested message loop in which this
        // timer keeps firing. Without this guard, the next step would run inside the current one.
        if (acting_) return;
        if (gave_up_) {
            // After giving up, each tick closes one more thing, first any modal box and then the
            // main window, until the program ends.
            end_program();
            return;
        }
        if (finished()) {
            timer_.stop();
            return;
        }
        Step& s = steps_[next_];
        // When the condition holds, the action runs and the patience clock restarts, so each step
        // gets the full 30 s on its own.
        if (s.ready()) {
            acting_ = true;
            s.act();
            acting_ = false;
            ++next_;
            waiting_.restart();
        } else if (waiting_.elapsed() > kPatienceMs) {
            // The report names the step and the screen state at the moment of giving up.
            ADD_FAILURE() << "gave up waiting for: " << s.what << "\n" << screen_state();
            gave_up_ = true;
            end_program();
        }
    }

    // Closes whatever box is open and then the main window, which ends the
    // program at its next message processing.
    static void end_program() {
        // Only the modal box is closed on this tick. The main window is closed on a later tick
        // once no modal widget is left.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            return;
        }
        // Only a visible window named MAINFORM is closed; closing it ends the program.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("MAINFORM") && w->isVisible()) w->close();
    }

    std::vector<Step> steps_;
    // This is the index of the step being waited for; it equals the number of steps once all have
    // run.
    std::size_t next_ = 0;
    QTimer timer_;
    QElapsedTimer waiting_;
    // This is set only while an action runs, to block nested ticks.
    bool acting_ = false;
    // Once set, this stays set; every later tick goes on ending the program.
    bool gave_up_ = false;
};

class DialogsInWindow : public QtPlatformTest {
protected:
    // dir_ comes from the fixture, and the program reads and writes this file there.
    std::filesystem::path settings_path() const { return dir_ / "kvel119.dat"; }
    // The file is truncated and written whole, so each test starts from exactly these bytes.
    void write_settings(const std::string& bytes) const { std::ofstream(settings_path(), std::ios::binary) << bytes; }
    std::string settings() const { return read_bytes(settings_path()); }

    QWidget* main() const { return platform_->window(FormId::MainForm); }

    // The main window is shown, enabled and active: typed keys reach it.
    bool main_takes_keys() const {
        QWidget* m = main();
        // All three conditions must hold before typed command keys go to the main window, not to a
        // dialog or a closing box.
        return m && m->isVisible() && m->isEnabled() && QApplication::activeWindow() == m;
    }

    // A dialog is up over the main window: visible, active, and the main
    // window disabled under it.
    bool dialog_up(const char* form_name, const QString& title) const {
        QWidget* d = shown_window(form_name, title);
        // A disabled main window under the dialog shows that the dialog is modal to it, not just
        // shown.
        return d && QApplication::activeWindow() == d && main() && !main()->isEnabled();
    }

    int run(EditionId id, Script& script) {
        // The script must start before run_program, because run_program returns only when the
        // program ends and the steps run from inside its message processing.
        script.start();
        const int code = run_program(*platform_, edition(id));
        // If the program ends early, the steps left over have never run; this check reports that.
        EXPECT_TRUE(script.finished()) << "the program ended before the script did";
        return code;
    }
};

// Command letters are lower case and sent without Shift: 'e' gives Key_A + 4, that is Key_E.
void type_command(char c) { type_key(Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c))); }

TEST_F(DialogsInWindow, SetupStoresTheRaceTimeOnOkOnlyAndExitSavesIt) {
    // kUnreadLine shows whether the program rewrote the file before any step acts.
    write_settings(settings_bytes("Car1, 101 ", " 600 , 5 ", kUnreadLine));
    const QString setup = QStringLiteral("Setup");
    MainLook ready_look;
    Script script;
    script
        .step("the ready screen", [&] { return main_takes_keys() && label_text(main(), "TEXT25") == " 10 "; },
              [&] {
                  ready_look = look_of(main());
                  // The look is recorded first, so the next step can compare the main window's
                  // appearance while Setup is up.
                  type_command('t');
              })
        .step("Setup opened", [&] { return dialog_up("FORM4", setup); },
              [&] {
                  QWidget* form = shown_window("FORM4", setup);
                  EXPECT_TRUE(look_of(main()) == ready_look) << "the disabled main window is not greyed out";
                  // The dialog's window has the main window as its transient parent, so the window
                  // system keeps it over the main window.
                  EXPECT_EQ(form->windowHandle()->transientParent(), main()->windowHandle());
                  EXPECT_EQ(QApplication::focusWidget(), child(form, "BUTTON39")) << "OK has the focus";
                  EXPECT_EQ(edit_text(form, "EDIT1"), " 10");
                  EXPECT_EQ(edit_text(form, "EDIT2"), " 5");
                  EXPECT_EQ(edit_text(form, "EDIT3"), "--");
                  // A value is typed before Cancel so the next opening can show that the edit is
                  // refilled and not kept.
                  retype(form, "EDIT1", "15");
                  EXPECT_EQ(edit_text(form, "EDIT1"), "15");
                  press(button_captioned(form, "Cancell"));
              })
        .step("Setup cancelled", [&] { return !is_shown("FORM4") && main_takes_keys(); },
              [&] {
                  EXPECT_EQ(label_text(main(), "TEXT25"), " 10 ");
                  // The file was rewritten on Cancel, since kUnreadLine is gone, but the time line
                  // still reads " 600 , 5 ".
                  EXPECT_EQ(settings(), settings_bytes()) << "rewritten with the options unchanged";
                  type_command('t');
              })
        .step("Setup opened again", [&] { return dialog_up("FORM4", setup); },
              [&] {
                  QWidget* form = shown_window("FORM4", setup);
                  EXPECT_EQ(edit_text(form, "EDIT1"), " 10") << "the cancelled edit is filled anew";
                  retype(form, "EDIT1", "15");
                  // This form's OK caption is written in full-width characters, so the plain "OK"
                  // would not find it.
                  press(button_captioned(form, QString::fromUtf8("ＯＫ")));
              })
        .step("Setup left with OK", [&] { return !is_shown("FORM4") && main_takes_keys(); },
              [&] {
                  EXPECT_EQ(label_text(main(), "TEXT25"), " 15 ");
                  // 15 typed into EDIT1 is stored as 900, that is 15 × 60, while the 5 after it
                  // stays the same.
                  EXPECT_EQ(settings(), settings_bytes("Car1, 101 ", " 900 , 5 "));
                  type_command('e');
              })
        .step("the exit question", [] { return exit_question() != nullptr; },
              [&] {
                  // The file is removed before answering, so any write on Cancel would bring it
                  // back and fail the next step.
                  std::filesystem::remove(settings_path());
                  box_button(exit_question(), "Cancel")->click();
              })
        .step("the ready screen after Cancel", [&] { return !exit_question() && main_takes_keys(); },
              [&] {
                  // The file is still gone after Cancel, so answering Cancel wrote nothing.
                  EXPECT_FALSE(std::filesystem::exists(settings_path())) << "a declined exit writes nothing";
                  type_command('e');
              })
        .step("the exit question again", [] { return exit_question() != nullptr; },
              [] { box_button(exit_question(), "OK")->click(); });

    // Exit code 0 is expected after OK on the exit question.
    EXPECT_EQ(run(EditionId::E131_24c, script), 0);
    // The file comes back with the stored time and without kUnreadLine.
    EXPECT_EQ(settings(), settings_bytes("Car1, 101 ", " 900 , 5 ")) << "the exit writes the file anew";
}

TEST_F(DialogsInWindow, NameIdStoresATypedJapaneseNameInCodePage932OnOkOnly) {
    write_settings(settings_bytes("Car1, 101 ", " 600 , 5 ", kUnreadLine));
    const QString names = QStringLiteral("Machine Name");
    // ソ is 0x83 0x5C in code page 932: its second byte is a backslash.
    const QString japanese = QString::fromUtf8("山田ソｶｰ");
    const std::string japanese_cp932 = "\x8e\x52\x93\x63\x83\x5c\xb6\xb0";
    MainLook ready_look;
    Script script;
    script
        .step("the ready screen", [&] { return main_takes_keys() && label_text(main(), "TEXT1") == "Car1"; },
              [&] {
                  ready_look = look_of(main());
                  type_command('n');
              })
        .step("Name/ID opened", [&] { return dialog_up("FORM3", names); },
              [&] {
                  QWidget* form = shown_window("FORM3", names);
                  EXPECT_TRUE(look_of(main()) == ready_look) << "the disabled main window is not greyed out";
                  EXPECT_EQ(QApplication::focusWidget(), child(form, "BUTTON36")) << "OK has the focus";
                  EXPECT_EQ(edit_text(form, "EDIT1"), "Car1");
                  // The number edit keeps the leading space from the file row "Car1, 101 ".
                  EXPECT_EQ(edit_text(form, "EDIT26"), " 101");
                  // The 24th row is filled from the file as well, so the form shows every row.
                  EXPECT_EQ(edit_text(form, "EDIT24"), "Car24");
                  // Both the name and the number are changed before Cancel, to show that neither
                  // is kept.
                  retype(form, "EDIT1", "Zed");
                  retype(form, "EDIT26", "7");
                  press(button_captioned(form, "Cancell"));
              })
        .step("Name/ID cancelled", [&] { return !is_shown("FORM3") && main_takes_keys(); },
              [&] {
                  EXPECT_EQ(label_text(main(), "TEXT1"), "Car1");
                  EXPECT_EQ(settings(), settings_bytes()) << "rewritten with the entrants unchanged";
                  type_command('n');
              })
        .step("Name/ID opened again", [&] { return dialog_up("FORM3", names); },
              [&] {
                  QWidget* form = shown_window("FORM3", names);
                  EXPECT_EQ(edit_text(form, "EDIT1"), "Car1") << "the cancelled edit is filled anew";
                  EXPECT_EQ(edit_text(form, "EDIT26"), " 101");
                  // Retyping with no text leaves the whole name selected, so the committed text
                  // below replaces it.
                  retype(form, "EDIT1", "");
                  commit_text(japanese);
                  EXPECT_EQ(edit_text(form, "EDIT1"), japanese);
                  retype(form, "EDIT26", "7");
                  press(button_captioned(form, "OK"));
              })
        .step("Name/ID left with OK", [&] { return !is_shown("FORM3") && main_takes_keys(); },
              [&] {
                  EXPECT_EQ(label_text(main(), "TEXT1"), japanese);
                  EXPECT_EQ(label_text(main(), "TEXT2"), "Car2");
                  // Row one is written as the code page 932 bytes plus ", 7 ". The other rows stay
                  // as they were, and kUnreadLine is gone.
                  EXPECT_EQ(settings(), settings_bytes(japanese_cp932 + ", 7 "));
                  // The close box ends the program without writing the file.
                  std::filesystem::remove(settings_path());
                  // Closing the main window directly, with no exit question, must end the program;
                  // the check after run shows that no file was written.
                  main()->close();
              });

    EXPECT_EQ(run(EditionId::E131_24c, script), 0);
    EXPECT_FALSE(std::filesystem::exists(settings_path()));
}

// The message boxes that are up.
std::vector<QMessageBox*> shown_messages() {
    std::vector<QMessageBox*> boxes;
    // Only boxes with the Information icon count, so question and error boxes are left out and
    // only hints are found.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->icon() == QMessageBox::Information)
            boxes.push_back(box);
    return boxes;
}

QMessageBox* shown_message() {
    const std::vector<QMessageBox*> boxes = shown_messages();
    // If several boxes are up, the first in top-level order is returned.
    return boxes.empty() ? nullptr : boxes.front();
}

// A click as the window system delivers it: a window under a modal box
// does not get it.
void click_on_screen(QWidget* widget) {
    if (!widget) return;
    QWidget* window = widget->window();
    // The click goes to the QWindow at the widget's centre, mapped into its window. Qt then routes
    // it by position and drops it when a modal box blocks that window.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}

// A name pasted with its line end comes in as the name. A line break from a
// hand-edited settings file is filled in whole and refused at OK. OK
// clicked three times: the hint is modal to Name/ID, so the clicks that
// come while it is up are not taken, and only one hint is ever shown.
TEST_F(DialogsInWindow, NameIdRefusesALineBreakFromTheFileInOneHintAtATime) {
    // Row one is a quoted name holding CR LF, which reaches the form as one name.
    const std::string file = settings_bytes("\"Taro\r\nYamada\", 101 ", " 600 , 5 ", kUnreadLine);
    write_settings(file);
    const QString names = QStringLiteral("Machine Name");
    Script script;
    script
        .step("the ready screen", [&] { return main_takes_keys() && label_text(main(), "TEXT2") == "Car2"; },
              [] { type_command('n'); })
        .step("Name/ID opened", [&] { return dialog_up("FORM3", names); },
              [&] {
                  QWidget* form = shown_window("FORM3", names);
                  EXPECT_EQ(edit_text(form, "EDIT1"), QStringLiteral("Taro\r\nYamada")) << "filled in whole";
                  // EDIT2 is left with its whole text selected, so the paste replaces it.
                  retype(form, "EDIT2", "");
                  // The pasted text holds two line breaks; the edit is expected to keep only
                  // "Ann".
                  QApplication::clipboard()->setText(QStringLiteral("Ann\r\nLee\r\n"));
                  type_key(Qt::Key_V, Qt::ControlModifier);
                  EXPECT_EQ(edit_text(form, "EDIT2"), QStringLiteral("Ann")) << "pasted up to its line break";
                  click_on_screen(button_captioned(form, "OK"));
              })
        .step("the hint", [] { return shown_message() != nullptr; },
              [&] {
                  QMessageBox* hint = shown_message();
                  QWidget* form = shown_window("FORM3", names);
                  ASSERT_NE(form, nullptr) << "Name/ID stays open";
                  // The hint shows the line break as <0D><0A> and quotes the stored name.
                  EXPECT_TRUE(hint->text().startsWith(QStringLiteral(
                      "Name in row \"\uFF10\" (\"Taro<0D><0A>Yamada\") holds a line break")))
                      << hint->text().toStdString();
                  EXPECT_EQ(hint->parentWidget(), form) << "owned by Name/ID";
                  EXPECT_EQ(QApplication::activeModalWidget(), hint);
                  // Two more clicks arrive while the hint is modal; the step after this one shows
                  // they open no second hint.
                  click_on_screen(button_captioned(form, "OK"));
                  click_on_screen(button_captioned(form, "OK"));
              })
        .step("the clicks handled", [&] { return platform_->event_queue_size() == 0; },
              [&] {
                  EXPECT_EQ(shown_messages().size(), 1u) << "one hint at a time";
                  EXPECT_EQ(label_text(main(), "TEXT2"), "Car2") << "nothing stored";
                  EXPECT_EQ(settings(), file) << "nothing written";
                  // The hint is answered only if one is up; a missing hint was already reported
                  // above.
                  if (QMessageBox* hint = shown_message()) box_button(hint, "OK")->click();
              })
        .step("Name/ID taking keys again", [&] { return shown_messages().empty() && dialog_up("FORM3", names); },
              [&] {
                  QWidget* form = shown_window("FORM3", names);
                  // After the hint, focus goes to the edit of the row that was refused.
                  EXPECT_EQ(QApplication::focusWidget(), child(form, "EDIT1")) << "the refused row";
                  // Typing over the selected text removes the line break, so OK is accepted this
                  // time.
                  retype(form, "EDIT1", "Taro Yamada");
                  press(button_captioned(form, "OK"));
              })
        .step("Name/ID left with OK", [&] { return !is_shown("FORM3") && main_takes_keys(); },
              [&] {
                  EXPECT_TRUE(shown_messages().empty()) << "no hint waited behind the first";
                  EXPECT_EQ(label_text(main(), "TEXT1"), "Taro Yamada");
                  EXPECT_EQ(label_text(main(), "TEXT2"), "Ann");
                  const std::string saved = settings();
                  // find returning 0 means the file starts with both changed rows. Row one keeps
                  // its number 101, and row two takes the pasted name with 102.
                  EXPECT_EQ(saved.find("Taro Yamada, 101 \r\nAnn, 102 \r\n"), 0u) << saved;
                  main()->close();
              });

    EXPECT_EQ(run(EditionId::E131_24c, script), 0);
}

TEST_F(DialogsInWindow, HelpAndAboutOpenInTurnFromTypedKeysAndGiveTheMainWindowBack) {
    write_settings(settings_bytes("Car1, 101 ", " 600 , 5 ", kUnreadLine));
    const QString help = QStringLiteral("Help"), about = QStringLiteral("Korvik Vimo");
    auto check_help_lines = [](QWidget* form) {
        auto* list = child<QListWidget>(form, "LIST1");
        if (!list) return;
        // ASSERT_EQ leaves only this lambda, so the step that called it goes on.
        ASSERT_EQ(list->count(), 16);
        EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("計測は、ボタン操作、キー入力、シリアル通信に対応。"));
        EXPECT_EQ(list->item(2)->text(), QString());
        EXPECT_EQ(list->item(6)->text(), QString::fromUtf8("[CountDownStart] カウントダウン後に計測の開始"));
        EXPECT_EQ(list->item(10)->text(),
                  QString::fromUtf8("[Save] 　　　　　計測結果の保存(既存ﾌｧｲﾙ指定は追記)"));
        EXPECT_EQ(list->item(14)->text(), QString());
        EXPECT_EQ(list->item(15)->text(), QString::fromUtf8("ID Checkは、Setup画面表示中の検出で確認できます。"));
    };
    MainLook ready_look;
    // The QPointer turns null when the window is destroyed, which lets a later step tell hidden
    // from destroyed.
    QPointer<QWidget> first_help;
    Script script;
    script
        .step("the ready screen", [&] { return main_takes_keys(); },
              [&] {
                  ready_look = look_of(main());
                  // The second key waits in the main window's buffer while
                  // Help is open.
                  type_command('h');
                  // Sent before Help opens, this 'i' waits and later opens About once Help is
                  // closed.
                  type_command('i');
              })
        .step("Help opened", [&] { return dialog_up("FORM5", help); },
              [&] {
                  QWidget* form = shown_window("FORM5", help);
                  first_help = form;
                  EXPECT_TRUE(look_of(main()) == ready_look) << "the disabled main window is not greyed out";
                  check_help_lines(form);
                  // The buffer size is recorded before the 't', so the check below sees whether
                  // the 't' was buffered.
                  const std::size_t waiting = platform_->key_buffer_size();
                  type_command('t');
                  EXPECT_EQ(platform_->key_buffer_size(), waiting) << "a key typed into Help is not buffered";
                  // The Close button hides Help; the same window object is shown again when Help
                  // is reopened.
                  press(button_captioned(form, "Close"));
              })
        .step("About opened from the waiting key", [&] { return dialog_up("FORM2", about); },
              [&] {
                  QWidget* form = shown_window("FORM2", about);
                  EXPECT_TRUE(look_of(main()) == ready_look) << "the disabled main window is not greyed out";
                  EXPECT_FALSE(is_shown("FORM5"));
                  EXPECT_EQ(label_text(form, "TEXT2"), "Version1.31b");
                  press(button_captioned(form, "Close"));
              })
        .step("About closed", [&] { return !is_shown("FORM2") && main_takes_keys(); },
              [&] {
                  // The buffer is empty again, so the waiting 'i' was used up and opened About
                  // once.
                  EXPECT_EQ(platform_->key_buffer_size(), 0u);
                  type_command('h');
              })
        .step("Help opened again", [&] { return dialog_up("FORM5", help); },
              [&] {
                  QWidget* form = shown_window("FORM5", help);
                  EXPECT_EQ(form, first_help.data()) << "the hidden window is used again";
                  // Unlike the Close button, this close destroys the window, so the next 'h'
                  // builds Help anew.
                  form->close();  // the window system's close command
              })
        .step("Help closed by the window system", [&] { return !is_shown("FORM5") && main_takes_keys(); },
              [&] {
                  EXPECT_TRUE(first_help.isNull()) << "the closed window is destroyed";
                  type_command('h');
              })
        .step("Help built anew", [&] { return dialog_up("FORM5", help); },
              [&] {
                  QWidget* form = shown_window("FORM5", help);
                  // A newly built Help must list the same 16 lines as the first one.
                  check_help_lines(form);
                  press(button_captioned(form, "Close"));
              })
        .step("Help closed", [&] { return !is_shown("FORM5") && main_takes_keys(); },
              [&] { type_command('e'); })
        .step("the exit question", [] { return exit_question() != nullptr; },
              [] { box_button(exit_question(), "OK")->click(); });

    EXPECT_EQ(run(EditionId::E131_24c, script), 0);
    // The file matches settings_bytes() with no kUnreadLine, so the exit rewrote it.
    EXPECT_EQ(settings(), settings_bytes());
}

// Version 1.21b: Help is a window of its own with a close box, and the main
// window stays usable while it is open.
TEST_F(DialogsInWindow, Version121ExitClickedWhileHelpIsOpenAsksOnceHelpIsClosed) {
    write_settings(settings_bytes("Car1, 101 ", " 600 , 5 ", kUnreadLine));
    const QString help = QStringLiteral("Help");
    QPointer<QWidget> help_window;
    Script script;
    script
        .step("the ready screen", [&] { return main_takes_keys() && label_text(main(), "TEXT36") == " 10"; },
              [&] { type_command('h'); })
        .step("Help opened", [&] { return shown_window("FORM5", help) != nullptr; },
              [&] {
                  QWidget* form = shown_window("FORM5", help);
                  help_window = form;
                  EXPECT_TRUE(main()->isEnabled()) << "the main window stays usable";
                  EXPECT_TRUE(form->windowFlags() & Qt::WindowCloseButtonHint);
                  EXPECT_TRUE(form->findChildren<QAbstractButton*>().isEmpty()) << "no Close button";
                  // Help does not disable the main window, so the Exit button can be pressed while
                  // it is open.
                  press(button_captioned(main(), "Exit(E)"));
              })
        .step("the Exit button's procedure ran", [&] { return platform_->event_queue_size() == 0; },
              [&] {
                  EXPECT_EQ(exit_question(), nullptr) << "no question while Help is open";
                  ASSERT_FALSE(help_window.isNull());
                  EXPECT_TRUE(help_window->isVisible());
                  // The exit question follows only after this close, as the next step waits for.
                  help_window->close();  // its close box
              })
        .step("the exit question", [] { return exit_question() != nullptr; },
              [&] {
                  EXPECT_FALSE(is_shown("FORM5"));
                  box_button(exit_question(), "OK")->click();
              });

    EXPECT_EQ(run(EditionId::E121_12, script), 0);
    // In this edition too, answering OK writes the file anew without kUnreadLine.
    EXPECT_EQ(settings(), settings_bytes()) << "the exit writes the file anew";
}

}  // namespace
}  // namespace kvel::qt_test
