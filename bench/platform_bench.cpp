// Speed of the desktop platform's message processing, on the real main
// window of kvel000-131-24c:
//   - passes per second and CPU use of a processing point that waits for
//     nothing, and of the race loop's passes (clock print, caption
//     read-back) that sleep until the clock's next 10 ms step;
//   - latency from a key event arriving to take_key returning it, with the
//     keys posted from another thread at irregular moments and the loop
//     asleep until they come.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise:
//   build/bench/kvel_bench_platform [seconds per measurement]
#include <sys/resource.h>

#include <QApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/qt/qt_platform.h"
#include "window/form_layouts.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns the user plus system CPU time of the whole process, all threads included, in seconds.
double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto secs = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return secs(usage.ru_utime) + secs(usage.ru_stime);
}

// Runs pass until the wall time is used up, then prints passes per second and CPU use as a share
// of wall time; for example, 2 s of wall time and 0.5 s of CPU prints 25 %. The clock is checked
// once per pass, so the last pass may run over.
template <typename Pass>
void measure_loop(const char* what, double seconds, Pass pass) {
    const auto start = Clock::now();
    const double cpu_start = cpu_seconds();
    long passes = 0;
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        pass();
        ++passes;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = cpu_seconds() - cpu_start;
    std::printf("%-38s %10.0f passes/s   CPU %5.1f %%\n", what, static_cast<double>(passes) / wall,
                100.0 * cpu / wall);
}

void measure_key_latency(kvel::QtPlatform& platform, QWidget* target, int keys) {
    std::mutex mutex;
    std::vector<Clock::time_point> posted;
    std::atomic<bool> done{false};
    (void)QInputDevice::primaryKeyboard();  // made here, not in the typist's thread
    // Posts key presses from another thread at random gaps of 0.3 to 5 ms, with a fixed seed so
    // every run uses the same gaps; each post time is stored under the mutex before its event is
    // posted.
    std::thread typist([&] {
        std::mt19937 gen(7);
        std::uniform_int_distribution<int> gap_us(300, 5000);
        for (int i = 0; i < keys; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(gap_us(gen)));
            {
                std::lock_guard<std::mutex> lock(mutex);
                posted.push_back(Clock::now());
            }
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                                                              QStringLiteral("a")));
        }
        done = true;
    });
    std::vector<double> latency_ms;
    std::size_t taken = 0;
    const auto give_up = Clock::now() + std::chrono::seconds(60);
    // The loop waits in process_messages for keys; each key taken is matched with the post time at
    // the same index, in order, and the loop gives up after 60 s.
    while ((taken < static_cast<std::size_t>(keys)) && Clock::now() < give_up) {
        platform.process_messages({.at_ms = std::nullopt, .keys = true});
        if (!platform.take_key().empty()) {
            const auto now = Clock::now();
            std::lock_guard<std::mutex> lock(mutex);
            // posted is read under the mutex because the typist may be appending to it at the same
            // moment.
            latency_ms.push_back(std::chrono::duration<double, std::milli>(now - posted[taken]).count());
            ++taken;
        }
    }
    typist.join();
    if (latency_ms.empty()) {
        std::printf("key latency: no key arrived (the main window has no focus)\n");
        return;
    }
    std::sort(latency_ms.begin(), latency_ms.end());
    // Quantiles are taken by index into the sorted list; for example, 500 latencies give index 249
    // for the median and 494 for p99.
    auto at = [&](double q) { return latency_ms[static_cast<std::size_t>(q * static_cast<double>(latency_ms.size() - 1))]; };
    std::printf("%-38s median %.3f ms   p99 %.3f ms   max %.3f ms   (%zu keys)\n", "key to take_key", at(0.5),
                at(0.99), latency_ms.back(), latency_ms.size());
}

}  // namespace

int main(int argc, char** argv) {
    // The final argument 0 leaves an existing QT_QPA_PLATFORM value in place.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // atof returns 0 for a non-numeric argument, and then each loop measures no passes.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    QApplication app(argc, argv);
    const auto dir = std::filesystem::temp_directory_path();
    kvel::QtPlatform platform(dir, nullptr, std::make_unique<kvel::SoundPlayer>(dir, "null"));
    const kvel::FormLayout& layout = kvel::form_layout(kvel::EditionId::E131_24c, kvel::FormId::MainForm);
    platform.create_form(kvel::FormId::MainForm, layout);
    platform.show_form(kvel::FormId::MainForm, true);
    QWidget* main = platform.window(kvel::FormId::MainForm);
    const auto wait_until = Clock::now() + std::chrono::seconds(5);
    // Processes messages in 10 ms steps for up to 5 s while waiting for the window to become
    // active, then carries on either way.
    while (!main->isActiveWindow() && Clock::now() < wait_until)
        platform.process_messages({.at_ms = platform.now_ms() + 10});
    platform.draw_box(56, 32, 180, 53, 15);
    platform.print_at(0, 2, " Time :   00:00:00'00");

    std::printf("platform %s, %.1f s per measurement\n", qPrintable(QGuiApplication::platformName()), seconds);
    measure_loop("processing point, no wait", seconds,
                 [&] { platform.process_messages(kvel::WakeUp::right_away()); });
    const kvel::ControlRef start_button{kvel::FormId::MainForm, "BUTTON27"};
    const std::int64_t race_start = platform.now_ms();
    measure_loop("race-loop pass to the next 10 ms step", seconds, [&] {
        const std::int64_t now = platform.now_ms();
        // cs counts centiseconds since race_start and is split into minutes, seconds and
        // hundredths; for example, 12345 cs prints 00:02:03'45.
        const std::int64_t cs = (now - race_start) / 10;
        char clock[16];
        std::snprintf(clock, sizeof clock, "00:%02lld:%02lld'%02lld", static_cast<long long>(cs / 6000 % 60),
                      static_cast<long long>(cs / 100 % 60), static_cast<long long>(cs % 100));
        platform.print_at(10, 2, clock);
        (void)platform.get_text(start_button);
        (void)platform.take_key();
        // Each pass sleeps to the next 10 ms step after race_start (at cs 57, until race_start +
        // 580 ms), asking for key and button events as the race loop does.
        platform.process_messages({.at_ms = race_start + (cs + 1) * 10, .keys = true, .button_events = true});
    });
    measure_key_latency(platform, main, 500);
    return 0;
}
