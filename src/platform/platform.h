// The platform interface: everything the program asks of windows, input,
// dialogs, clipboard, sound, clock and the serial port. The core talks only
// to this; the simulated platform (tests) and the Qt/termios/ALSA platform
// (the programs) implement it.
//
// All calls happen on the program's one thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/form_layout.h"

namespace kvel {

using Text = std::string;  // code page 932 bytes

// Thrown by the platform to end the program: the main window was closed,
// the exit sequence finished, or a failure was reported. The driver loop
// catches it and returns the exit code to whoever started the program.
struct ProgramEnd {
    int exit_code = 0;
};

// A control of one window, addressed by form and control name (any case).
struct ControlRef {
    FormId form = FormId::MainForm;
    std::string name;
    bool empty() const { return name.empty(); }
};

// The program's side of the button events: which controls have an event
// procedure, and running one.
class EventProcedures {
public:
    virtual ~EventProcedures() = default;
    virtual bool has_procedure(FormId form, std::string_view control) const = 0;
    virtual void run_procedure(FormId form, std::string_view control) = 0;
};

// How a message for the operator is shown.
enum class MessageKind {
    // Read before the program goes on: modal to the window that raised it
    // (the open dialog, else the main window), which takes no input until
    // the operator closes the box; the call returns then.
    Modal,
    // The timing receiver's state, lost or back: shown without waiting, so
    // that a race keeps its clock and its laps. One such box at a time: a
    // newer message takes the place of the one still shown.
    Receiver,
};

// What a message tells the operator, shown by its icon: a failure (a file
// not written, a receiver lost) takes the error icon, a notice (a receiver
// back, a hint) the information icon.
enum class MessageTone { Notice, Failure };

// Outcome of one serial read try or write.
enum class SerialStatus { Ok, TimedOut, LineError };

// Line error classes, mapped to the program's error numbers by the link.
enum class LineError {
    None,
    QueueOverflow,  // receive overflow or transmit full alone: 61
    Break,          // a break alone: 27
    Other,          // overrun, framing, I/O, hang-up, several at once: 53
};

struct SerialOpenResult {
    bool ok = false;
    std::string reason;  // why it failed, in operator words
};

// One serial port, COM1 to COM5 (index 0 to 4).
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Exclusive open at 9600 8N1, raw, DTR/RTS on, both queues purged.
    virtual SerialOpenResult open(int device_digit) = 0;
    virtual bool is_open() const = 0;
    // Never blocks; also clears a pending line error without reporting it.
    virtual bool input_waiting() = 0;
    virtual int waiting_count() = 0;
    // One byte within at most 100 ms.
    virtual SerialStatus read_byte(std::uint8_t& byte, LineError& error) = 0;
    // One byte if one is there, without waiting (TimedOut at once when none
    // is); like read_byte it reports a line error flagged since the last look.
    virtual SerialStatus poll_byte(std::uint8_t& byte, LineError& error) = 0;
    // Hands over as many of the bytes as the port takes at once, without
    // waiting; `written` gets the count. TimedOut when it took fewer than
    // all (a line whose output is stopped takes none).
    virtual SerialStatus write(std::string_view bytes, std::size_t& written, LineError& error) = 0;
    // Empties both queues (what the line has not sent is thrown away, not
    // waited for), DTR off, release.
    virtual void close() = 0;
    // A descriptor that polls readable while input waits on the open port
    // (or the line has failed), for a platform that sleeps until something
    // happens; -1 when there is none, and the platform then looks often.
    virtual int input_descriptor() const { return -1; }
};

// What ends the wait of a message-processing point besides a window
// message. A loop that sleeps names everything that can give it work:
// its own next moment and the input it takes.
struct WakeUp {
    // The now_ms moment from which the loop has work without any input
    // (a clock step, a deadline, a release); none when only input can give
    // it work. A moment that has come ends the wait at once.
    std::optional<std::int64_t> at_ms;
    // The inputs the loop takes: a wait ends at once while one of them
    // waits in its queue, and as soon as one comes. A loop names only what
    // it reads, as input left unread would end every wait at once.
    bool keys = false;           // the main window's key buffer
    bool button_events = false;  // the queue of button events
    bool serial_input = false;   // the open serial port

    // A point that handles what is pending and waits for nothing.
    static WakeUp right_away() { return {.at_ms = std::numeric_limits<std::int64_t>::min()}; }
    // Keeps the earlier of the two moments.
    WakeUp& no_later_than(std::optional<std::int64_t> moment) {
        if (moment && (!at_ms || *moment < *at_ms)) at_ms = moment;
        return *this;
    }
};

class Platform {
public:
    virtual ~Platform() = default;

