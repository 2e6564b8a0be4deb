// The simulated platform's input: keys routed by the keyboard focus into
// the main window's key buffer, clicks into the one event queue, and the
// event poll that runs one procedure at a time.
#include <stdexcept>

#include "platform/sim/sim_platform.h"
#include "shared/cp932_chars.h"

namespace kvel::sim {

namespace {

bool takes_focus(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::Edit:
        case ControlKind::MultiEdit:
        case ControlKind::ListBox:
            return true;
        default:
            return false;
    }
}

}  // namespace

void SimPlatform::set_event_procedures(EventProcedures* procedures) { procedures_ = procedures; }

// ---- keys ----

void SimPlatform::type(std::string keys) {
    for (std::size_t at = 0; at < keys.size();) {
        const std::size_t length = char_length(keys, at);
        key(keys.substr(at, length));
        at += length;
    }
}

void SimPlatform::key(const std::string& character) {
    SimForm* f = find_form(focus_form_);
    if (!f || !f->enabled) return;  // a disabled or vanished window takes no keys
    const bool on_window = focus_control_.empty();
    if (character == "\t") return tab_focus();
    if (on_window) {
        if (focus_form_ != FormId::MainForm) return;  // a dialog window has no key buffer we read
        if (!keys_.push(character)) beep();  // a full buffer beeps
        return;
    }
    auto it = f->controls.find(focus_control_);
    if (it == f->controls.end() || !it->second.enabled) return;
    if (it->second.kind == ControlKind::PushButton && (character == "\r" || character == " "))
        press_button(focus_form_, focus_control_);
    // Other keys go to the focused control, which the program never reads.
}

// Tab: the next enabled, visible tab stop in creation order; past the last
// one the window itself, and from the window the first one.
void SimPlatform::tab_focus() {
    SimForm& f = *find_form(focus_form_);
    std::size_t start = 0;
    if (!focus_control_.empty()) {
        auto it = f.controls.find(focus_control_);
        if (it != f.controls.end() && !it->second.enabled) return;  // swallowed
        for (std::size_t i = 0; i < f.order.size(); ++i)
            if (f.order[i] == focus_control_) start = i + 1;
    }
    for (std::size_t i = start; i < f.order.size(); ++i) {
        const SimControl& c = f.controls.at(f.order[i]);
        if (c.tab_stop && c.enabled && c.visible) return take_focus(focus_form_, f.order[i]);
    }
    take_focus(focus_form_, "");
}

Text SimPlatform::take_key() {
    guard_spin();
    return keys_.take();
}

// ---- clicks ----

void SimPlatform::click(FormId form, std::string control) {
    SimForm* f = find_form(form);
    if (!f || !f->visible || !f->enabled) return;
    const std::string name = upper_name(control);
    auto it = f->controls.find(name);
    if (it == f->controls.end())
        throw std::invalid_argument("script clicks " + form_name(form) + "." + name + ", which the window lacks");
    SimControl& c = it->second;
    if (!c.visible || !c.enabled) return;
    if (takes_focus(c.kind)) take_focus(form, name);
    if (c.kind == ControlKind::CheckBox) c.checked = !c.checked;
    if (c.kind == ControlKind::RadioButton) {
        // An auto radio button clears the others of its group: the controls
        // from the last group start up to the next one.
        std::size_t at = 0;
        while (f->order[at] != name) ++at;
        std::size_t first = at;
        while (first > 0 && !f->controls.at(f->order[first]).group_start) --first;
        for (std::size_t i = first; i < f->order.size(); ++i) {
            SimControl& other = f->controls.at(f->order[i]);
            if (i > first && other.group_start) break;
            if (other.kind == ControlKind::RadioButton) other.checked = false;
        }
        c.checked = true;
    }
    queue_event(form, name);
}

void SimPlatform::press_button(FormId form, const std::string& control) {
    SimForm* f = find_form(form);
    if (!f || !f->visible) return;
    queue_event(form, control);
}

void SimPlatform::queue_event(FormId form, const std::string& control) {
    if (!procedures_ || !procedures_->has_procedure(form, control)) return;
    if (!events_.push(ButtonEvent{form, control})) ++clicks_dropped;
}

void SimPlatform::click_background(FormId form) {
    SimForm* f = find_form(form);
    if (!f || !f->visible || !f->enabled) return;
    take_focus(form, "");
}

// ---- the event poll ----

bool SimPlatform::event_pending() {
    guard_spin();
    return !events_.empty();
}

void SimPlatform::do_events() {
    end_if_main_closed();
    if (events_.empty()) {
        process_one_message();
        if (events_.empty()) return;
    }
    const ButtonEvent event = events_.take();
    record("event", form_name(event.form) + "." + event.control, "");
    if (procedures_) procedures_->run_procedure(event.form, event.control);
}

}  // namespace kvel::sim
