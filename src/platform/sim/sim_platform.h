// The simulated platform: a virtual clock, scripted input and a record of
// everything the program does. Whole races run in milliseconds of real time.
//
// Clock: `now_ms` starts at a time of day (12:00:00.000 unless set) and
// advances by `step_ms` at every message-processing point
// (process_messages, process_one_message) and by every pause. It runs on
// across midnight; the time-of-day text wraps and the date advances.
//
// Script: actions at virtual times fire at the first message-processing
// point at or after their time (process_messages fires every due action,
// process_one_message at most one). Pauses fire nothing. Serial bytes are
// hardware, not messages: they reach the port's receive queue as soon as
// the port is next looked at at or after their time.
//
// Sleeping (`sleeps` set): process_messages waits as the desktop platform
// does, so that a test sees when the program asks to be woken. A point
// that finds a scripted action due, or input waiting that its wake-up
// names, waits for nothing; otherwise the clock moves on to the first of:
// the wake-up's moment, the next scripted action, the next scripted serial
// bytes (when it names the port), and one step after a beep (the simulated
// sound device takes a beep every step). A wait that nothing can end runs
// into the deadline. Every wait is kept in `waits`. process_one_message
// and pauses move the clock as without sleeping.
//
// Ends: a closed main window throws ProgramEnd{0} at the next processing
// point or do_events; a platform failure (missing form or control, a print
// outside the text grid, a closed port used) records an "error" and throws
// ProgramEnd{1}; passing `deadline_ms` throws ProgramEnd{-1} at the next
// processing point, so a stuck program never hangs a test.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input_queues.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "shared/front_growing_text.h"

namespace kvel::sim {

// One recorded output, with the virtual time it happened at.
//
//  what          target               value                   number
//  "create"      "FORM2"              ""
//  "destroy"     "FORM2"              ""                      (closed through the platform)
//  "modal"       "FORM5"              ""                      (run_modal_form began)
//  "show"        "FORM2"              "1" / "0"
//  "enabled"     "MAINFORM" or "MAINFORM.BUTTON26"  "1" / "0"
//  "activate"    "FORM4"              ""
//  "focus"       "MAINFORM" or "FORM4.BUTTON39"     ""
//  "text"        "MAINFORM.BUTTON27"  new text
//  "prepend"     "MAINFORM.EDIT1"     text put in front of the control's text
//  "check"       "FORM4.CHECK1"       "1" / "0"
//  "font"        "MAINFORM.EDIT1"     pixels
//  "clear"       "MAINFORM"           ""
//  "box", "line" "MAINFORM"           "x1,y1,x2,y2"           drawing colour
//  "colour"      "MAINFORM"           ""                      text colour (only when it changes)
//  "print"       "10,2" (column,row)  bytes                   text colour (only when cells change)
//  "event"       "MAINFORM.BUTTON27"  ""                      (a queued procedure ran)
//  "ask"         caption              text                    1 = OK, 0 = Cancel
//  "save_dialog" initial name         filter; answer in `answer` below
//  "message"     caption              text                    1 = modal, 0 = receiver (MessageKind);
//                                                             `tone` "failure" or "notice" (MessageTone)
//  "error"       place                text                    error number (-1: platform failure)
//  "clipboard"   ""                   text (up to a NUL, as a plain-text clipboard holds it)
//  "mci"         ""                   command
//  "serial"      ""                   bytes the line took
//  "serial_open" ""                   device digit            1 = opened, 0 = failed
//  "serial_close" ""                  ""
//  "closed"      "MAINFORM"           ""                      (program ended by the close box)
//  "deadline"    ""                   ""                      (program ended by the deadline)
// Beeps are not records: see `beep_times`.
struct Record {
    std::int64_t ms;
    std::string what;
    std::string target;
    std::string value;
    int number = -1;
    std::string answer;  // "save_dialog": the path returned
    std::string tone;    // "message": "failure" or "notice"
};

struct SimControl {
    ControlKind kind = ControlKind::Label;
    FrontGrowingText text;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    bool tab_stop = false;
    bool group_start = false;
    int font_height = 0;  // 0: as laid out
    bool outside_code_page = false;  // see set_control_text_outside_code_page
    std::vector<std::string> lines;  // list box lines
};

struct SimForm {
    const FormLayout* layout = nullptr;  // a copy owned by the form
    bool exists = false;
    bool visible = false;
    bool enabled = true;
    std::map<std::string, SimControl> controls;  // by upper-case name
    std::vector<std::string> order;              // creation order
    std::string last_focus;  // control that had the focus; activation restores it
    std::shared_ptr<const FormLayout> owned_layout;
};

class SimPlatform;

class SimSerialPort final : public SerialPort {
public:
    static constexpr std::size_t kReceiveQueueBytes = 2048;
    static constexpr std::int64_t kTryMs = 100;

