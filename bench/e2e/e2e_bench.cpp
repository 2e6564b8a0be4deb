// The real program from outside: kvel000-131-24c on an X display (Xvfb),
// its serial port a pseudo-terminal fed with ID frames at 9600 baud. A lap
// counts as recorded when the program puts its lap time on the clipboard
// (the CLIPBOARD owner changes) and as shown at the first repaint of the
// window after that.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/e2e/kvel_bench_e2e
//       [--program PATH] [--runs N] [--idle SECONDS] [--quick]
//
// First the probe of the bytes left unread on the line is shown to see
// bytes that wait. Each run: a READY window, a race started by a start frame
// with nine frames written during the start release's hold (the program
// reads nothing then, so the probe must see them all wait) and then left
// without laps, 100 single frames spaced apart (laps 1-100), 3200 frames of
// one entrant back to back, more frames up to lap 4900 and 100 spaced again
// (laps 4901-5000); then a fresh program for 24 entrants at line rate,
// begun as the start release's hold ends; then a do-nothing reader on the
// same kind of line as the yardstick.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../bench_args.h"
#include "../bench_report.h"
#include "child_process.h"
#include "do_nothing_reader.h"
#include "process_stats.h"
#include "pty_receiver.h"
#include "support/settings_builder.h"
#include "support/temp_folder.h"
#include "x_observer.h"

namespace kvel::bench {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

struct Options {
    std::string program;
    std::string self;
    int runs = 3;
    double idle_s = 5;
    int spaced = 100;     // frames of each latency series
    int flood = 3200;     // frames of the back-to-back series
    int late_lap = 4900;  // laps before the late latency series
};

// The entrants' IDs: three digits, 101 for entrant 0 to 124 for entrant 23.
std::string frame_of(int entrant) { return std::to_string(101 + entrant); }

// 24 entrants with the IDs above, no time limit, no minimum lap, only the
// lap time on the clipboard, no sound, the receiver on COM1.
std::string settings_text() {
    test::SettingsBuilder settings;
    for (int k = 0; k < 24; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "Car%02d", k + 1);
        settings.entrant(k, name, 101 + k);
    }
    return settings.race_time(604800).low_limit(0).say_lap_time(1).sound_none(1).com_port(1).text();
}

// Throws when the file cannot be written.
bool write_settings(const test::TempFolder& folder) {
    folder.write("kvel119.dat", settings_text());
    return true;
}

// One program (or reader) on its own line, in its own folder; ready when it
// holds the line open, its window shows and start-up has settled.
struct Session {
    Session(const std::vector<std::string>& argv, XObserver& observer, bool is_program)
        : settings_written(is_program && write_settings(folder)),
          process(argv, folder.path(), {{"KVEL000_COM1", pty.device()}, {"QT_QPA_PLATFORM", "xcb"}}) {
        if (!process.wait_open(pty.device(), seconds(30)))
            throw std::runtime_error("the serial port was never opened; output:\n" + process.log());
        observer.restart(process.pid());
        if (is_program && !observer.wait_window(seconds(10)))
            throw std::runtime_error("the program's window did not show");
        std::this_thread::sleep_for(milliseconds(1500));
        pty.drain();
    }
    test::TempFolder folder;
    PtyReceiver pty;
    bool settings_written;
    ChildProcess process;
};

struct Latency {
    std::vector<double> recorded_ms, shown_ms;
    int missing = 0;
};

// Single frames with 15-40 ms of quiet after each lap: last byte to lap.
Latency spaced_laps(PtyReceiver& pty, XObserver& observer, const std::string& frame, int count,
                    std::mt19937& random) {
    std::uniform_int_distribution<int> gap_ms(15, 40);
    Latency out;
    for (int i = 0; i < count; ++i) {
        const std::size_t index = observer.laps();
        const auto last_byte = pty.send(frame);
        if (!observer.wait_laps(index + 1, milliseconds(1000))) {
            ++out.missing;
            continue;
        }
        (void)observer.wait_shown(index, milliseconds(200));
        out.recorded_ms.push_back(millis(observer.recorded()[index] - last_byte));
        if (const auto shown = observer.shown()[index]) out.shown_ms.push_back(millis(*shown - last_byte));
        std::this_thread::sleep_for(milliseconds(gap_ms(random)));
        pty.drain();
    }
    return out;
}

