// Figures of the benchmark programs: order statistics of samples, and the
// goal lines that tools/bench.sh gathers into its summary (each goal line
// starts with "GOAL|").
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace kvel::bench {

using Clock = std::chrono::steady_clock;

inline double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }
inline double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The q-quantile (0 to 1) of the samples, nearest rank; 0 for none.
inline double quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto last = static_cast<double>(samples.size() - 1);
    return samples[static_cast<std::size_t>(q * last + 0.5)];
}
inline double median(const std::vector<double>& samples) { return quantile(samples, 0.5); }

// One goal next to the figure reached: printed for the reader and as a
// "GOAL|area|goal|figure|met" line for the summary.
inline void goal_line(const std::string& area, const std::string& goal, const std::string& figure, bool met) {
    std::printf("GOAL|%s|%s|%s|%s\n", area.c_str(), goal.c_str(), figure.c_str(), met ? "met" : "NOT MET");
}

inline std::string format(const char* fmt, double a, double b = 0, double c = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, fmt, a, b, c);
    return buffer;
}

// The machine's load when the figures were taken: the figures are only as
// quiet as the machine.
inline std::string load_average() {
    double one = 0, five = 0, fifteen = 0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen) != 3) one = five = fifteen = -1;
        std::fclose(f);
    }
    return format("load average %.2f %.2f %.2f", one, five, fifteen);
}

// Runs a benchmark; what ends it early is reported as the error of the
// program named, which then ends with 1.
template <typename Run>
int run_reporting(const char* program, Run run) {
    try {
        return run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
}

}  // namespace kvel::bench
