// The desktop platform: Qt 6 widgets for the windows, keys, clicks, dialogs
// and clipboard, ALSA for sound, termios for the serial port, and the local
// clock. Everything runs on the program's thread; the program's polling
// loops drive message processing, no event loop runs of its own.
#pragma once

#include <QPointer>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/alsa/sound_player.h"
#include "platform/input_queues.h"
#include "platform/platform.h"
#include "platform/qt/desktop_clock.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/form_window.h"
#include "platform/qt/frame_watch.h"
#include "platform/qt/message_pump.h"
#include "platform/random.h"

namespace kvel {


class QtPlatform final : public Platform, private FormHost {
public:
    // Needs a QApplication. `serial` defaults to the termios port, `sound`
    // to the ALSA player on the default device; the program's clock and its
    // pauses run on `clock`.
    explicit QtPlatform(std::filesystem::path working_dir, std::unique_ptr<SerialPort> serial = nullptr,
                        std::unique_ptr<SoundPlayer> sound = nullptr,
                        const ClockSource& clock = system_clock_source());
    ~QtPlatform() override;
    // Settings made before the QApplication is. Window contents go to an X
    // server through the connection, not through shared memory: Qt waits
    // for the server to have read shared memory before it paints there
    // again, a round trip on every repaint of the clock; sending its few
    // pixels costs less. Fonts are only the layouts' faces (layout_faces.h),
    // and the session bus is looked for only where it lives
    // (session_bus.h).
    static void prepare_window_system();
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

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
    SerialPort& serial() override { return *serial_; }
    std::filesystem::path working_directory() override { return working_dir_; }

    // ---- for tests and the benchmark ----
    // The form's window, built now if it was not yet.
    FormWindow* window(FormId form);
    QMessageBox* receiver_message() const { return receiver_box_.shown(); }
    std::size_t key_buffer_size() const { return keys_.size(); }
    std::size_t event_queue_size() const { return events_.size(); }

    // Error number shown for the platform's own failures (a missing form or
    // control, a print outside the text grid).
    static constexpr int kPlatformErrorNumber = 5;

private:
    // FormHost
    void button_clicked(FormId form, const std::string& control) override;
    void keys_typed(FormId form, const std::vector<std::string>& characters) override;
    void close_requested(FormId form) override;

    [[noreturn]] void fail(std::string_view place, std::string_view what);
    // The form's window, built now if it was not yet; fails without one.
    FormWindow& existing(FormId form, std::string_view place);
    // The form's window, or none; a dialog created hidden is built now, with
    // the font heights set on its controls meanwhile.
    FormWindow* built(FormId form);
    // A new window for the form in place of any old one, watched for frame changes.
    FormWindow* replace_form(FormId form, const FormLayout& layout, FormWindow::Owner owner);
    const FormWindow::Control& found_control(const ControlRef& ref, std::string_view place);
    // The control, with any lines still waiting for it put in first.
    const FormWindow::Control& control(const ControlRef& ref, std::string_view place);
    // Lines for lap lists go in at the next message processing, where the
    // window is repainted, or before their box is used again: laying them
    // out costs more than the rest of a lap, and the lap reaches the
    // clipboard without waiting for it. `only` limits it to one box.
    void put_pending_lines(const QWidget* only = nullptr);
    // Before a box or dialog that runs an event loop of its own.
    void settle_before_own_loop();
    TextGrid& grid(std::string_view place);
    QWidget* owner() const;  // the main window, when it is there
    // How long a processing point may sleep: none when only a window
    // message or the watched port can end the wait.
    std::optional<std::chrono::milliseconds> longest_wait(const WakeUp& wake, int watched_fd);
    void pump(std::optional<std::chrono::milliseconds> max_wait, int watched_fd);
    void end_if_main_closed() const;
    void run_one_event();

    std::filesystem::path working_dir_;
    std::unique_ptr<SerialPort> serial_;
    std::unique_ptr<SoundPlayer> sound_;
    DesktopClock clock_;
    UnseededRandom random_;
    MessagePump pump_;
    FrameWatch frames_;  // keeps each window at its outer size
    EventProcedures* procedures_ = nullptr;
    std::array<QPointer<FormWindow>, kFormCount> forms_{};
    // A dialog created hidden is built when it is first used, not at
    // start-up: until then its layout stands for it, with the font heights
    // the program sets on its controls, in their order.
    struct UnbuiltForm {
        FormLayout layout;
        std::vector<std::pair<std::string, int>> font_heights;  // control, pixels
    };
    std::array<std::optional<UnbuiltForm>, kFormCount> unbuilt_{};
    bool first_screen_shown_ = false;  // the main window was on the screen at a processing point
    bool main_closed_ = false;
    bool beep_asked_ = false;  // since the last processing point
    KeyBuffer keys_;
    EventQueue events_;
    struct PendingLines {
        QPointer<QWidget> box;
        QString text;  // in front of the box's text
    };
    std::vector<PendingLines> pending_lines_;
    int text_colour_ = 0;
    ReceiverMessageBox receiver_box_;
};

}  // namespace kvel