struct Flood {
    int frames = 0, laps = 0;
    int max_backlog = 0;            // frames still waiting when a frame's last byte went out
    PtyReceiver::Backlog unread;    // bytes the program had not read from the line
    double last_recorded_ms = 0;    // last lap recorded after the last byte
    double last_shown_ms = 0;
    ProcessUsage usage;             // from the first byte to the last lap
};

Flood flood(PtyReceiver& pty, XObserver& observer, pid_t pid, const std::vector<std::string>& frames) {
    Flood out;
    out.frames = static_cast<int>(frames.size());
    const std::size_t base = observer.laps();
    const ProcessSample before = sample_process(pid);
    const std::vector<Clock::time_point> sent = pty.send_frames(frames);
    out.unread = pty.backlog();
    // Two minutes beyond the line time for a program that falls behind.
    (void)observer.wait_laps(base + frames.size(), seconds(120));
    (void)observer.wait_shown(base + frames.size() - 1, milliseconds(500));
    const ProcessSample after = sample_process(pid);
    out.usage = usage_between(before, after);
    const auto recorded = observer.recorded();
    const auto shown = observer.shown();
    out.laps = static_cast<int>(recorded.size() - base);
    std::size_t done = base;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        while (done < recorded.size() && recorded[done] <= sent[i]) ++done;
        out.max_backlog = std::max(out.max_backlog, static_cast<int>(i - (done - base)));
    }
    if (out.laps == out.frames) {
        out.last_recorded_ms = millis(recorded.back() - sent.back());
        out.last_shown_ms = shown.back() ? millis(*shown.back() - sent.back()) : -1;
    }
    pty.drain();
    return out;
}

// Bytes planted where they must wait, and what the unread-bytes probe saw.
struct Planted {
    int bytes = 27;        // nine frames
    int seen = -1;         // while they waited
    int master_side = -1;  // what the master side reported meanwhile
    int after = -1;        // once they were read
    bool seen_all() const { return seen == bytes && after == 0; }
};

// On a line that no program opens: the bytes wait until a reader of the
// bench's own takes them.
Planted check_probe_on_unread_line() {
    Planted out;
    PtyReceiver pty;
    pty.make_raw();
    pty.send_at_once(std::string(static_cast<std::size_t>(out.bytes), '1'));
    const Clock::time_point give_up = Clock::now() + seconds(1);
    while ((out.seen = pty.unread()) < out.bytes && Clock::now() < give_up)
        std::this_thread::sleep_for(milliseconds(1));
    out.master_side = pty.master_side_unread();
    const int reader = ::open(pty.device().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0) throw std::runtime_error("cannot open " + pty.device() + " to read");
    char buffer[64];
    while (::read(reader, buffer, sizeof buffer) > 0) {
    }
    out.after = pty.unread();
    ::close(reader);
    return out;
}

// The race started by a start frame; nine frames written while the program
// holds for the start release and reads nothing from the line must all wait
// there, and none once their laps are recorded.
Planted start_race_with_frames_in_the_hold(Session& s, XObserver& observer) {
    Planted out;
    const std::size_t base = observer.laps();
    s.pty.send("201");
    // The start frame is read: the hold has begun and lasts a second.
    const Clock::time_point give_up = Clock::now() + seconds(1);
    while (s.pty.unread() > 0 && Clock::now() < give_up) std::this_thread::sleep_for(milliseconds(1));
    std::this_thread::sleep_for(milliseconds(100));
    std::string frames;
    while (frames.size() < static_cast<std::size_t>(out.bytes)) frames += frame_of(2);
    s.pty.send_at_once(frames);
    std::this_thread::sleep_for(milliseconds(50));
    out.seen = s.pty.unread();
    out.master_side = s.pty.master_side_unread();
    if (observer.wait_laps(base + 9, seconds(5))) out.after = s.pty.unread();
    std::this_thread::sleep_for(milliseconds(500));
    s.pty.drain();
    return out;
}

struct ProgramRun {
    Planted held;
    ProcessUsage ready, running;
    double running_repaints_per_s = 0;
    Latency early, late;
    Flood one;
    bool late_reached = false;
};

