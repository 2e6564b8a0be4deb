// The desktop platform, offscreen unless QT_QPA_PLATFORM says otherwise: the
// cost of one accepted lap at lap 1, 1000 and 5000 of an entrant, that is
// the program's lap capture writing the entrant's boxes (the lap list box's
// text above all) and the window's repaint that follows.
//   build/bench/kvel_bench_qt_laps [rounds]
#include <QApplication>
#include <QStyle>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "bench_report.h"
#include "lap_rig.h"
#include "lap_series.h"
#include "qt_rig.h"

int main(int argc, char** argv) {
    using namespace kvel::bench;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    try {
        auto platform = make_desktop_platform(std::filesystem::temp_directory_path());
        LapRig rig(*platform, true);
        std::printf("%s, platform %s\n", load_average().c_str(), qPrintable(QGuiApplication::platformName()));
        LapHooks hooks;
        // The window's pending work (layout, repaint) is part of the lap:
        // the platform's own processing point that never waits, then
        // whatever Qt still has queued.
        kvel::Platform& p = *platform;
        hooks.within_lap = [&p] {
            p.process_one_message();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        };
        hooks.fill_stride = 50;
        LapSamples samples;
        for (int r = 0; r < rounds; ++r) lap_round(rig, hooks, samples);
        report_laps("Qt platform (" + QGuiApplication::platformName().toStdString() + ")", samples, rounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvel_bench_qt_laps: %s\n", e.what());
        return 1;
    } catch (const kvel::ProgramEnd& end) {
        std::fprintf(stderr, "kvel_bench_qt_laps: the platform reported a failure (%d)\n", end.exit_code);
        return 1;
    }
    return 0;
}