    SerialOpenResult open(int device_digit) override;
    bool is_open() const override { return open_; }
    bool input_waiting() override;
    int waiting_count() override;
    SerialStatus read_byte(std::uint8_t& byte, LineError& error) override;
    SerialStatus poll_byte(std::uint8_t& byte, LineError& error) override;
    SerialStatus write(std::string_view bytes, std::size_t& written, LineError& error) override;
    void close() override;

    // Test side.
    void arrive(std::string_view bytes);      // now in the receive queue (lost while closed)
    void fail_next_open(std::string reason);  // the next open fails with this reason
    void raise_line_error(LineError error);   // reported by the next read try
    // The device goes away (an adapter pulled out): an open port counts it as
    // input and every read try or write reports a line error, bytes are
    // lost, and every open fails until it is plugged in again.
    void unplug();
    void plug_in();
    // How many more bytes the line takes (a line whose output is stopped
    // takes 0); empty: it takes every byte at once. A write hands over what
    // fits and records only that.
    std::optional<std::size_t> output_room;
    struct Write {
        std::int64_t ms;
        std::string bytes;
    };
    std::vector<Write> writes;    // everything the line took, with times
    std::string written() const;  // all bytes written, concatenated
    int opens = 0, closes = 0;
    int last_device_digit = -1;
    std::size_t bytes_lost = 0;   // arrived while closed, purged, or beyond the queue

private:
    friend class SimPlatform;
    void deliver_due();  // scripted bytes whose time has come
    SerialStatus take_byte(std::uint8_t& byte, LineError& error);
    SimPlatform* owner_ = nullptr;
    bool open_ = false;
    bool unplugged_ = false;
    std::deque<std::uint8_t> rx_;
    std::optional<std::string> fail_open_;
    LineError pending_error_ = LineError::None;
};

class SimPlatform final : public Platform {
public:
    static constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
    static constexpr std::int64_t kDefaultRunMs = 3600LL * 1000;  // deadline after the start

    SimPlatform();
    ~SimPlatform() override;
    SimPlatform(const SimPlatform&) = delete;
    SimPlatform& operator=(const SimPlatform&) = delete;

    // ---- set-up ----
    std::int64_t step_ms = 1;
    bool sleeps = false;
    // Time of day at the start (ms since midnight) and the date. Moves the
    // deadline by as much as the start moved.
    void set_start(std::int64_t ms_of_day, int yy = 24, int mm = 6, int dd = 30);
    std::int64_t start_ms() const { return start_ms_; }
    // Working directory for files; without one, a fresh temporary folder
    // that the platform removes when it goes.
    void set_working_directory(std::filesystem::path dir);
    // The program ends with exit code -1 at the first processing point after
    // the virtual clock passed this (default: one hour after the start).
    std::int64_t deadline_ms = 12LL * 3600 * 1000 + kDefaultRunMs;

    // ---- script (times are virtual ms of now_ms) ----
    void at(std::int64_t ms, std::function<void(SimPlatform&)> action);
    void key_at(std::int64_t ms, std::string keys);  // each character one key
    void click_at(std::int64_t ms, FormId form, std::string control);
    void click_background_at(std::int64_t ms, FormId form);
    void serial_at(std::int64_t ms, std::string bytes);
    void close_main_at(std::int64_t ms);
    void close_form_at(std::int64_t ms, FormId form);  // closed through the platform
    // Answers of the next modal boxes and dialogs, in order.
    std::deque<bool> message_box_answers;         // true = OK; Cancel when empty
    std::deque<std::string> save_dialog_answers;  // path or "\x1B"; Cancel when empty
    // Called on every pass of a modal form's loop (version 1.21b Help and
    // About); close the form from here or by close_form_at.
    std::function<void(SimPlatform&, FormId)> on_modal_form;
    // A modal message is answered with OK as soon as it is shown. A receiver
    // message stays shown until the test closes it (the operator's OK) by
    // emptying this; a newer one takes the place of the one still shown.
    std::optional<std::string> receiver_message;