ProcessUsage usage_over(pid_t pid, double seconds_long) {
    const ProcessSample before = sample_process(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds_long));
    return usage_between(before, sample_process(pid));
}

void start_race(Session& s) {
    s.pty.send("201");
    std::this_thread::sleep_for(milliseconds(1000));
    s.pty.drain();
}

ProgramRun program_run(const Options& o, XObserver& observer, std::mt19937& random) {
    Session s({o.program}, observer, true);
    const pid_t pid = s.process.pid();
    ProgramRun run;
    run.ready = usage_over(pid, o.idle_s);
    run.held = start_race_with_frames_in_the_hold(s, observer);
    const std::size_t repaints = observer.repaints();
    run.running = usage_over(pid, o.idle_s);
    run.running_repaints_per_s = static_cast<double>(observer.repaints() - repaints) / run.running.seconds;
    run.early = spaced_laps(s.pty, observer, frame_of(0), o.spaced, random);
    run.one = flood(s.pty, observer, pid, std::vector<std::string>(static_cast<std::size_t>(o.flood), frame_of(1)));
    if (o.late_lap > o.flood) {
        const std::size_t base = observer.laps();
        const int more = o.late_lap - o.flood;
        std::string bytes;
        for (int i = 0; i < more; ++i) bytes += frame_of(1);
        s.pty.send_at_once(bytes);
        run.late_reached = observer.wait_laps(base + static_cast<std::size_t>(more), seconds(300));
        std::this_thread::sleep_for(milliseconds(500));
        s.pty.drain();
        if (run.late_reached) run.late = spaced_laps(s.pty, observer, frame_of(1), o.spaced, random);
    }
    if (!s.process.running()) throw std::runtime_error("the program ended during the run:\n" + s.process.log());
    return run;
}

Flood many_entrants_run(const Options& o, XObserver& observer) {
    Session s({o.program}, observer, true);
    start_race(s);
    std::vector<std::string> frames;
    for (int i = 0; i < o.flood; ++i) frames.push_back(frame_of(i % 24));
    return flood(s.pty, observer, s.process.pid(), frames);
}

Latency reader_run(const Options& o, XObserver& observer, std::mt19937& random) {
    // The reader is told its line through the same variable as the program.
    Session s({o.self, "--reader"}, observer, false);
    return spaced_laps(s.pty, observer, frame_of(0), o.spaced, random);
}

std::vector<double> pick(const std::vector<ProgramRun>& runs, double (*f)(const ProgramRun&)) {
    std::vector<double> v;
    for (const ProgramRun& r : runs) v.push_back(f(r));
    return v;
}

std::vector<double> pick_flood(const std::vector<Flood>& runs, double (*f)(const Flood&)) {
    std::vector<double> v;
    for (const Flood& r : runs) v.push_back(f(r));
    return v;
}

void print_latency(const char* what, const std::vector<Latency>& runs) {
    std::vector<double> p50, p99, shown50;
    int missing = 0;
    for (const Latency& l : runs) {
        if (l.recorded_ms.empty()) continue;
        p50.push_back(median(l.recorded_ms));
        p99.push_back(quantile(l.recorded_ms, 0.99));
        if (!l.shown_ms.empty()) shown50.push_back(median(l.shown_ms));
        missing += l.missing;
    }
    if (p50.empty()) {
        std::printf("  %-44s not measured\n", what);
        return;
    }
    std::printf("  %-44s p50 %6.3f ms  p99 %7.3f ms", what, median(p50), median(p99));
    if (!shown50.empty()) std::printf("  (shown p50 %6.3f ms)", median(shown50));
    if (missing > 0) std::printf("  %d frames without a lap", missing);
    std::printf("\n");
}

double p50_of(const std::vector<Latency>& runs) {
    std::vector<double> v;
    for (const Latency& l : runs)
        if (!l.recorded_ms.empty()) v.push_back(median(l.recorded_ms));
    return median(v);
}

