/*
 * Implements the program's platform calls on Qt. Clock calls go to a ClockSource, serial and sound
 * to owned objects, and windows to one FormWindow per FormId slot. Message processing runs on the
 * caller's thread through MessagePump, and longest_wait limits each sleep by queued keys and
 * button events, a wake time, a pending beep and an unwatched serial port. The widgets report
 * clicks, keys and close requests into bounded queues that take_key and do_events drain. Dialogs
 * not shown at creation stay as layouts until first use, and text prepended to multi-line boxes is
 * held until the next pump or until that box is accessed.
 */
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QFile>
#include <QWindow>
#include <cstdio>

#include "platform/alsa/sound_player.h"
#include "platform/posix/termios_serial_port.h"
#include "platform/qt/caption_fit.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/control_text.h"
#include "platform/qt/cp932.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/grid_palette.h"
#include "platform/qt/layout_faces.h"
#include "platform/qt/session_bus.h"
#include "platform/qt/text_grid.h"
#include "shared/names.h"

namespace kvel {

namespace {

using std::chrono::milliseconds;

// A port without a descriptor to watch is looked at this often while a
// loop that reads it sleeps.
constexpr milliseconds kUnwatchedPortWait{1};

// A FormId indexes both forms_ and unbuilt_.
std::size_t slot(FormId form) { return static_cast<std::size_t>(form); }

QString from_cp932(std::string_view text) { return cp932_to_unicode(text); }

// Both sides go through upper_name, so a layout name matches whatever upper_name folds to the same
// text.
bool has_control_named(const FormLayout& layout, std::string_view name) {
    const std::string wanted = upper_name(name);
    for (const ControlLayout& c : layout.controls)
        if (upper_name(c.name) == wanted) return true;
    return false;
}

// The control's font at `pixels` of character height, or smaller where its
// fixed texts would not fit.
void apply_font_height(const FormWindow::Control& c, int pixels) {
    // shrink_to_fit runs after the new size is set, so the final font can be smaller than
    // `pixels`.
    QFont font = c.widget->font();
    font.setPixelSize(pixels);
    c.widget->setFont(font);
    shrink_to_fit(c.widget, c.layout->kind, fixed_texts(*c.layout));
}

}  // namespace

QtPlatform::QtPlatform(std::filesystem::path working_dir, std::unique_ptr<SerialPort> serial,
                       std::unique_ptr<SoundPlayer> sound, const ClockSource& clock)
    : working_dir_(std::move(working_dir)),
      serial_(std::move(serial)),
      sound_(std::move(sound)),
      clock_(clock),
      frames_([this] {
          // A QPointer whose window was deleted reads as null, so gone forms are skipped.
          for (QPointer<FormWindow>& w : forms_)
              if (w) w->sync_frame();
      }) {
    // Missing collaborators get defaults, so serial_ and sound_ are set for all later calls.
    if (!serial_) serial_ = std::make_unique<TermiosSerialPort>();
    if (!sound_) sound_ = std::make_unique<SoundPlayer>(working_dir_, "default", clock);
    // Closing windows never quits the application; closing the main window only sets main_closed_
    // through close_requested.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    use_classic_selection_colours();
}

// Runs before the QApplication exists, which use_layout_faces_only requires. A QT_XCB_NO_MITSHM
// value already in the environment is kept.
void QtPlatform::prepare_window_system() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    look_for_session_bus_at_standard_place();
    use_layout_faces_only();
}

// Deleting a null QPointer's data is a no-op, so forms that are already gone cost nothing.
QtPlatform::~QtPlatform() {
    for (QPointer<FormWindow>& w : forms_) delete w.data();
}

// ---- clock ----

std::int64_t QtPlatform::now_ms() { return clock_.now_ms(); }
Text QtPlatform::time_of_day_text() { return clock_.time_of_day_text(); }
std::int64_t QtPlatform::time_of_day_change_ms() { return clock_.time_of_day_change_ms(); }
Text QtPlatform::date_text() { return clock_.date_text(); }
// Units of 10 ms: 3 sleeps 30 ms.
void QtPlatform::pause_10ms(int units) { clock_.sleep_ms(units * 10); }
double QtPlatform::random() { return random_.next(); }

// ---- message processing ----