    // ---- immediate input (from a test or an `at` action) ----
    // Each character of code page 932 bytes is one key (a double-byte
    // character one key of two bytes). Keys go where the focus is: to the
    // main window's key buffer while the main window itself has the focus
    // (255 characters at most; a further key beeps and is lost); Enter or
    // Space on a focused push button clicks it; Tab moves the focus to the
    // next tab stop; anything else is lost.
    void type(std::string keys);
    // A mouse click: gives the control the focus and queues an event when
    // the control has a procedure. Nothing happens on a hidden, disabled or
    // destroyed form, or on a hidden or disabled control.
    void click(FormId form, std::string control);
    void click_background(FormId form);  // focus to the window itself
    void close_main();
    void close_form(FormId form);

    // ---- what the program did ----
    std::vector<Record> records;
    std::vector<Record> find(std::string_view what, std::string_view target = {}) const;
    bool has_form(FormId form) const;
    const SimForm& form(FormId form) const;
    const SimControl& control(FormId form, std::string_view name) const;
    std::string text(FormId form, std::string_view name) const;
    // A control's text as its records give it, also once its window is
    // gone: the last text set and every text put in front of it since.
    std::string recorded_text(std::string_view target) const;
    bool enabled(FormId form, std::string_view name) const;
    bool checked(FormId form, std::string_view name) const;
    std::string grid_row(int row) const;         // cells of a row, trailing blanks dropped
    int grid_colour(int column, int row) const;  // text colour of a cell
    int text_colour() const { return text_colour_; }
    const std::vector<std::string>& drawing() const { return drawing_; }  // since the last clear
    std::string clipboard;
    struct Clip {
        std::int64_t ms;
        std::string text;
    };
    std::vector<Clip> clipboard_history;
    std::vector<std::string> mci;  // commands in order (times in the "mci" records)
    int beeps = 0;
    std::vector<std::int64_t> beep_times;
    // The waits of a sleeping platform: when the point began, what the
    // program named, and when it woke.
    struct Wait {
        std::int64_t ms;
        WakeUp wake;
        std::int64_t woke_ms;
    };
    std::vector<Wait> waits;
    int clicks_dropped = 0;  // beyond the 64 waiting events
    std::size_t key_buffer_size() const { return keys_.size(); }
    std::size_t event_queue_size() const { return events_.size(); }
    FormId focus_form_id() const { return focus_form_; }
    std::string focus_control() const { return focus_control_; }  // "" = the window itself
    std::int64_t clock() const { return clock_; }
    SimSerialPort port;
    // Another serial port for the program to use in place of `port` (for
    // example a real one on a pseudo-terminal); `port` then stays closed.
    SerialPort* serial_override = nullptr;

    // The test's own hands on a dialog's controls (typing into an edit box,
    // ticking a box); not recorded.
    void set_control_text(FormId form, std::string_view name, std::string text);
    // As set_control_text, for a text that holds characters code page 932
    // cannot hold (an emoji, say): `text` is what get_text gives, a "?" for
    // each of them. The control holds them until the program sets its text.
    void set_control_text_outside_code_page(FormId form, std::string_view name, std::string text);
    void set_control_checked(FormId form, std::string_view name, bool checked);
    // A paste by the operator into a single-line edit box: `pasted` goes in
    // at byte `at` (at the end when none) and the box keeps it as the
    // desktop's boxes do, up to its first line break (one_line_insertion).
    void paste_into(FormId form, std::string_view name, std::string_view pasted,
                    std::optional<std::size_t> at = std::nullopt);

