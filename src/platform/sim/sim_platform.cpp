// The simulated platform's clock, script, message processing and the
// outputs that are only recorded (dialog boxes, clipboard, sound).
#include "platform/sim/sim_platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/clipboard_text.h"

namespace kvel::sim {

namespace {

// Polls of the clock or the input without a processing point in between:
// beyond this the program is stuck in a loop that never processes messages.
constexpr std::int64_t kSpinLimit = 20'000'000;

// Keeps only the last two digits and pads to two places: 2024 gives "24" and 5 gives "05". The
// 8-byte buffer holds any result from -99 to 99.
std::string two_digits(long long value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02lld", value % 100);
    return buf;
}

}  // namespace

// The enum's integer value indexes the table, so the table's order must follow FormId's values.
std::string form_name(FormId form) {
    static const char* const kNames[kFormCount] = {"MAINFORM", "FORM2", "FORM3", "FORM4", "FORM5"};
    return kNames[static_cast<int>(form)];
}

// The port reaches back through this pointer to the clock and the serial script, to record its
// actions and to end the program on a failure.
SimPlatform::SimPlatform() { port.owner_ = this; }

// Only a folder that working_directory created is removed. Errors are ignored so that the
// destructor never throws.
SimPlatform::~SimPlatform() {
    if (own_workdir_) {
        std::error_code ignored;
        std::filesystem::remove_all(workdir_, ignored);
    }
}

// ---- set-up and script ----

void SimPlatform::set_start(std::int64_t ms_of_day, int yy, int mm, int dd) {
    // The clock is reset to the new start. For example, with the default start of 12:00 and
    // deadline of 13:00, set_start at 8:00 moves the deadline by -4 h to 9:00.
    if (ms_of_day < 0 || ms_of_day >= kDayMs) throw std::invalid_argument("start time outside one day");
    deadline_ms += ms_of_day - start_ms_;
    start_ms_ = clock_ = ms_of_day;
    yy_ = yy;
    mm_ = mm;
    dd_ = dd;
}

// A temporary folder owned before is removed first. Clearing the flag keeps the destructor from
// deleting the caller's folder.
void SimPlatform::set_working_directory(std::filesystem::path dir) {
    if (own_workdir_) {
        std::error_code ignored;
        std::filesystem::remove_all(workdir_, ignored);
        own_workdir_ = false;
    }
    workdir_ = std::move(dir);
}

// The folder is created on first use and reused afterwards. mkdtemp rewrites the XXXXXX in place,
// so it needs the string's writable buffer.
std::filesystem::path SimPlatform::working_directory() {
    if (workdir_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvel_sim_XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary working directory");
        workdir_ = pattern;
        own_workdir_ = true;
    }
    return workdir_;
}

// The multimap keeps actions sorted by time. Actions at equal times stay in the order they were
// added.
void SimPlatform::at(std::int64_t ms, std::function<void(SimPlatform&)> action) {
    script_.emplace(ms, std::move(action));
}

void SimPlatform::key_at(std::int64_t ms, std::string keys) {
    at(ms, [keys = std::move(keys)](SimPlatform& s) { s.type(keys); });
}

void SimPlatform::click_at(std::int64_t ms, FormId form, std::string control) {
    at(ms, [form, control = std::move(control)](SimPlatform& s) { s.click(form, control); });
}

void SimPlatform::click_background_at(std::int64_t ms, FormId form) {
    at(ms, [form](SimPlatform& s) { s.click_background(form); });
}

// Serial bytes are kept apart from the actions because the port delivers them, not the processing
// points.
void SimPlatform::serial_at(std::int64_t ms, std::string bytes) {
    serial_script_.emplace(ms, std::move(bytes));
}

void SimPlatform::close_main_at(std::int64_t ms) {
    at(ms, [](SimPlatform& s) { s.close_main(); });
}

void SimPlatform::close_form_at(std::int64_t ms, FormId form) {
    at(ms, [form](SimPlatform& s) { s.close_form(form); });
}

// ---- clock ----

std::int64_t SimPlatform::now_ms() {
    // Each clock read counts as a poll toward the spin limit.
    guard_spin();
    return clock_;
}

Text SimPlatform::time_of_day_text() {
    // The clock runs past midnight, so the modulo wraps it: 90,061,000 ms gives 3,661,000 ms into
    // the day, shown as "01:01:01".
    const std::int64_t of_day = clock_ % kDayMs;
    const std::int64_t seconds = of_day / 1000;
    return two_digits(seconds / 3600) + ":" + two_digits(seconds / 60 % 60) + ":" + two_digits(seconds % 60);
}

// Gives the next whole second: 12,345 gives 13,000, and exactly 13,000 gives 14,000.
std::int64_t SimPlatform::time_of_day_change_ms() { return (clock_ / 1000 + 1) * 1000; }

Text SimPlatform::date_text() {
    using namespace std::chrono;
    // yy_ is two digits counted from 2000.
    const year_month_day start{year{2000 + yy_}, month{static_cast<unsigned>(mm_)}, day{static_cast<unsigned>(dd_)}};
    // Adds the whole days the clock has run. A start of 24/06/30 at 90,061,000 ms gives
    // "24/07/01", and chrono handles the month rollover.
    const year_month_day today{sys_days{start} + days{clock_ / kDayMs}};
    return two_digits(static_cast<int>(today.year())) + "/" + two_digits(static_cast<unsigned>(today.month())) +
           "/" + two_digits(static_cast<unsigned>(today.day()));
}

void SimPlatform::pause_10ms(int units) {
    // A zero or negative pause leaves the clock alone. A pause fires no actions.
    if (units > 0) advance(static_cast<std::int64_t>(units) * 10);
}

double SimPlatform::random() { return random_.next(); }

void SimPlatform::advance(std::int64_t ms) {
    clock_ += ms;
    // Only a moving clock counts as progress, so the spin count starts over here.
    spin_ = 0;
}

void SimPlatform::guard_spin() {
    // The pre-increment makes the kSpinLimit-th poll without progress the one that throws.
    if (++spin_ < kSpinLimit) return;
    record("error", "", "the program polls without processing messages");
    throw ProgramEnd{-1};
}

// ---- message processing ----

void SimPlatform::process_messages(const WakeUp& wake) {
    // Without sleeping, each point moves the clock by exactly one step, whatever the wake-up
    // names.
    if (sleeps)
        sleep_until_woken(wake);
    else
        advance(step_ms);
    processing_point(false);
}

void SimPlatform::process_one_message() {
    advance(step_ms);
    processing_point(true);
}

bool SimPlatform::wait_ends_at_once(const WakeUp& wake) {
    // A due action counts first. Serial input counts only for the simulated port, after due bytes
    // are delivered.
    if (!script_.empty() && script_.begin()->first <= clock_) return true;  // a message waits
    if (wake.keys && keys_.size() > 0) return true;
    if (wake.button_events && !events_.empty()) return true;
    if (wake.serial_input && port.is_open() && !serial_override) {
        port.deliver_due();
        // What a real line shows as readable: bytes, a line error, a device gone.
        if (!port.rx_.empty() || port.pending_error_ != LineError::None || port.unplugged_) return true;
    }
    return false;
}

void SimPlatform::sleep_until_woken(const WakeUp& wake) {
    // The beep flag is consumed here, so one beep shortens at most one wait.
    const bool beeped = beep_asked_;
    beep_asked_ = false;
    WakeUp until = wake;
    if (wait_ends_at_once(wake)) {
        until.at_ms = clock_;
    } else {
        if (!script_.empty()) until.no_later_than(script_.begin()->first);
        if (wake.serial_input && serial().is_open())
            until.no_later_than(serial_override ? std::optional(clock_ + step_ms) : next_serial_time());
        if (beeped) until.no_later_than(clock_ + step_ms);
    }
    // Nothing can end the wait: the program would sleep for good.
    const std::int64_t woke = until.at_ms ? std::max(*until.at_ms, clock_) : std::max(deadline_ms + 1, clock_);
    waits.push_back(Wait{clock_, wake, woke});
    if (woke > clock_) advance(woke - clock_);
}

void SimPlatform::processing_point(bool one_message) {
    if (clock_ > deadline_ms) {
        record("deadline", "", "");
        throw ProgramEnd{-1};
    }
    // Bytes due now reach the queue before any action at the same time runs.
    fire_serial_due();
    while (!script_.empty() && script_.begin()->first <= clock_) {
        // The action is moved out and erased before it runs. It may add actions or reach another
        // processing point, which would otherwise run it twice or invalidate the iterator.
        auto action = std::move(script_.begin()->second);
        script_.erase(script_.begin());
        action(*this);
        if (one_message) break;
    }
    // Checked after the actions, so a close scripted for this moment ends the program at this same
    // point.
    end_if_main_closed();
}

void SimPlatform::end_if_main_closed() {
    if (!main_closed_) return;
    record("closed", "MAINFORM", "");
    throw ProgramEnd{0};
}

void SimPlatform::fire_serial_due() { port.deliver_due(); }

std::optional<std::int64_t> SimPlatform::next_serial_time() const {
    if (serial_script_.empty()) return std::nullopt;
    return serial_script_.begin()->first;
}

// ---- recording ----

void SimPlatform::record(std::string what, std::string target, std::string value, int number) {
    // Each record is stamped with the virtual clock. answer and tone stay empty unless the caller
    // fills them.
    records.push_back(Record{clock_, std::move(what), std::move(target), std::move(value), number, {}, {}});
}

void SimPlatform::platform_failure(std::string target, std::string what) {
    record("error", std::move(target), std::move(what));
    throw ProgramEnd{1};
}

std::vector<Record> SimPlatform::find(std::string_view what, std::string_view target) const {
    std::vector<Record> found;
    for (const Record& r : records)
        if (r.what == what && (target.empty() || same_name(r.target, target))) found.push_back(r);
    return found;
}

std::string SimPlatform::recorded_text(std::string_view target) const {
    std::string fronts;  // the texts put in front, newest first
    std::string base;
    // Scanning from the newest: after text "B", then prepend "A1", then prepend "A2", fronts
    // becomes "A2A1" and the result is "A2A1B". With no text record the base stays empty.
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        if (!same_name(r->target, target)) continue;
        if (r->what == "prepend") {
            fronts += r->value;
        } else if (r->what == "text") {
            base = r->value;
            break;
        }
    }
    return fronts + base;
}