int run_bench(const Options& o) {
    XObserver observer;
    std::mt19937 random(12);
    std::vector<ProgramRun> programs;
    std::vector<Flood> many;
    std::vector<Latency> readers;
    std::printf("%s at the start\n", load_average().c_str());
    const Planted unread_line = check_probe_on_unread_line();
    std::printf("probe: %d bytes planted on a line no program reads: %d unread on the slave side (the master side "
                "reports %d), %d once a reader took them\n",
                unread_line.bytes, unread_line.seen, unread_line.master_side, unread_line.after);
    for (int r = 0; r < o.runs; ++r) {
        programs.push_back(program_run(o, observer, random));
        many.push_back(many_entrants_run(o, observer));
        readers.push_back(reader_run(o, observer, random));
        const ProgramRun& p = programs.back();
        const Flood& m = many.back();
        std::printf("run %d: READY %.2f %% %.0f/s, RUNNING %.2f %% %.0f/s, laps 1-100 p50 %.3f ms, "
                    "one entrant backlog %d last %.1f ms, 24 entrants %.1f %% backlog %d, reader p50 %.3f ms; %s\n",
                    r + 1, 100 * p.ready.cpu_share, p.ready.wakeups_per_s, 100 * p.running.cpu_share,
                    p.running.wakeups_per_s, median(p.early.recorded_ms), p.one.max_backlog,
                    p.one.last_recorded_ms, 100 * m.usage.cpu_share, m.max_backlog,
                    median(readers.back().recorded_ms), load_average().c_str());
        std::printf("  %d bytes planted in the start hold: %d unread (master side %d), %d once their laps were "
                    "recorded; unread on the line, one entrant: at most %d bytes at +%.0f ms, %d from 100 ms on, "
                    "all read %.2f ms after the last byte; 24 entrants: %d at +%.0f ms, %d, %.2f ms\n",
                    p.held.bytes, p.held.seen, p.held.master_side, p.held.after, p.one.unread.max_bytes,
                    p.one.unread.max_at_ms, p.one.unread.max_bytes_later, p.one.unread.all_read_ms,
                    m.unread.max_bytes, m.unread.max_at_ms, m.unread.max_bytes_later, m.unread.all_read_ms);
        std::fflush(stdout);
    }

    const double ready_cpu = 100 * median(pick(programs, [](const ProgramRun& p) { return p.ready.cpu_share; }));
    const double ready_wake = median(pick(programs, [](const ProgramRun& p) { return p.ready.wakeups_per_s; }));
    const double ready_pre = median(pick(programs, [](const ProgramRun& p) { return p.ready.preemptions_per_s; }));
    const double run_cpu = 100 * median(pick(programs, [](const ProgramRun& p) { return p.running.cpu_share; }));
    const double run_wake = median(pick(programs, [](const ProgramRun& p) { return p.running.wakeups_per_s; }));
    const double run_pre = median(pick(programs, [](const ProgramRun& p) { return p.running.preemptions_per_s; }));
    const double run_paint = median(pick(programs, [](const ProgramRun& p) { return p.running_repaints_per_s; }));

    std::printf("\nend to end: %s on an X display, pseudo-terminal at 9600 baud; medians of %d runs\n",
                std::filesystem::path(o.program).filename().c_str(), o.runs);
    std::printf("  %-44s CPU %6.2f %% of a core  wake-ups %6.0f/s  (preempted %4.0f/s)\n", "READY, nothing happening",
                ready_cpu, ready_wake, ready_pre);
    std::printf("  %-44s CPU %6.2f %% of a core  wake-ups %6.0f/s  (preempted %4.0f/s, repaints %.0f/s)\n",
                "RUNNING, no laps", run_cpu, run_wake, run_pre, run_paint);
    std::vector<Latency> early, late;
    for (const ProgramRun& p : programs) {
        early.push_back(p.early);
        if (p.late_reached) late.push_back(p.late);
    }
    print_latency("last byte -> lap recorded, laps 1-100", early);
    print_latency("last byte -> lap recorded, laps 4901-5000", late);
    print_latency("do-nothing reader, last byte -> noticed", readers);

    std::vector<Flood> ones;
    for (const ProgramRun& p : programs) ones.push_back(p.one);
    auto print_flood = [](const char* what, const std::vector<Flood>& f) {
        const double backlog = median(pick_flood(f, [](const Flood& x) { return double(x.max_backlog); }));
        const double last = median(pick_flood(f, [](const Flood& x) { return x.last_recorded_ms; }));
        const double shown = median(pick_flood(f, [](const Flood& x) { return x.last_shown_ms; }));
        const double cpu = 100 * median(pick_flood(f, [](const Flood& x) { return x.usage.cpu_share; }));
        const double laps = median(pick_flood(f, [](const Flood& x) { return double(x.laps); }));
        const double unread = median(pick_flood(f, [](const Flood& x) { return double(x.unread.max_bytes); }));
        const double later = median(pick_flood(f, [](const Flood& x) { return double(x.unread.max_bytes_later); }));
        const double all_read = median(pick_flood(f, [](const Flood& x) { return x.unread.all_read_ms; }));
        std::printf("  %-44s %.0f of %d laps; max backlog %.0f frames; last lap recorded %.1f ms, shown %.1f ms "
                    "after the last byte; CPU %.1f %%\n",
                    what, laps, f.front().frames, backlog, last, shown, cpu);
        std::printf("  %-44s unread on the line at most %.0f bytes, from 100 ms on at most %.0f; all read %.2f ms "
                    "after the last byte\n",
                    "", unread, later, all_read);
    };
    print_flood("one entrant, frames back to back", ones);
    print_flood("24 entrants in turn, frames back to back", many);
    std::printf("%s at the end\n\n", load_average().c_str());

    const double one_backlog = median(pick_flood(ones, [](const Flood& x) { return double(x.max_backlog); }));
    const double one_unread = median(pick_flood(ones, [](const Flood& x) { return double(x.unread.max_bytes); }));
    const double one_shown = median(pick_flood(ones, [](const Flood& x) {
        return x.laps == x.frames ? std::max(x.last_recorded_ms, x.last_shown_ms) : 1e9;
    }));
    bool probe_sees = unread_line.seen_all();
    for (const ProgramRun& p : programs) probe_sees = probe_sees && p.held.seen_all();
    goal_line("end to end", "probe sees bytes planted where they wait", probe_sees ? "all seen" : "missed",
              probe_sees);
    goal_line("end to end", "1 entrant at line rate: no backlog, last lap shown <= 20 ms",
              format("backlog %.0f frames (unread %.0f bytes), last lap %.1f ms", one_backlog, one_unread, one_shown),
              one_backlog <= 1 && one_shown <= 20);
    const double many_cpu = 100 * median(pick_flood(many, [](const Flood& x) { return x.usage.cpu_share; }));
    goal_line("end to end", "24 entrants at line rate < 25 % of a core", format("%.1f %%", many_cpu), many_cpu < 25);
    goal_line("end to end", "READY < 0.5 % CPU, < 10 wake-ups/s", format("%.2f %%, %.0f/s", ready_cpu, ready_wake),
              ready_cpu < 0.5 && ready_wake < 10);
    goal_line("end to end", "RUNNING no laps < 2 % CPU, <= ~110 wake-ups/s",
              format("%.2f %%, %.0f/s", run_cpu, run_wake), run_cpu < 2 && run_wake <= 110);
    const double program_p50 = p50_of(early), reader_p50 = p50_of(readers);
    goal_line("end to end", "last byte -> lap p50 within 0.2 ms of a do-nothing reader",
              format("%.3f ms vs %.3f ms (+%.3f)", program_p50, reader_p50, program_p50 - reader_p50),
              program_p50 - reader_p50 <= 0.2);
    return 0;
}

}  // namespace
}  // namespace kvel::bench

int main(int argc, char** argv) {
    using namespace kvel::bench;
    if (argc == 2 && std::string(argv[1]) == "--reader") {
        const char* device = std::getenv("KVEL000_COM1");
        return device ? run_do_nothing_reader(device) : 2;
    }
    Options o;
    o.self = own_file().string();
    o.program = built_program();
    for (Arguments a(argc, argv); a.next();) {
        if (a.option() == "--program") o.program = a.value();
        else if (a.option() == "--runs") o.runs = std::max(1, std::stoi(a.value()));
        else if (a.option() == "--idle") o.idle_s = std::stod(a.value());
        else if (a.option() == "--quick") o.runs = 1, o.idle_s = 3, o.late_lap = 0;
        else {
            std::fprintf(stderr, "usage: kvel_bench_e2e [--program PATH] [--runs N] [--idle SECONDS] [--quick]\n");
            return 2;
        }
    }
    signal(SIGPIPE, SIG_IGN);
    return run_reporting("kvel_bench_e2e", [&o] { return run_bench(o); });
}