    // ---- Platform ----
    std::int64_t now_ms() override;
    Text time_of_day_text() override;
    std::int64_t time_of_day_change_ms() override;
    Text date_text() override;
    void pause_10ms(int units) override;
    double random() override;
    void process_messages(const WakeUp& wake) override;
    void process_one_message() override;
    void set_event_procedures(EventProcedures* procedures) override;
    void create_form(FormId form, const FormLayout& layout) override;
    bool form_exists(FormId form) override;
    void show_form(FormId form, bool visible) override;
    void enable_form(FormId form, bool enabled) override;
    void activate_form(FormId form) override;
    void focus_form(FormId form) override;
    void run_modal_form(FormId form, const FormLayout& layout) override;
    bool has_control(const ControlRef& control) override;
    void set_text(const ControlRef& control, std::string_view text) override;
    void prepend_text(const ControlRef& control, std::string_view text) override;
    Text get_text(const ControlRef& control) override;
    bool holds_character_outside_code_page(const ControlRef& control) override;
    void set_enabled(const ControlRef& control, bool enabled) override;
    void set_focus(const ControlRef& control) override;
    void set_checked(const ControlRef& control, bool checked) override;
    bool is_checked(const ControlRef& control) override;
    void set_font_height(const ControlRef& control, int pixels) override;
    void clear_drawing() override;
    void draw_box(int x1, int y1, int x2, int y2, int colour) override;
    void draw_line(int x1, int y1, int x2, int y2, int colour) override;
    void set_text_colour(int colour) override;
    void print_at(int column, int row, std::string_view text) override;
    Text take_key() override;
    bool event_pending() override;
    void do_events() override;
    bool ask_ok_cancel(std::string_view caption, std::string_view text) override;
    Text save_file_dialog(std::string_view initial_name, std::string_view filter) override;
    void show_message(MessageKind kind, MessageTone tone, std::string_view caption,
                      std::string_view text) override;
    void report_error(int number, std::string_view place, std::string_view text) override;
    void set_clipboard(std::string_view text) override;
    void mci_command(std::string_view command) override;
    void beep() override;
    SerialPort& serial() override { return serial_override ? *serial_override : port; }
    std::filesystem::path working_directory() override;

private:
    friend class SimSerialPort;
    void advance(std::int64_t ms);
    void processing_point(bool one_message);
    void sleep_until_woken(const WakeUp& wake);
    bool wait_ends_at_once(const WakeUp& wake);
    void end_if_main_closed();
    void fire_serial_due();
    std::optional<std::int64_t> next_serial_time() const;
    void guard_spin();
    void record(std::string what, std::string target, std::string value, int number = -1);
    [[noreturn]] void platform_failure(std::string target, std::string what);
    SimForm& live_form(FormId form);
    SimControl& ctl(const ControlRef& ref);
    SimForm* find_form(FormId form);
    void take_focus(FormId form, std::string control);
    void key(const std::string& character);
    void press_button(FormId form, const std::string& control);
    void tab_focus();
    void queue_event(FormId form, const std::string& control);

    std::int64_t clock_ = 12LL * 3600 * 1000;
    std::int64_t start_ms_ = 12LL * 3600 * 1000;
    int yy_ = 24, mm_ = 6, dd_ = 30;
    std::filesystem::path workdir_;
    bool own_workdir_ = false;
    std::multimap<std::int64_t, std::function<void(SimPlatform&)>> script_;
    std::multimap<std::int64_t, std::string> serial_script_;
    KeyBuffer keys_;
    EventQueue events_;
    EventProcedures* procedures_ = nullptr;
    std::map<int, SimForm> forms_;
    bool main_closed_ = false;
    FormId focus_form_ = FormId::MainForm;
    std::string focus_control_;
    int text_colour_ = 0;
    std::vector<std::string> grid_;          // rows of cells, one byte each
    std::vector<std::vector<int>> colours_;  // text colour per cell
    int grid_cols_ = 0, grid_rows_ = 0;
    std::vector<std::string> drawing_;
    std::int64_t spin_ = 0;  // polls since the clock last moved
    bool beep_asked_ = false;  // since the last processing point
    UnseededRandom random_;
};

// "MAINFORM", "FORM2" ... "FORM5".
std::string form_name(FormId form);

}  // namespace kvel::sim