// ---- dialogs, clipboard, sound ----

bool SimPlatform::ask_ok_cancel(std::string_view caption, std::string_view text) {
    bool ok = false;
    // Answers are taken in order. An empty queue answers Cancel.
    if (!message_box_answers.empty()) {
        ok = message_box_answers.front();
        message_box_answers.pop_front();
    }
    record("ask", std::string(caption), std::string(text), ok ? 1 : 0);
    return ok;
}

Text SimPlatform::save_file_dialog(std::string_view initial_name, std::string_view filter) {
    // The default is the same value the answer queue uses for Cancel.
    std::string answer = "\x1B";
    if (!save_dialog_answers.empty()) {
        answer = save_dialog_answers.front();
        save_dialog_answers.pop_front();
    }
    record("save_dialog", std::string(initial_name), std::string(filter));
    // The answer goes on the record just made by record.
    records.back().answer = answer;
    return answer;
}

void SimPlatform::show_message(MessageKind kind, MessageTone tone, std::string_view caption,
                               std::string_view text) {
    record("message", std::string(caption), std::string(text), kind == MessageKind::Modal ? 1 : 0);
    records.back().tone = tone == MessageTone::Failure ? "failure" : "notice";
    // A receiver message replaces one still shown. Modal messages leave it untouched.
    if (kind == MessageKind::Receiver) receiver_message = text;
}

void SimPlatform::report_error(int number, std::string_view place, std::string_view text) {
    record("error", std::string(place), std::string(text), number);
}

void SimPlatform::set_clipboard(std::string_view text) {
    clipboard = clipboard_text(text);
    // The history keeps each setting with its time, while clipboard holds only the newest.
    clipboard_history.push_back(Clip{clock_, clipboard});
    record("clipboard", "", clipboard);
}

void SimPlatform::mci_command(std::string_view command) {
    mci.emplace_back(command);
    record("mci", "", mci.back());
}

void SimPlatform::beep() {
    // A beep is not a Record. The flag cuts the next sleeping wait to one step.
    beep_asked_ = true;
    ++beeps;
    beep_times.push_back(clock_);
}

}  // namespace kvel::sim