void QtPlatform::pump(std::optional<milliseconds> max_wait, int watched_fd) {
    // Prepended lines are written first, so they show in this round's painting.
    put_pending_lines();
    pump_.pump(max_wait, watched_fd);
    // Checked after every pump until the main window's native window is exposed; the desktop face
    // is then added once.
    if (!first_screen_shown_) {
        // What does not serve the first screen comes once it is up.
        const FormWindow* main = forms_[slot(FormId::MainForm)];
        if (!main || !main->windowHandle() || !main->windowHandle()->isExposed()) return;
        first_screen_shown_ = true;
        add_desktop_face();
    }
}

void QtPlatform::end_if_main_closed() const {
    if (main_closed_) throw ProgramEnd{0};
}

// Returns zero when something the caller waits for is already queued. Otherwise it returns the
// smallest limit, or none, meaning sleep until an event. Example: wake at now+25 with a beep taken
// in 10 ms gives 10 ms.
std::optional<milliseconds> QtPlatform::longest_wait(const WakeUp& wake, int watched_fd) {
    if ((wake.keys && keys_.size() > 0) || (wake.button_events && !events_.empty())) return milliseconds{0};
    std::optional<milliseconds> wait;
    auto at_most = [&wait](milliseconds m) { wait = wait ? std::min(*wait, m) : m; };
    if (wake.at_ms) {
        // now_ms counts whole milliseconds gone, so a wait of the difference
        // ends at the moment or just after it, never before.
        const std::int64_t now = now_ms();
        at_most(milliseconds{*wake.at_ms > now ? *wake.at_ms - now : 0});
    }
    if (beep_asked_) at_most(sound_->until_beep_taken());
    // An open port with no descriptor to watch is polled by short sleeps instead.
    if (wake.serial_input && serial_->is_open() && watched_fd < 0) at_most(kUnwatchedPortWait);
    return wait;
}

void QtPlatform::process_messages(const WakeUp& wake) {
    // A descriptor is watched only while the caller waits for serial input on an open port.
    const int watched_fd = wake.serial_input && serial_->is_open() ? serial_->input_descriptor() : -1;
    const std::optional<milliseconds> wait = longest_wait(wake, watched_fd);
    beep_asked_ = false;  // a beep asked for while the pump runs limits the next wait
    pump(wait, watched_fd);
    // A main-window close seen during the pump ends the program here with status 0.
    end_if_main_closed();
}

// Never sleeps and watches no descriptor.
void QtPlatform::process_one_message() {
    pump(milliseconds{0}, -1);
    end_if_main_closed();
}

// Flushes held lines and drops the descriptor watch before a dialog runs its own event loop.
void QtPlatform::settle_before_own_loop() {
    put_pending_lines();
    pump_.stop_watching();
}

// ---- window reports ----

void QtPlatform::button_clicked(FormId form, const std::string& control) {
    // Clicks on controls without a procedure are never queued.
    if (!procedures_ || !procedures_->has_procedure(form, control)) return;
    events_.push({form, control});  // beyond 64 waiting: dropped without a word
}

void QtPlatform::keys_typed(FormId form, const std::vector<std::string>& characters) {
    if (form != FormId::MainForm) return;  // only the main window's buffer is read
    // Each character is a separate entry; every one the full buffer refuses beeps.
    for (const std::string& c : characters)
        if (!keys_.push(c)) beep();
}

void QtPlatform::close_requested(FormId form) {
    if (form == FormId::MainForm) {
        // The window object stays; existing and form_exists treat it as gone from here on.
        main_closed_ = true;  // the program ends at its next message processing
        return;
    }
    // A dialog closed through the window system is gone; its dialog notices
    // and creates it anew next time.
    if (FormWindow* w = forms_[slot(form)]) w->deleteLater();
    forms_[slot(form)] = nullptr;
}

// ---- forms ----

void QtPlatform::fail(std::string_view place, std::string_view what) {
    // Never returns: after the report it throws ProgramEnd with status 1, so callers can use a
    // checked pointer past a fail.
    report_error(kPlatformErrorNumber, place, what);
    throw ProgramEnd{1};
}

FormWindow& QtPlatform::existing(FormId form, std::string_view place) {
    FormWindow* w = built(form);
    if (!w || (form == FormId::MainForm && main_closed_)) fail(place, "The window does not exist.");
    return *w;
}

