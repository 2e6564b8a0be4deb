// Keys into the main window's key buffer, clicks into the event queue, and
// the focus rules that decide which of them reach the program.
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>

#include "qt_fixture.h"

namespace kvel::qt_test {
namespace {

// Collects keys in the order take_key gives them, stopping at the first empty string, which marks
// an empty buffer; draining after every case keeps one case's keys out of the next.
std::vector<std::string> drain_keys(QtPlatform& p) {
    std::vector<std::string> keys;
    for (std::string k = p.take_key(); !k.empty(); k = p.take_key()) keys.push_back(k);
    return keys;
}

// One typed key: `text` is what the Qt key event carries, and `buffered` is every entry the key
// buffer should then hold, empty where the key must be dropped.
struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    std::vector<std::string> buffered;
};

// Arrows, Home, End, Page Up/Down and Insert carry no text, so their single control character must
// come from the key code; F keys, Shift alone and Alt+a buffer nothing, while Ctrl+Tab buffers a
// tab.
TEST_F(QtPlatformTest, KeysGiveTheirCharactersOrOneControlCharacter) {
    const Qt::KeyboardModifiers none = Qt::NoModifier, pad = Qt::KeypadModifier;
    const std::vector<KeyCase> cases = {
        {"letter", Qt::Key_A, none, "a", {"a"}},
        {"shifted letter", Qt::Key_S, Qt::ShiftModifier, "S", {"S"}},
        {"digit", Qt::Key_0, none, "0", {"0"}},
        {"keypad +", Qt::Key_Plus, pad, "+", {"+"}},
        {"keypad -", Qt::Key_Minus, pad, "-", {"-"}},
        {"keypad *", Qt::Key_Asterisk, pad, "*", {"*"}},
        {"keypad /", Qt::Key_Slash, pad, "/", {"/"}},
        {"keypad .", Qt::Key_Period, pad, ".", {"."}},
        {"keypad 7", Qt::Key_7, pad, "7", {"7"}},
        {"Enter", Qt::Key_Return, none, "\r", {"\r"}},
        {"Esc", Qt::Key_Escape, none, "\x1b", {"\x1b"}},
        {"Right", Qt::Key_Right, none, "", {"\x1c"}},
        {"Left", Qt::Key_Left, none, "", {"\x1d"}},
        {"Up", Qt::Key_Up, none, "", {"\x1e"}},
        {"Down", Qt::Key_Down, none, "", {"\x1f"}},
        {"keypad Left (Num Lock off)", Qt::Key_Left, pad, "", {"\x1d"}},
        {"Home", Qt::Key_Home, none, "", {"\x0b"}},
        {"End", Qt::Key_End, none, "", {"\x0c"}},
        {"Page Up", Qt::Key_PageUp, none, "", {"\x0e"}},
        {"Page Down", Qt::Key_PageDown, none, "", {"\x0f"}},
        {"Insert", Qt::Key_Insert, none, "", {"\x12"}},
        {"Delete", Qt::Key_Delete, none, "\x7f", {"\x7f"}},
        {"F1", Qt::Key_F1, none, "", {}},
        {"F12", Qt::Key_F12, none, "", {}},
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, "", {}},
        {"Alt+a", Qt::Key_A, Qt::AltModifier, "a", {}},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, "", {"\t"}},
        {"Japanese character", Qt::Key_unknown, none, QString::fromUtf8("あ"), {"\x82\xa0"}},
        {"wave dash", Qt::Key_unknown, none, QString::fromUtf8("〜"), {"\x81\x60"}},
    };
    // Keys are buffered only while the main window itself has the focus, so it is shown before
    // anything is typed.
    show_main();
    for (const KeyCase& c : cases) {
        // Each case is typed and then drained at once, so `buffered` must match the whole buffer,
        // not just its first entry.
        type_key(c.key, c.modifiers, c.text);
        EXPECT_EQ(drain_keys(*platform_), c.buffered) << c.what;
    }
}

