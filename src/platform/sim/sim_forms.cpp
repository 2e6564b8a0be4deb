// The simulated platform's windows: forms built from layouts, their
// controls, and the main window's text grid and drawing.
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/one_line_insertion.h"
#include "platform/sim/sim_platform.h"

namespace kvel::sim {

namespace {

// Flags are recorded as "1" or "0".
std::string flag(bool on) { return on ? "1" : "0"; }

// The form's name, a dot and the control's name upper-cased, the key under which controls are
// stored.
std::string target_of(const ControlRef& ref) { return form_name(ref.form) + "." + upper_name(ref.name); }

// corners(1, 2, 30, 40) gives "1,2,30,40".
std::string corners(int x1, int y1, int x2, int y2) {
    return std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," + std::to_string(y2);
}

}  // namespace

// ---- lookups ----

SimForm* SimPlatform::find_form(FormId form) {
    // A closed form stays in forms_ with exists false; here it counts as absent.
    auto it = forms_.find(static_cast<int>(form));
    return it == forms_.end() || !it->second.exists ? nullptr : &it->second;
}

SimForm& SimPlatform::live_form(FormId form) {
    SimForm* f = find_form(form);
    // A form never created or already closed is reported through platform_failure.
    if (!f) platform_failure(form_name(form), "no such window");
    return *f;
}

SimControl& SimPlatform::ctl(const ControlRef& ref) {
    SimForm& f = live_form(ref.form);
    // Names are looked up through upper_name, the same key create_form stores them under.
    auto it = f.controls.find(upper_name(ref.name));
    if (it == f.controls.end()) platform_failure(target_of(ref), "no such control");
    return it->second;
}

// Unlike find_form, a form that was created and then closed still counts here.
bool SimPlatform::has_form(FormId form) const { return forms_.count(static_cast<int>(form)) != 0; }

const SimForm& SimPlatform::form(FormId form) const {
    auto it = forms_.find(static_cast<int>(form));
    // Closed forms are returned too; only a form never created throws.
    if (it == forms_.end()) throw std::out_of_range(form_name(form) + " was never created");
    return it->second;
}

const SimControl& SimPlatform::control(FormId form_id, std::string_view name) const {
    const SimForm& f = form(form_id);
    auto it = f.controls.find(upper_name(name));
    if (it == f.controls.end()) throw std::out_of_range(form_name(form_id) + "." + upper_name(name) + " does not exist");
    return it->second;
}

std::string SimPlatform::text(FormId form, std::string_view name) const { return control(form, name).text.str(); }
bool SimPlatform::enabled(FormId form, std::string_view name) const { return control(form, name).enabled; }
bool SimPlatform::checked(FormId form, std::string_view name) const { return control(form, name).checked; }

void SimPlatform::set_control_text(FormId form, std::string_view name, std::string text) {
    // control() is const only, but the control lives in the non-const forms_ map, so writing
    // through the cast is well defined.
    SimControl& c = const_cast<SimControl&>(control(form, name));
    c.text.assign(text);
    // Any text set here is taken to be in the code page again.
    c.outside_code_page = false;
}

void SimPlatform::set_control_text_outside_code_page(FormId form, std::string_view name, std::string text) {
    // The flag is set after set_control_text, which clears it.
    set_control_text(form, name, std::move(text));
    const_cast<SimControl&>(control(form, name)).outside_code_page = true;
}

void SimPlatform::paste_into(FormId form, std::string_view name, std::string_view pasted,
                             std::optional<std::size_t> at) {
    SimControl& c = const_cast<SimControl&>(control(form, name));
    if (c.kind != ControlKind::Edit)
        throw std::invalid_argument(form_name(form) + "." + upper_name(name) + " is no single-line edit box");
    const std::string before = c.text.str();
    // The insertion point defaults to the end and is clamped to it: text "AB", pasted "x", at 1
    // gives "AxB" with the insertion ending at 2.
    const std::size_t where = std::min(at.value_or(before.size()), before.size());
    const std::string after = before.substr(0, where) + std::string(pasted) + before.substr(where);
    // cut_insertion_at_line_break decides from the text before, the text after and the insertion's
    // end what is kept; the paste is not recorded.
    c.text.assign(cut_insertion_at_line_break(std::string_view(before), std::string_view(after), where + pasted.size()).text);
}

void SimPlatform::set_control_checked(FormId form, std::string_view name, bool checked) {
    const_cast<SimControl&>(control(form, name)).checked = checked;
}

// ---- forms ----

void SimPlatform::create_form(FormId form, const FormLayout& layout) {
    SimForm f;
    // The form owns a copy of the layout, so layout stays valid for as long as the form does.
    f.owned_layout = std::make_shared<const FormLayout>(layout);
    f.layout = f.owned_layout.get();
    f.exists = true;
    f.visible = (layout.flags & kFormShownAtCreation) != 0;
    for (const ControlLayout& c : layout.controls) {
        SimControl sc;
        sc.kind = c.kind;
        sc.text.assign(c.caption);
        sc.visible = (c.flags & kHidden) == 0;
        sc.tab_stop = (c.flags & kTabStop) != 0;
        sc.group_start = (c.flags & kGroupStart) != 0;
        sc.lines = c.lines;
        const std::string name = upper_name(c.name);
        // A duplicate name keeps the first control and is not added to order, so each name appears
        // there at most once.
        if (f.controls.emplace(name, std::move(sc)).second) f.order.push_back(name);
    }
    // Creating a form again replaces the old entry whole, a closed one included.
    forms_[static_cast<int>(form)] = std::move(f);
    // Creating the main form resets the grid to spaces in colour 0, empties the drawing log,
    // resets the text colour and clears main_closed_.
    if (form == FormId::MainForm) {
        grid_cols_ = layout.grid_columns;
        grid_rows_ = layout.grid_rows;
        grid_.assign(grid_rows_, std::string(grid_cols_, ' '));
        colours_.assign(grid_rows_, std::vector<int>(grid_cols_, 0));
        drawing_.clear();
        text_colour_ = 0;
        main_closed_ = false;
    }
    record("create", form_name(form), "");
}

bool SimPlatform::form_exists(FormId form) {
    guard_spin();
    return find_form(form) != nullptr;
}

void SimPlatform::show_form(FormId form, bool visible) {
    live_form(form).visible = visible;
    record("show", form_name(form), flag(visible));
}

void SimPlatform::enable_form(FormId form, bool enabled) {
    live_form(form).enabled = enabled;
    record("enabled", form_name(form), flag(enabled));
}

void SimPlatform::activate_form(FormId form) {
    SimForm& f = live_form(form);
    // Activating the form that already has the focus leaves the focused control as it is;
    // otherwise the control it last had gets it back.
    if (focus_form_ != form) take_focus(form, f.last_focus);
    record("activate", form_name(form), "");
}

void SimPlatform::focus_form(FormId form) {
    live_form(form);
    take_focus(form, "");
    record("focus", form_name(form), "");
}

void SimPlatform::take_focus(FormId form, std::string control) {
    focus_form_ = form;
    focus_control_ = std::move(control);
    // The control is remembered as the form's last focus only while the form is live.
    if (SimForm* f = find_form(form)) f->last_focus = focus_control_;
}

// Only the main form is marked closed; nothing is recorded and the focus is not moved.
void SimPlatform::close_main() {
    main_closed_ = true;
    if (SimForm* f = find_form(FormId::MainForm)) {
        f->exists = false;
        f->controls.clear();
        f->order.clear();
    }
}

void SimPlatform::close_form(FormId form) {
    // The main form goes through close_main, skipping the destroy record and the focus change
    // below.
    if (form == FormId::MainForm) return close_main();
    SimForm* f = find_form(form);
    if (!f) return;
    f->exists = false;
    f->visible = false;
    f->controls.clear();
    f->order.clear();
    record("destroy", form_name(form), "");
    // The focus goes back to the main window and the control it last had,
    // so the operator's keys reach the race again.
    if (focus_form_ == form) {
        SimForm* main = find_form(FormId::MainForm);
        take_focus(FormId::MainForm, main ? main->last_focus : std::string());
    }
}

void SimPlatform::run_modal_form(FormId form, const FormLayout& layout) {
    FormLayout shown = layout;
    // A modal form is always shown at creation, whatever its layout says.
    shown.flags |= kFormShownAtCreation;
    create_form(form, shown);
    record("modal", form_name(form), "");
    take_focus(form, "");
    while (find_form(form)) {
        // The form is checked again after the callback, which may have closed it.
        if (on_modal_form) on_modal_form(*this, form);
        if (!find_form(form)) break;
        process_messages({.at_ms = std::nullopt, .button_events = true});
        // At most one queued event runs per pass, until the form is closed.
        if (event_pending()) do_events();
    }
}

// ---- controls ----

bool SimPlatform::has_control(const ControlRef& control) {
    SimForm* f = find_form(control.form);
    return f && f->controls.count(upper_name(control.name)) != 0;
}

void SimPlatform::set_text(const ControlRef& control, std::string_view text) {
    SimControl& c = ctl(control);
    c.text.assign(text);
    c.outside_code_page = false;
    record("text", target_of(control), std::string(text));
}

void SimPlatform::prepend_text(const ControlRef& control, std::string_view text) {
    ctl(control).text.prepend(text);
    record("prepend", target_of(control), std::string(text));
}

Text SimPlatform::get_text(const ControlRef& control) { return ctl(control).text.str(); }

bool SimPlatform::holds_character_outside_code_page(const ControlRef& control) {
    return ctl(control).outside_code_page;
}

void SimPlatform::set_enabled(const ControlRef& control, bool enabled) {
    ctl(control).enabled = enabled;
    record("enabled", target_of(control), flag(enabled));
}

void SimPlatform::set_focus(const ControlRef& control) {
    ctl(control);
    // Stored upper-cased, so key() finds the focused control in the controls map.
    take_focus(control.form, upper_name(control.name));
    record("focus", target_of(control), "");
}

void SimPlatform::set_checked(const ControlRef& control, bool checked) {
    ctl(control).checked = checked;
    record("check", target_of(control), flag(checked));
}

bool SimPlatform::is_checked(const ControlRef& control) { return ctl(control).checked; }

void SimPlatform::set_font_height(const ControlRef& control, int pixels) {
    ctl(control).font_height = pixels;
    record("font", target_of(control), std::to_string(pixels));
}

// ---- text grid and drawing ----

void SimPlatform::clear_drawing() {
    // The main form must be live; the grid returns to spaces in colour 0 while the current text
    // colour is kept.
    live_form(FormId::MainForm);
    for (std::string& row : grid_) std::fill(row.begin(), row.end(), ' ');
    for (std::vector<int>& row : colours_) std::fill(row.begin(), row.end(), 0);
    drawing_.clear();
    record("clear", "MAINFORM", "");
}

void SimPlatform::draw_box(int x1, int y1, int x2, int y2, int colour) {
    live_form(FormId::MainForm);
    // The drawing log keeps one line per shape, e.g. "box 1,2,30,40 colour 5".
    drawing_.push_back("box " + corners(x1, y1, x2, y2) + " colour " + std::to_string(colour));
    record("box", "MAINFORM", corners(x1, y1, x2, y2), colour);
}

void SimPlatform::draw_line(int x1, int y1, int x2, int y2, int colour) {
    live_form(FormId::MainForm);
    drawing_.push_back("line " + corners(x1, y1, x2, y2) + " colour " + std::to_string(colour));
    record("line", "MAINFORM", corners(x1, y1, x2, y2), colour);
}

void SimPlatform::set_text_colour(int colour) {
    live_form(FormId::MainForm);
    // Setting the colour already in use records nothing.
    if (colour == text_colour_) return;
    text_colour_ = colour;
    record("colour", "MAINFORM", "", colour);
}

// Text beyond the row's last column is cut off. A print that leaves every
// cell as it was is not recorded: the race loop prints the clock each pass.
void SimPlatform::print_at(int column, int row, std::string_view text) {
    live_form(FormId::MainForm);
    const std::string where = std::to_string(column) + "," + std::to_string(row);
    // A position outside the grid is reported through platform_failure.
    if (column < 0 || row < 0 || column >= grid_cols_ || row >= grid_rows_)
        platform_failure("MAINFORM " + where, "text position outside the window's grid");
    // With 80 columns, printing "ABCD" at column 78 keeps n = 2 bytes, "AB", and records only
    // those.
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(grid_cols_ - column));
    bool changed = false;
    for (std::size_t i = 0; i < n; ++i) {
        char& cell = grid_[row][column + i];
        int& colour = colours_[row][column + i];
        if (cell != text[i] || colour != text_colour_) {
            cell = text[i];
            colour = text_colour_;
            changed = true;
        }
    }
    if (changed) record("print", where, std::string(text.substr(0, n)), text_colour_);
}

std::string SimPlatform::grid_row(int row) const {
    if (row < 0 || row >= grid_rows_) throw std::out_of_range("grid row " + std::to_string(row));
    const std::string& cells = grid_[row];
    // Trailing spaces are cut; a row of only spaces gives npos + 1, which is 0, so an empty
    // string.
    return cells.substr(0, cells.find_last_not_of(' ') + 1);
}

int SimPlatform::grid_colour(int column, int row) const {
    if (row < 0 || row >= grid_rows_ || column < 0 || column >= grid_cols_)
        throw std::out_of_range("grid cell " + std::to_string(column) + "," + std::to_string(row));
    return colours_[row][column];
}

}  // namespace kvel::sim