// Builds a waiting dialog on its first use, owned by the main window, then replays its recorded
// font heights in order. Their names were checked when recorded, so find does not return null
// here.
FormWindow* QtPlatform::built(FormId form) {
    std::optional<UnbuiltForm>& unbuilt = unbuilt_[slot(form)];
    if (!unbuilt) return forms_[slot(form)];
    // Moved out first because replace_form resets this optional, which would destroy the layout it
    // is passed.
    const UnbuiltForm waiting = std::move(*unbuilt);
    FormWindow* w = replace_form(form, waiting.layout, FormWindow::Owner::MainWindow);
    for (const auto& [name, pixels] : waiting.font_heights) apply_font_height(*w->find(name), pixels);
    return w;
}

// Unlike control, this leaves held lines unwritten, so prepend_text can add to them.
const FormWindow::Control& QtPlatform::found_control(const ControlRef& ref, std::string_view place) {
    const FormWindow::Control* c = existing(ref.form, place).find(ref.name);
    if (!c) fail(place, "There is no control named " + ref.name + ".");
    return *c;
}

const FormWindow::Control& QtPlatform::control(const ControlRef& ref, std::string_view place) {
    const FormWindow::Control& c = found_control(ref, place);
    // Writes that box's held lines first, so reads and changes see the prepended text.
    put_pending_lines(c.widget);
    return c;
}

// With `only` null every entry is written; otherwise only the entries for that widget are. An
// entry whose box is null is dropped unwritten.
void QtPlatform::put_pending_lines(const QWidget* only) {
    for (auto line = pending_lines_.begin(); line != pending_lines_.end();) {
        if (only && line->box != only) {
            ++line;
            continue;
        }
        if (line->box) prepend_control_text(line->box, ControlKind::MultiEdit, line->text);
        line = pending_lines_.erase(line);
    }
}

FormWindow* QtPlatform::window(FormId form) { return built(form); }

QWidget* QtPlatform::owner() const {
    FormWindow* main = forms_[slot(FormId::MainForm)];
    // Prefers the main window while it is open, shown and enabled; otherwise takes the first such
    // form in FormId order, or none.
    if (main && !main_closed_ && main->isVisible() && main->isEnabled()) return main;
    // A box owned by a disabled window would be disabled with it.
    for (const QPointer<FormWindow>& w : forms_)
        if (w && w->isVisible() && w->isEnabled()) return w;
    return nullptr;
}

void QtPlatform::set_event_procedures(EventProcedures* procedures) { procedures_ = procedures; }

FormWindow* QtPlatform::replace_form(FormId form, const FormLayout& layout, FormWindow::Owner owner) {
    unbuilt_[slot(form)].reset();
    // Any old window is deleted; its QPointer slot would read null anyway.
    delete forms_[slot(form)].data();
    auto* w = new FormWindow(form, layout, *this, owner);
    forms_[slot(form)] = w;
    frames_.watch(w);
    return w;
}

void QtPlatform::create_form(FormId form, const FormLayout& layout) {
    // A dialog not shown at creation is only recorded, and any built window is deleted. The main
    // window is always built now, and rebuilding it clears main_closed_.
    if (form != FormId::MainForm && !(layout.flags & kFormShownAtCreation)) {
        delete forms_[slot(form)].data();
        unbuilt_[slot(form)] = UnbuiltForm{layout, {}};
        return;
    }
    replace_form(form, layout, form == FormId::MainForm ? FormWindow::Owner::None : FormWindow::Owner::MainWindow);
    if (form == FormId::MainForm) main_closed_ = false;
    if (layout.flags & kFormShownAtCreation) show_form(form, true);
}

bool QtPlatform::form_exists(FormId form) {
    if (form == FormId::MainForm && main_closed_) return false;
    // A recorded but unbuilt dialog counts as existing.
    return forms_[slot(form)] != nullptr || unbuilt_[slot(form)].has_value();
}

void QtPlatform::show_form(FormId form, bool visible) {
    FormWindow& w = existing(form, "show_form");
    FormWindow* main = forms_[slot(FormId::MainForm)];
    // Done only before the dialog's native window exists. winId creates the native windows of both
    // so the link can be set.
    if (visible && form != FormId::MainForm && main && !w.windowHandle()) {
        // Kept above the main window by the window manager, yet not its
        // child: a disabled main window must not disable its dialogs.
        w.winId();
        main->winId();
        w.windowHandle()->setTransientParent(main->windowHandle());
    }
    // Only a change from hidden to shown activates; re-showing a visible window leaves the focus
    // where it is.
    const bool was_hidden = !w.isVisible();
    w.setVisible(visible);
    // Showing a window also makes it the active one, so a dialog the program
    // opens takes the operator's input at once.
    if (visible && was_hidden) w.activateWindow();
}