    // ---- clock ----
    // Milliseconds of the local time of day, continued across midnight.
    virtual std::int64_t now_ms() = 0;
    virtual Text time_of_day_text() = 0;  // hh:mm:ss
    // The now_ms moment at which time_of_day_text next changes.
    virtual std::int64_t time_of_day_change_ms() = 0;
    virtual Text date_text() = 0;         // yy/mm/dd
    // A pause of units x 10 ms that processes nothing.
    virtual void pause_10ms(int units) = 0;
    // Strictly between 0 and 1; the same sequence in every run.
    virtual double random() = 0;

    // ---- message processing ----
    // The regular point: processes pending window messages (keys into key
    // buffers, clicks into the event queue, painting). When none was pending
    // it sleeps until the first of: a window message, what `wake` names, and,
    // after a beep was asked for, the moment the sound device takes the next
    // one (so that a loop beeping until a moment sounds a steady train).
    // Throws ProgramEnd when the main window was closed.
    virtual void process_messages(const WakeUp& wake) = 0;
    // At most one pending window message (between serial read tries); never
    // waits.
    virtual void process_one_message() = 0;

    // ---- forms ----
    virtual void set_event_procedures(EventProcedures* procedures) = 0;
    // Creates the window of a form from its layout, hidden unless the layout
    // says it is shown at creation. Re-creating replaces a destroyed window.
    virtual void create_form(FormId form, const FormLayout& layout) = 0;
    virtual bool form_exists(FormId form) = 0;
    virtual void show_form(FormId form, bool visible) = 0;
    virtual void enable_form(FormId form, bool enabled) = 0;
    virtual void activate_form(FormId form) = 0;
    virtual void focus_form(FormId form) = 0;  // keyboard focus to the window itself
    // Version 1.21b: creates a window from the layout without an owner, shows
    // it and processes messages, queued button events included, until the
    // user closes it.
    virtual void run_modal_form(FormId form, const FormLayout& layout) = 0;

    // ---- controls (a missing form or control is a platform failure) ----
    virtual bool has_control(const ControlRef& control) = 0;
    virtual void set_text(const ControlRef& control, std::string_view text) = 0;
    // The control's text becomes `text` followed by the text it had, at the
    // cost of `text` alone: a lap list box takes its new top line without
    // its older lines being written again.
    virtual void prepend_text(const ControlRef& control, std::string_view text) = 0;
    // Code page 932 has no place for some characters an operator can type
    // or paste (an emoji, a Hangul letter, the replacement character of a
    // damaged paste): get_text gives a "?" for each.
    virtual Text get_text(const ControlRef& control) = 0;
    // Whether the control's text holds such a character.
    virtual bool holds_character_outside_code_page(const ControlRef& control) = 0;
    virtual void set_enabled(const ControlRef& control, bool enabled) = 0;
    virtual void set_focus(const ControlRef& control) = 0;
    virtual void set_checked(const ControlRef& control, bool checked) = 0;
    virtual bool is_checked(const ControlRef& control) = 0;
    virtual void set_font_height(const ControlRef& control, int pixels) = 0;

    // ---- main window text grid and drawing ----
    virtual void clear_drawing() = 0;
    // Filled box with outline, corners inclusive, drawing colour number.
    virtual void draw_box(int x1, int y1, int x2, int y2, int colour) = 0;
    virtual void draw_line(int x1, int y1, int x2, int y2, int colour) = 0;
    virtual void set_text_colour(int colour) = 0;
    // Prints at a grid cell; a position outside the grid is a platform failure.
    virtual void print_at(int column, int row, std::string_view text) = 0;

    // ---- input ----
    // Next character of the main window's key buffer, or the empty text.
    virtual Text take_key() = 0;
    virtual bool event_pending() = 0;
    // Runs at most one queued event procedure.
    virtual void do_events() = 0;

    // ---- dialogs ----
    // Modal OK/Cancel box with the question icon, owned by the main window.
    virtual bool ask_ok_cancel(std::string_view caption, std::string_view text) = 0;
    // Save dialog: initial name in the working directory, one filter, no
    // overwrite question. Returns the path, or "\x1B" on Cancel.
    virtual Text save_file_dialog(std::string_view initial_name, std::string_view filter) = 0;
    // A message for the operator (a notice or a failure the program
    // survives), OK only, shown as its kind says, with its tone's icon.
    virtual void show_message(MessageKind kind, MessageTone tone, std::string_view caption,
                              std::string_view text) = 0;
    // A failure that ends the program: error number, place, words.
    virtual void report_error(int number, std::string_view place, std::string_view text) = 0;

    // ---- clipboard, sound ----
    virtual void set_clipboard(std::string_view text) = 0;  // silent on failure
    virtual void mci_command(std::string_view command) = 0; // silent on failure
    virtual void beep() = 0;

    // ---- serial port, files ----
    virtual SerialPort& serial() = 0;
    virtual std::filesystem::path working_directory() = 0;
};

}  // namespace kvel
