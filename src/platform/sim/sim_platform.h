// The simulated platform: a virtual clock, scripted input and a record of
// everything the program does. Whole races run in milliseconds of real time.
//
// The virtual clock advances by `step_ms` at every message-processing point
// and by every pause. Scripted actions fire at the first message-processing
// point at or after their time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/random.h"

namespace kvel::sim {

// One recorded output, with the virtual time it happened at.
struct Record {
    std::int64_t ms;
    std::string what;    // "text", "enabled", "print", "serial", "mci", "beep",
                         // "clipboard", "message", "error", "box", "line",
                         // "colour", "clear", "focus", "show", "font", ...
    std::string target;  // "MAINFORM.BUTTON27", "" where none
    std::string value;   // bytes as given (code page 932)
};

struct SimControl {
    ControlKind kind;
    std::string text;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    int font_height = 0;  // 0: as laid out
};

struct SimForm {
    const FormLayout* layout = nullptr;
    bool exists = false;
    bool visible = false;
    bool enabled = true;
    std::map<std::string, SimControl> controls;  // upper-case names, creation order kept below
    std::vector<std::string> order;
};

class SimSerialPort final : public SerialPort {
public:
    SerialOpenResult open(int device_digit) override;
    bool is_open() const override { return open_; }
    bool input_waiting() override;
    int waiting_count() override;
    SerialStatus read_byte(std::uint8_t& byte, LineError& error) override;
    SerialStatus write(std::string_view bytes, std::size_t& written, LineError& error) override;
    void close() override;

    // Test side.
    void arrive(std::string_view bytes);       // bytes now in the receive queue
    void fail_next_open(std::string reason);   // the next open fails
    void raise_line_error(LineError error);    // reported by the next read try
    struct Write { std::int64_t ms; std::string bytes; };
    std::vector<Write> writes;                 // everything written, with times
    std::string written() const;               // all bytes written, concatenated
    int opens = 0, closes = 0;
    int last_device_digit = -1;

private:
    friend class SimPlatform;
    class SimPlatform* owner_ = nullptr;
    bool open_ = false;
    std::deque<std::uint8_t> rx_;
    std::optional<std::string> fail_open_;
    LineError pending_error_ = LineError::None;
};

class SimPlatform final : public Platform {
public:
    SimPlatform();

    // ---- set-up ----
    std::int64_t step_ms = 1;
    // Time of day at the start (ms since midnight) and the date.
    void set_start(std::int64_t ms_of_day, int yy = 24, int mm = 6, int dd = 30);
    // Working directory for files (a fresh temporary folder by default).
    void set_working_directory(std::filesystem::path dir);
    // The program is ended with exit code -1 when the virtual clock passes this.
    std::int64_t deadline_ms = 24LL * 3600 * 1000 * 8;

    // ---- script (times are virtual ms of now_ms) ----
    void at(std::int64_t ms, std::function<void(SimPlatform&)> action);
    void key_at(std::int64_t ms, std::string keys);  // each byte one key (main window focus)
    void click_at(std::int64_t ms, FormId form, std::string control);
    void serial_at(std::int64_t ms, std::string bytes);
    void close_main_at(std::int64_t ms);
    void close_form_at(std::int64_t ms, FormId form);  // closed through the platform
    // Answers of the next modal boxes and dialogs, in order.
    std::deque<bool> message_box_answers;    // true = OK; default Cancel when empty
    std::deque<std::string> save_dialog_answers;  // path or "\x1B"; default Cancel
    // Called when a 1.21b modal form runs: decides when the user closes it.
    std::function<void(SimPlatform&, FormId)> on_modal_form;

    // ---- immediate input (from inside an `at` action) ----
    void type(std::string keys);
    void click(FormId form, std::string control);  // queued if it has a procedure
    void close_main();
    void close_form(FormId form);

    // ---- what the program did ----
    std::vector<Record> records;
    std::vector<Record> find(std::string_view what, std::string_view target = {}) const;
    const SimForm& form(FormId form) const;
    const SimControl& control(FormId form, std::string_view name) const;
    std::string text(FormId form, std::string_view name) const;
    bool enabled(FormId form, std::string_view name) const;
    std::string grid_row(int row) const;         // the printed characters of a row
    int grid_colour(int column, int row) const;  // text colour of a cell
    std::string clipboard;
    std::vector<std::string> mci;                // commands in order
    int beeps = 0;
    std::size_t key_buffer_size() const { return keys_.size(); }
    std::size_t event_queue_size() const { return events_.size(); }
    FormId focus_form_id() const { return focus_form_; }
    std::string focus_control() const { return focus_control_; }
    std::int64_t clock() const { return clock_; }
    SimSerialPort port;

    // ---- Platform ----
    std::int64_t now_ms() override;
    Text time_of_day_text() override;
    Text date_text() override;
    void pause_10ms(int units) override;
    double random() override;
    void process_messages() override;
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
    Text get_text(const ControlRef& control) override;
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
    void show_message(std::string_view caption, std::string_view text) override;
    void report_error(int number, std::string_view place, std::string_view text) override;
    void set_clipboard(std::string_view text) override;
    void mci_command(std::string_view command) override;
    void beep() override;
    SerialPort& serial() override { return port; }
    std::filesystem::path working_directory() override { return workdir_; }

    // Set by every edit of a control through the test's own hands (typing
    // into a dialog's edit box).
    void set_control_text(FormId form, std::string_view name, std::string text);
    void set_control_checked(FormId form, std::string_view name, bool checked);

private:
    void advance(std::int64_t ms);
    void fire_due_actions();
    void record(std::string what, std::string target, std::string value);
    SimControl& ctl(const ControlRef& ref);

    std::int64_t clock_ = 12LL * 3600 * 1000;
    std::int64_t day_start_ms_ = 0;
    int yy_ = 24, mm_ = 6, dd_ = 30;
    std::filesystem::path workdir_;
    std::multimap<std::int64_t, std::function<void(SimPlatform&)>> script_;
    std::deque<std::string> keys_;
    struct Event { FormId form; std::string control; };
    std::deque<Event> events_;
    EventProcedures* procedures_ = nullptr;
    std::map<int, SimForm> forms_;
    bool main_closed_ = false;
    FormId focus_form_ = FormId::MainForm;
    std::string focus_control_;
    int text_colour_ = 0;
    std::vector<std::string> grid_;          // rows of characters
    std::vector<std::vector<int>> colours_;  // per cell
    int grid_cols_ = 0, grid_rows_ = 0;
    UnseededRandom random_;
};

}  // namespace kvel::sim