void QtPlatform::enable_form(FormId form, bool enabled) { existing(form, "enable_form").setEnabled(enabled); }

void QtPlatform::activate_form(FormId form) {
    FormWindow& w = existing(form, "activate_form");
    w.raise();
    w.activateWindow();
}

void QtPlatform::focus_form(FormId form) { existing(form, "focus_form").focus_self(); }

void QtPlatform::run_modal_form(FormId form, const FormLayout& layout) {
    // A window of its own, without an owner; the main window stays usable
    // and its queued button events keep running until the user closes this.
    FormWindow* w = replace_form(form, layout, FormWindow::Owner::None);
    w->show();
    w->raise();
    w->activateWindow();
    // Ends when close_requested clears the slot. Each round waits for button events and runs at
    // most one, and a main-window close throws out of the loop.
    while (forms_[slot(form)]) {
        process_messages({.at_ms = std::nullopt, .button_events = true});
        if (event_pending()) do_events();
    }
}

// ---- controls ----

bool QtPlatform::has_control(const ControlRef& ref) {
    // An unbuilt dialog is answered from its layout without building it.
    if (const std::optional<UnbuiltForm>& unbuilt = unbuilt_[slot(ref.form)])
        return has_control_named(unbuilt->layout, ref.name);
    FormWindow* w = forms_[slot(ref.form)];
    return w && w->find(ref.name) != nullptr;
}

void QtPlatform::set_text(const ControlRef& ref, std::string_view text) {
    const FormWindow::Control& c = control(ref, "set_text");
    set_control_text(c.widget, c.layout->kind, from_cp932(text));
}

void QtPlatform::prepend_text(const ControlRef& ref, std::string_view text) {
    const FormWindow::Control& c = found_control(ref, "prepend_text");
    if (c.layout->kind != ControlKind::MultiEdit) {
        prepend_control_text(c.widget, c.layout->kind, from_cp932(text));
        return;
    }
    // Repeated prepends to a multi-line box gather into one held text, newest first: "A" then "B"
    // holds "BA", written in one call.
    for (PendingLines& lines : pending_lines_) {
        if (lines.box == c.widget) {
            lines.text.prepend(from_cp932(text));
            return;
        }
    }
    pending_lines_.push_back({c.widget, from_cp932(text)});
}

Text QtPlatform::get_text(const ControlRef& ref) {
    const FormWindow::Control& c = control(ref, "get_text");
    return unicode_to_cp932(control_text(c.widget, c.layout->kind));
}

bool QtPlatform::holds_character_outside_code_page(const ControlRef& ref) {
    const FormWindow::Control& c = control(ref, "holds_character_outside_code_page");
    bool outside = false;
    // The flag reports whether the conversion met a character it could not map to code page 932.
    unicode_to_cp932(control_text(c.widget, c.layout->kind), &outside);
    return outside;
}

void QtPlatform::set_enabled(const ControlRef& ref, bool enabled) {
    control(ref, "set_enabled").widget->setEnabled(enabled);
}

void QtPlatform::set_focus(const ControlRef& ref) { control(ref, "set_focus").widget->setFocus(Qt::OtherFocusReason); }

void QtPlatform::set_checked(const ControlRef& ref, bool checked) {
    const FormWindow::Control& c = control(ref, "set_checked");
    set_control_checked(c.widget, c.layout->kind, checked);
}

bool QtPlatform::is_checked(const ControlRef& ref) {
    const FormWindow::Control& c = control(ref, "is_checked");
    return control_checked(c.widget, c.layout->kind);
}

void QtPlatform::set_font_height(const ControlRef& ref, int pixels) {
    // For an unbuilt dialog the name is checked now; the height is recorded and applied when built
    // builds the form.
    if (std::optional<UnbuiltForm>& unbuilt = unbuilt_[slot(ref.form)]) {
        if (!has_control_named(unbuilt->layout, ref.name))
            fail("set_font_height", "There is no control named " + ref.name + ".");
        unbuilt->font_heights.emplace_back(ref.name, pixels);
        return;
    }
    apply_font_height(control(ref, "set_font_height"), pixels);
}

