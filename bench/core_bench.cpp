// The core on the simulated platform: the cost of one lap at lap 1, 1000 and
// 5000 of an entrant, and the results export of 24 entrants x 5000 laps
// (building the block, and the whole save with writing the file).
//   build/bench/kvel_bench_core [rounds]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "bench_report.h"
#include "lap_rig.h"
#include "lap_series.h"
#include "platform/sim/sim_platform.h"

namespace {

using namespace kvel::bench;

// The simulated platform keeps a record of everything; the benchmark drops
// it between passings so that memory stays flat.
void forget_records(kvel::sim::SimPlatform& sim) {
    sim.records.clear();
    sim.clipboard_history.clear();
}

void export_bench(kvel::sim::SimPlatform& sim, LapRig& rig, int rounds) {
    rig.new_race();
    const int laps = rig.lap_capacity();
    for (int lap = 1; lap <= laps; ++lap) {
        for (int e = 0; e < rig.entrants(); ++e) {
            rig.passing(e, (lap * 100 + e) / 100.0);
            forget_records(sim);
        }
    }
    for (int e = 0; e < rig.entrants(); ++e)
        if (rig.laps(e) != laps) throw std::runtime_error("an entrant did not reach the lap capacity");

    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kvel_bench_results_" + std::to_string(::getpid()) + ".csv");
    std::vector<double> build_ms, write_ms, export_ms;
    std::size_t bytes = 0;
    auto fresh_file = [&] {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    };
    for (int r = 0; r < rounds; ++r) {
        // The two halves of the save, then the save as the program runs it.
        auto start = Clock::now();
        const std::string block = rig.build_results_block();
        build_ms.push_back(millis(Clock::now() - start));
        bytes = block.size();
        fresh_file();
        start = Clock::now();
        LapRig::append_results_block(file, block);
        write_ms.push_back(millis(Clock::now() - start));

        fresh_file();
        sim.save_dialog_answers.push_back(file.string());
        start = Clock::now();
        rig.export_results();
        export_ms.push_back(millis(Clock::now() - start));
        if (!std::filesystem::exists(file) || std::filesystem::file_size(file) < bytes)
            throw std::runtime_error("the export wrote no results file");
        forget_records(sim);
    }
    fresh_file();

    const double whole = median(export_ms);
    std::printf("export of %d entrants x %d laps (%.1f MB), median of %d\n", rig.entrants(), laps,
                static_cast<double>(bytes) / 1e6, rounds);
    std::printf("  building the block   %8.2f ms\n", median(build_ms));
    std::printf("  writing it           %8.2f ms\n", median(write_ms));
    std::printf("  the whole save       %8.2f ms\n", whole);
    goal_line("export", "24 x 5000 laps < 20 ms", format("%.2f ms (building %.2f, writing %.2f)", whole, median(build_ms), median(write_ms)), whole < 20);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    try {
        kvel::sim::SimPlatform sim;
        LapRig rig(sim, true);
        std::printf("%s\n", load_average().c_str());
        LapHooks hooks;
        hooks.between_laps = [&] { forget_records(sim); };
        LapSamples samples;
        for (int r = 0; r < rounds; ++r) lap_round(rig, hooks, samples);
        report_laps("core (simulated platform)", samples, rounds);
        export_bench(sim, rig, rounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvel_bench_core: %s\n", e.what());
        return 1;
    } catch (const kvel::ProgramEnd& end) {
        std::fprintf(stderr, "kvel_bench_core: the program ended (%d): see the platform's records\n", end.exit_code);
        return 1;
    }
    return 0;
}