// An input method commits two characters in one event; each becomes its own buffer entry, the
// kanji as two code page 932 bytes and the half-width katakana as one.
TEST_F(QtPlatformTest, ATypedJapaneseCharacterIsOneEntryOfItsCodePage932Bytes) {
    FormWindow& main = show_main();
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("計ﾌ"));
    QApplication::sendEvent(&main, &commit);
    EXPECT_EQ(drain_keys(*platform_), (std::vector<std::string>{"\x8c\x76", "\xcc"}));
}

TEST_F(QtPlatformTest, KeyBufferHolds255AndBeepsForEachKeyDropped) {
    show_main();
    // 257 keys against a capacity of 255: the last two are dropped, and each drop asks for one
    // beep, giving two beep requests.
    for (int i = 0; i < 257; ++i) type_key(Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(platform_->key_buffer_size(), 255u);
    EXPECT_EQ(sound_->counters().beep_requests, 2u);
    EXPECT_EQ(drain_keys(*platform_).size(), 255u);
}

// 2 + 68 = 70 clicks against a queue of 64, so six are dropped. The first two clicks queued are
// BUTTON1 then BUTTON3, and they must also be the first two to run.
TEST_F(QtPlatformTest, ClicksQueueFirstInFirstOutUpToSixtyFourAndRunOnePerCall) {
    show_main();
    procedures_.with_procedure = {"BUTTON1", "BUTTON3"};
    auto* first = static_cast<QPushButton*>(widget(FormId::MainForm, "BUTTON1"));
    // Looked up as "button3", it is still the control whose procedure runs as MAINFORM.BUTTON3
    // below.
    auto* second = static_cast<QPushButton*>(widget(FormId::MainForm, "button3"));
    click(first);
    click(second);
    for (int i = 0; i < 68; ++i) click(first);
    EXPECT_EQ(platform_->event_queue_size(), 64u);
    // Procedures run only from do_events, never from the click itself.
    EXPECT_TRUE(procedures_.ran.empty()) << "clicks only queue; procedures run in do_events";

    ASSERT_TRUE(platform_->event_pending());
    // Each do_events call runs exactly one queued click, so two calls give exactly two procedures,
    // named with their form.
    platform_->do_events();
    platform_->do_events();
    EXPECT_EQ(procedures_.ran, (std::vector<std::string>{"MAINFORM.BUTTON1", "MAINFORM.BUTTON3"}));
    // Counts the two runs above; draining the rest must total 64, the queue's limit, so none of
    // the dropped clicks runs.
    int runs = 2;
    while (platform_->event_pending()) {
        platform_->do_events();
        ++runs;
    }
    EXPECT_EQ(runs, 64);
}

TEST_F(QtPlatformTest, ButtonsWithoutProcedureOrDisabledQueueNothing) {
    show_main();
    procedures_.with_procedure = {"BUTTON1"};
    click(widget(FormId::MainForm, "BUTTON2"));  // no procedure
    // The button is disabled after being given a procedure, so the disabled state alone must keep
    // its click out of the queue.
    platform_->set_enabled({FormId::MainForm, "BUTTON1"}, false);
    click(widget(FormId::MainForm, "BUTTON1"));
    EXPECT_FALSE(platform_->event_pending());
}

TEST_F(QtPlatformTest, DoEventsTakesAPendingClickWhenTheQueueIsEmpty) {
    show_main();
    procedures_.with_procedure = {"BUTTON1"};
    auto* button = static_cast<QPushButton*>(widget(FormId::MainForm, "BUTTON1"));
    // A queued invocation posts the click to the Qt event loop, so the platform's queue is still
    // empty when do_events is called; do_events must process the pending Qt event and then run the
    // resulting click in the same call.
    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    platform_->do_events();
    EXPECT_EQ(procedures_.ran, (std::vector<std::string>{"MAINFORM.BUTTON1"}));
}

TEST_F(QtPlatformTest, KeysReachTheBufferOnlyWhileTheWindowItselfHasTheFocus) {
    FormWindow& main = show_main();
    procedures_.with_procedure = {"BUTTON1"};
    QWidget* button = widget(FormId::MainForm, "BUTTON1");

    click(button);  // the click focuses the button
    ASSERT_EQ(QApplication::focusWidget(), button);
    type_key(Qt::Key_S, Qt::NoModifier, "s");
    EXPECT_EQ(platform_->key_buffer_size(), 0u) << "a key typed on a button is not buffered";

    click(widget(FormId::MainForm, "EDIT1"));  // into a read-only box
    EXPECT_EQ(QApplication::focusWidget(), widget(FormId::MainForm, "EDIT1"));
    type_key(Qt::Key_S, Qt::NoModifier, "s");
    EXPECT_EQ(platform_->key_buffer_size(), 0u) << "a key typed into a box is not buffered";

    // Clicking a label hands the focus back to the window, as bare background does.
    click(widget(FormId::MainForm, "TEXT1"));  // a label is background
    EXPECT_EQ(QApplication::focusWidget(), &main);
    click(widget(FormId::MainForm, "EDIT1"));
    click_at(&main, QPoint(20, 300));  // bare background, over the text grid
    EXPECT_EQ(QApplication::focusWidget(), &main);
    type_key(Qt::Key_S, Qt::NoModifier, "s");
    EXPECT_EQ(drain_keys(*platform_), std::vector<std::string>{"s"});

    click(button);
    // After a click has moved the focus to a button, focus_form gives it back to the window, and
    // typed keys are buffered again.
    platform_->focus_form(FormId::MainForm);  // what a button procedure does
    type_key(Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_EQ(drain_keys(*platform_), std::vector<std::string>{"c"});
}

TEST_F(QtPlatformTest, TabCyclesThroughEnabledVisibleStopsAndTheWindowItself) {
    FormWindow& main = show_main();
    QWidget* b1 = widget(FormId::MainForm, "BUTTON1");
    QWidget* b2 = widget(FormId::MainForm, "BUTTON2");
    QWidget* b3 = widget(FormId::MainForm, "BUTTON3");
    ASSERT_EQ(QApplication::focusWidget(), &main);

    std::vector<QWidget*> seen;
    for (int i = 0; i < 4; ++i) {
        type_key(Qt::Key_Tab);
        seen.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(seen, (std::vector<QWidget*>{b1, b2, b3, &main}));

    type_key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), b3);

    // BUTTON2 stays disabled for the rest of this test, which also shapes the Tab from EDIT1
    // below.
    platform_->set_enabled({FormId::MainForm, "BUTTON2"}, false);
    type_key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), b1) << "a disabled button is skipped";

    // An auto-repeated Tab is ignored, so the focus stays on BUTTON1.
    type_key(Qt::Key_Tab, Qt::NoModifier, {}, /*auto_repeat=*/true);
    EXPECT_EQ(QApplication::focusWidget(), b1) << "held-down repeats do not move the focus";

    click(widget(FormId::MainForm, "EDIT1"));  // a box between BUTTON1 and BUTTON2
    type_key(Qt::Key_Tab);
    // EDIT1 sits after BUTTON1 in creation order, and BUTTON2 is still disabled, so the next stop
    // is BUTTON3.
    EXPECT_EQ(QApplication::focusWidget(), b3) << "Tab goes on from the box in creation order";
    EXPECT_EQ(platform_->key_buffer_size(), 0u) << "Tab never reaches the key buffer";
}

TEST_F(QtPlatformTest, EnterOrSpaceOnAFocusedButtonClicksItOnRelease) {
    show_main();
    procedures_.with_procedure = {"BUTTON1"};
    auto* button = static_cast<QPushButton*>(widget(FormId::MainForm, "BUTTON1"));
    button->setFocus();
    // The press only sets the button down; the release queues one click. do_events empties the
    // queue so the next key again expects exactly one.
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        EXPECT_TRUE(button->isDown());
        EXPECT_EQ(platform_->event_queue_size(), 0u) << "the press alone does not click";
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
        EXPECT_FALSE(button->isDown());
        EXPECT_EQ(platform_->event_queue_size(), 1u) << key;
        platform_->do_events();
    }
    // Arrows neither move the focus nor reach the buffer.
    type_key(Qt::Key_Right);
    // Right neither moves the focus off the button nor reaches the key buffer.
    EXPECT_EQ(QApplication::focusWidget(), button);
    EXPECT_EQ(platform_->key_buffer_size(), 0u);
}

}  // namespace
}  // namespace kvel::qt_test