// ---- text grid and drawing ----

TextGrid& QtPlatform::grid(std::string_view place) {
    // Fails unless the main window exists, is open and has a grid.
    TextGrid* g = existing(FormId::MainForm, place).grid();
    if (!g) fail(place, "The main window has no text grid.");
    return *g;
}

void QtPlatform::clear_drawing() { grid("clear_drawing").clear(); }

void QtPlatform::draw_box(int x1, int y1, int x2, int y2, int colour) {
    // Colour numbers wrap to 0..15 through the drawing palette.
    grid("draw_box").fill_box(x1, y1, x2, y2, drawing_palette_colour(colour));
}

void QtPlatform::draw_line(int x1, int y1, int x2, int y2, int colour) {
    grid("draw_line").draw_line(x1, y1, x2, y2, drawing_palette_colour(colour));
}

// Takes effect at the next print_at.
void QtPlatform::set_text_colour(int colour) { text_colour_ = colour; }

void QtPlatform::print_at(int column, int row, std::string_view text) {
    TextGrid& g = grid("print_at");
    // A position outside the grid ends the program through fail instead of clipping.
    if (!g.in_grid(column, row))
        fail("print_at", "The text position " + std::to_string(column) + "," + std::to_string(row) +
                             " lies outside the text grid.");
    g.print(column, row, text, text_palette_colour(text_colour_));
}

// ---- input ----

Text QtPlatform::take_key() { return keys_.take(); }

bool QtPlatform::event_pending() { return !events_.empty(); }

void QtPlatform::run_one_event() {
    // Callers check first that the queue is not empty.
    const ButtonEvent event = events_.take();
    if (procedures_) procedures_->run_procedure(event.form, event.control);
}

void QtPlatform::do_events() {
    end_if_main_closed();
    // Pumps once, without waiting, only when nothing is queued; at most one event runs per call.
    if (events_.empty()) {
        pump(milliseconds{0}, -1);
        end_if_main_closed();
    }
    if (!events_.empty()) run_one_event();
}

// ---- dialogs ----

bool QtPlatform::ask_ok_cancel(std::string_view caption, std::string_view text) {
    settle_before_own_loop();
    return ask_ok_cancel_box(owner(), from_cp932(caption), from_cp932(text));
}

Text QtPlatform::save_file_dialog(std::string_view initial_name, std::string_view filter) {
    // The directory's bytes are decoded the way Qt decodes file names.
    const QString directory = QFile::decodeName(QByteArray::fromStdString(working_dir_.string()));
    settle_before_own_loop();
    const QString chosen = save_file_name(owner(), directory, from_cp932(initial_name), from_cp932(filter));
    // A cancelled dialog returns the escape character as its text.
    if (chosen.isEmpty()) return "\x1B";
    // The path goes to the file system as it is: its own bytes, not text.
    return QFile::encodeName(chosen).toStdString();
}

void QtPlatform::show_message(MessageKind kind, MessageTone tone, std::string_view caption,
                              std::string_view text) {
    if (kind == MessageKind::Receiver) {
        // Skips settle_before_own_loop, so held lines and the descriptor watch stay as they are.
        receiver_box_.show(owner(), tone, from_cp932(caption), from_cp932(text));
        return;
    }
    settle_before_own_loop();
    message_box(owner(), tone, from_cp932(caption), from_cp932(text));
}

void QtPlatform::report_error(int number, std::string_view place, std::string_view text) {
    const QString place_text = from_cp932(place), words = from_cp932(text);
    // Written to standard error before the box.
    std::fprintf(stderr, "%s: error %d in %s: %s\n", kProductTitle, number, place_text.toLocal8Bit().constData(),
                 words.toLocal8Bit().constData());
    settle_before_own_loop();
    error_box(owner(), number, place_text, words);
}

// ---- clipboard, sound ----

void QtPlatform::set_clipboard(std::string_view text) { put_on_clipboard(text); }
void QtPlatform::mci_command(std::string_view command) { sound_->command(command); }
void QtPlatform::beep() {
    sound_->beep();
    // Makes the next wait end no later than sound_->until_beep_taken().
    beep_asked_ = true;
}

}  // namespace kvel
