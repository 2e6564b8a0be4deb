// The start of kvel000-131-24c from outside, beside the floor of an empty
// Qt window of the same size started the same way on the same display, in
// turns: from just before the process starts to its window's creation, its
// mapping and its first paint.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/startup/kvel_bench_startup
//       [--program PATH] [--runs N] [--quick]
//
// First under a window manager (openbox, which the benchmark starts), with
// a planted slow start beside them: the empty window made to wait 200 ms
// before its first paint, which the probe must report as slow. Then with
// the window manager killed, its announcements left on the root window, as
// after a crash: nothing should wait for a window manager that is gone.
// The program runs in a copy of the shipped track folder.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "../bench_args.h"
#include "../bench_report.h"
#include "start_probe.h"
#include "support/temp_folder.h"
#include "window_manager.h"

namespace kvel::bench {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kLimit{10000};
constexpr int kPlantedDelayMs = 200;
// The goal: at most this much later than the empty window.
constexpr double kGoalMarginMs = 50;

struct Options {
    std::string program;
    std::string floor;
    int runs = 31;
};

// The figures of one kind of start over the runs.
struct Series {
    std::vector<double> created, mapped, painted;
    int missed = 0;
    void add(const StartTimes& t) {
        if (!t.painted()) {
            ++missed;
            return;
        }
        created.push_back(t.created_ms);
        mapped.push_back(t.mapped_ms);
        painted.push_back(t.painted_ms);
    }
};

class Starter {
public:
    explicit Starter(const Options& o) : o_(o) {}

    StartTimes program() {
        test::TempFolder folder;
        for (const auto& file : std::filesystem::directory_iterator(KVEL_TRACK_DIR))
            std::filesystem::copy_file(file.path(), folder.path() / file.path().filename());
        return probe_.time_start({o_.program}, folder.path(), env(), kLimit);
    }
    StartTimes floor(int sleep_before_paint_ms = 0) {
        test::TempFolder folder;
        std::vector<std::string> argv{o_.floor};
        if (sleep_before_paint_ms > 0)
            argv.insert(argv.end(), {"--sleep-before-paint", std::to_string(sleep_before_paint_ms)});
        return probe_.time_start(argv, folder.path(), env(), kLimit);
    }

private:
    static ChildProcess::Env env() { return {{"QT_QPA_PLATFORM", "xcb"}}; }
    const Options& o_;
    StartProbe probe_;
};

void print_series(const char* what, const Series& s) {
    if (s.painted.empty()) {
        std::printf("  %-40s no first paint in %d runs\n", what, s.missed);
        return;
    }
    std::printf("  %-40s created %6.1f  mapped %6.1f  first paint %6.1f ms [%.1f, %.1f]", what, median(s.created),
                median(s.mapped), median(s.painted), quantile(s.painted, 0), quantile(s.painted, 1));
    if (s.missed > 0) std::printf("  (%d runs without a paint)", s.missed);
    std::printf("\n");
}

// Median of `of` less median of `floor`; a series without figures is
// infinitely slow.
double beyond(const std::vector<double>& of, const std::vector<double>& floor) {
    if (of.empty() || floor.empty()) return 1e9;
    return median(of) - median(floor);
}

int run_bench(const Options& o) {
    const std::string openbox = find_on_path("openbox");
    if (openbox.empty()) throw std::runtime_error("openbox is not installed (tools/deps.sh)");
    Starter start(o);
    Series program, floor, planted, program_gone, floor_gone;
    std::printf("%s at the start\n", load_average().c_str());
    {
        WindowManager wm(openbox);
        for (int r = 0; r < o.runs; ++r) {
            program.add(start.program());
            floor.add(start.floor());
            planted.add(start.floor(kPlantedDelayMs));
        }
        wm.kill();
        if (wm.alive() || !wm.announced())
            throw std::runtime_error("the killed window manager's announcements are not on the root window");
        for (int r = 0; r < o.runs; ++r) {
            program_gone.add(start.program());
            floor_gone.add(start.floor());
        }
    }
    const std::string name = std::filesystem::path(o.program).filename().string();
    std::printf("\nstart-up: from the process's start; medians of %d runs, [fastest, slowest] first paint\n", o.runs);
    std::printf(" under openbox\n");
    print_series(name.c_str(), program);
    print_series("empty window", floor);
    print_series("empty window, 200 ms before its paint", planted);
    std::printf(" openbox killed, its root window properties left\n");
    print_series(name.c_str(), program_gone);
    print_series("empty window", floor_gone);
    std::printf("%s at the end\n\n", load_average().c_str());

    const double slower = beyond(program.painted, floor.painted);
    goal_line("start-up", "exec -> first paint under openbox <= empty window + 50 ms",
              format("%.1f ms vs %.1f ms (+%.1f)", median(program.painted), median(floor.painted), slower),
              slower <= kGoalMarginMs);
    const double planted_slower = beyond(planted.painted, floor.painted);
    goal_line("start-up", "probe sees an empty window 200 ms late as slow",
              format("%.1f ms vs %.1f ms (+%.1f)", median(planted.painted), median(floor.painted), planted_slower),
              planted_slower > kGoalMarginMs);
    const double gone_slower = beyond(program_gone.mapped, floor_gone.mapped);
    goal_line("start-up", "window manager gone: exec -> mapped <= empty window + 50 ms",
              format("%.1f ms vs %.1f ms (+%.1f)", median(program_gone.mapped), median(floor_gone.mapped),
                     gone_slower),
              gone_slower <= kGoalMarginMs);
    return 0;
}

}  // namespace
}  // namespace kvel::bench

int main(int argc, char** argv) {
    using namespace kvel::bench;
    Options o;
    o.floor = (own_file().parent_path() / "kvel_bench_empty_window").string();
    o.program = built_program();
    for (Arguments a(argc, argv); a.next();) {
        if (a.option() == "--program") o.program = a.value();
        else if (a.option() == "--runs") o.runs = std::max(1, std::stoi(a.value()));
        else if (a.option() == "--quick") o.runs = 15;
        else {
            std::fprintf(stderr, "usage: kvel_bench_startup [--program PATH] [--runs N] [--quick]\n");
            return 2;
        }
    }
    return run_reporting("kvel_bench_startup", [&o] { return run_bench(o); });
}
